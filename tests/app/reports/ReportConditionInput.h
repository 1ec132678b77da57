#pragma once

// Filling a report window's condition boxes as a clerk would, and reading
// its statement with the blanks collapsed.

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

#include "app/core/bases/NullableDateEdit.h"
#include "app/core/bases/Tfrm_BaseQry.h"

namespace reporttest {

// Blanks collapsed and the escape clause of LIKE taken out: what remains
// must read as the report's statement.
inline QString normalised(QString sql)
{
    sql.remove(QStringLiteral(" escape '\\'"));
    return sql.simplified();
}

inline void setText(Tfrm_BaseQry &w, const char *name, const QString &text)
{
    QWidget *c = w.condition(QString::fromLatin1(name));
    ASSERT_NE(c, nullptr) << name;
    if (auto *box = qobject_cast<QComboBox *>(c))
        box->setEditText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(c))
        edit->setText(text);
}

inline void setDate(Tfrm_BaseQry &w, const char *name, QDate date)
{
    auto *edit = qobject_cast<NullableDateEdit *>(w.condition(QString::fromLatin1(name)));
    ASSERT_NE(edit, nullptr) << name;
    edit->setValue(date);
}

} // namespace reporttest
