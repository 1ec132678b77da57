#pragma once

#include <QString>

#include "platform/db/Value.h"

class QWidget;

// The test a basic-file dialog runs before it saves a code (or a name): is
// there another row of the table whose column holds the typed text, or, when
// asked, the typed text in lower case? Rows are counted as found whatever
// they hold, a code "0" included. The text and the keys are bound; the table
// and column names come from the program's own fixed texts.
//
//     DuplicateCode test{u"BAS_DATALIB", u"CODE", u"ID", u"KIND", kind};
//     if (test.found(edtCode->text(), ds.value(u"ID")))
//         return DuplicateCode::refuse(u"编码", edtCode);
class DuplicateCode
{
public:
    DuplicateCode(QStringView table, QStringView column, QStringView keyField, QStringView groupField = {},
                  db::Value group = {}, bool alsoLowerCase = true);

    // True when a row other than the one keyed `key` (none when null) has the
    // column equal to `text` (or its lower-case form), within the group when
    // one is set.
    [[nodiscard]] bool found(const QString &text, const db::Value &key) const;

    // Focuses the editor (when it can take the focus) and shows
    // label + "重复,请您重新输入" + label + "！". Returns false, for the
    // caller's save to stop with.
    static bool refuse(const QString &label, QWidget *editor);

private:
    QString m_table;
    QString m_column;
    QString m_keyField;
    QString m_groupField;
    db::Value m_group;
    bool m_alsoLowerCase;
};
