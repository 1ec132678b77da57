/*
 * Only null fields change; a field already holding a value, zero included, keeps it.
 */
#include "app/masterdata/SetWhenNull.h"

#include "platform/db/DataSet.h"

void SetWhenNull(db::DataSet &dataSet, std::initializer_list<std::pair<const char16_t *, int>> defaults)
{
    for (const auto &[field, value] : defaults) {
        if (dataSet.value(field).isNull())
            dataSet.setValue(field, value);
    }
}
