/*
 * Collects each distinct open lookup data set behind the list's fields and reopens it once.
 */
#include "app/core/bases/ReopenLookups.h"

#include <QList>

#include "platform/db/DataSet.h"

void ReopenLookups(db::DataSet &list)
{
    QList<db::DataSet *> lookups;
    for (int f = 0; f < list.fieldCount(); ++f) {
        db::DataSet *lookup = list.lookupDefinition(f).lookupDataSet;
        // A lookup shared by several fields is reopened only once, and closed ones stay closed.
        if (lookup && lookup->isActive() && !lookups.contains(lookup))
            lookups << lookup;
    }
    for (db::DataSet *lookup : std::as_const(lookups)) {
        lookup->close();
        lookup->open();
    }
}
