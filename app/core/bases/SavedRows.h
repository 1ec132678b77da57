#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/db/Value.h"

namespace db {
class DataSet;
}

// Rows a window has saved (committed), told to the open windows at once, so
// that every list, tree and box that shows rows of that table reads them
// again: the list whose dialog saved a row shows it as its select reads it,
// in its place in the list's order; a goods type added from a lookup's "新增"
// inside the goods dialog shows in the goods list's type tree.
//
// A dialog tells each record it saved (Tfrm_baseabcAddtion), a window that
// saves rows by statements of its own tells them itself. Windows follow with
// followRows() (a data set they show), followTable() (a tree or box they
// fill) or follow().
struct SavedRowsNotice
{
    QString table;                    // as the program spells it; compared without case
    QStringList keyFields;
    QList<QList<db::Value>> keys;     // each saved row's values of keyFields
    const db::DataSet *via = nullptr; // the data set that saved them; none: statements of the saver's own

    // Whether a select reads the table: names it as a word, in any case.
    [[nodiscard]] bool readBy(const QString &select) const;
};

namespace SavedRows {

void tell(const SavedRowsNotice &notice);
// The current record of the data set was saved: the table and key fields
// its statements were generated for, else the ones given.
void tellRecord(const db::DataSet &dataSet, const QString &table = {}, const QStringList &keyFields = {});

// Runs `work` for each notice while `context` lives. What it does is a
// command of its own: its errors are told at the command boundary and never
// reach the saver, whose save has been committed.
void follow(const QObject *context, std::function<void(const SavedRowsNotice &)> work);

// A data set a window shows. Rows saved through it are read again through
// its select (RereadRows) and it goes to the first of them; rows of a table
// its select reads that were saved elsewhere are read again too, the data set
// staying on its row; names its lookups take from such a table are read
// again. `selectForOwnRows`, when given, names the select the data set takes
// before reading rows saved through it (empty: its own), so that a list
// opened on nothing shows them.
void followRows(const QObject *context, db::DataSet &rows, const QStringList &keyFields,
                std::function<QString()> selectForOwnRows = {});

// A tree or box filled from `select`: `reload` runs for each notice of rows
// of a table the select reads.
void followTable(const QObject *context, const QString &select, std::function<void()> reload);

} // namespace SavedRows
