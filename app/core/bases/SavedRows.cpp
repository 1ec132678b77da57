/*
 * Keeps a process-wide list of followers, each a piece of work tied to a QObject, and tells each
 * live one when rows of a table have been saved. tellRecord builds the notice from a data set's
 * update table and the current record's key values. followRows and followTable register work that
 * rereads a shown data set, reopens its lookups, or reloads when its select reads the saved table.
 * Followers whose context has been destroyed are pruned at each tell.
 */
#include "app/core/bases/SavedRows.h"

#include <QPointer>
#include <QRegularExpression>

#include <vector>

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/ReopenLookups.h"
#include "app/core/kit/CommandBoundary.h"
#include "platform/db/DataSet.h"

namespace {

// The QPointer becomes null once the context object is destroyed, which marks the follower dead.
struct Follower
{
    QPointer<const QObject> context;
    std::function<void(const SavedRowsNotice &)> work;
};

std::vector<Follower> &followers()
{
    static std::vector<Follower> list;
    return list;
}

// Whether a lookup of the data set takes its names from rows of the table.
bool lookupsRead(const db::DataSet &rows, const SavedRowsNotice &notice)
{
    for (int f = 0; f < rows.fieldCount(); ++f) {
        const db::DataSet *lookup = rows.lookupDefinition(f).lookupDataSet;
        if (lookup && notice.readBy(lookup->selectSql()))
            return true;
    }
    return false;
}

} // namespace

// Matches the table name as a whole word, without regard to case: no word character or $ may touch
// it on either side, so a notice for ITEM does not match ITEMS. An empty table name matches
// nothing.
bool SavedRowsNotice::readBy(const QString &select) const
{
    if (table.isEmpty())
        return false;
    const QRegularExpression word(QStringLiteral("(?<![\\w$])%1(?![\\w$])").arg(QRegularExpression::escape(table)),
                                  QRegularExpression::CaseInsensitiveOption);
    return word.match(select).hasMatch();
}

void SavedRows::tell(const SavedRowsNotice &notice)
{
    auto &list = followers();
    // Followers whose context is gone are removed before telling, so the list does not grow with
    // dead entries.
    std::erase_if(list, [](const Follower &f) { return !f.context; });
    // A follower may tell or follow in turn: the ones of now are told.
    const std::vector<Follower> now = list;
    for (const Follower &f : now) {
        // A follower whose context was destroyed by earlier work in this pass is skipped; each
        // work runs inside CommandBoundary::run.
        if (f.context)
            CommandBoundary::run([&] { f.work(notice); });
    }
}

void SavedRows::tellRecord(const db::DataSet &dataSet, const QString &table, const QStringList &keyFields)
{
    SavedRowsNotice notice;
    // The data set's own update table and key fields take precedence; the ones passed in serve
    // only when the data set has none.
    notice.table = dataSet.updateTable().isEmpty() ? table : dataSet.updateTable();
    notice.keyFields = dataSet.keyFields().isEmpty() ? keyFields : dataSet.keyFields();
    notice.via = &dataSet;
    // A key is sent only for a current record; a key field the data set lacks contributes Null, so
    // the values stay aligned with keyFields.
    if (dataSet.isActive() && !dataSet.isEmpty() && !notice.keyFields.isEmpty()) {
        QList<db::Value> key;
        for (const QString &field : std::as_const(notice.keyFields))
            key << (dataSet.fieldIndex(field) >= 0 ? dataSet.value(field) : db::Value());
        notice.keys << key;
    }
    tell(notice);
}

void SavedRows::follow(const QObject *context, std::function<void(const SavedRowsNotice &)> work)
{
    followers().push_back({context, std::move(work)});
}

void SavedRows::followRows(const QObject *context, db::DataSet &rows, const QStringList &keyFields,
                           std::function<QString()> selectForOwnRows)
{
    const QPointer<db::DataSet> shown(&rows);
    // The cases are checked in order. If the save came through this very data set, only the saved
    // keys are reread, using the caller's select. If another save touched a table this select
    // reads and the set holds no edit or pending update, all rows are reread. Otherwise, if only a
    // lookup reads the table, the lookups are reopened.
    follow(context, [shown, keyFields, selectForOwnRows = std::move(selectForOwnRows)](const SavedRowsNotice &n) {
        if (!shown || !shown->isActive())
            return;
        if (n.via == shown.data())
            RereadRows(*shown, n.keyFields, n.keys, selectForOwnRows ? selectForOwnRows() : QString());
        else if (n.readBy(shown->selectSql()) && !shown->isEditing() && !shown->hasPendingUpdates())
            RereadRows(*shown, keyFields, {});
        else if (lookupsRead(*shown, n))
            ReopenLookups(*shown);
    });
}

void SavedRows::followTable(const QObject *context, const QString &select, std::function<void()> reload)
{
    // The select is matched on each notice, so a reload follows every save to any table it names.
    follow(context, [select, reload = std::move(reload)](const SavedRowsNotice &n) {
        if (n.readBy(select))
            reload();
    });
}
