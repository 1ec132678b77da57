/*
 * Each check builds and runs one query with bound values from the fields given at construction;
 * refuse shows the message for a duplicate the caller found.
 */
#include "app/masterdata/DuplicateCode.h"

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"

DuplicateCode::DuplicateCode(QStringView table, QStringView column, QStringView keyField, QStringView groupField,
                             db::Value group, bool alsoLowerCase)
    : m_table(table.toString()), m_column(column.toString()), m_keyField(keyField.toString()),
      m_groupField(groupField.toString()), m_group(std::move(group)), m_alsoLowerCase(alsoLowerCase)
{
}

bool DuplicateCode::found(const QString &text, const db::Value &key) const
{
    Tfrm_Base0003::Values values{text};
    // Values are appended in the same order as the placeholders. With lower case, a group and a
    // key, the test in the header runs "select 1 from BAS_DATALIB where (CODE=? or CODE=?) and
    // KIND=? and ID<>? rows 1", bound to the text, its lower case, kind and the key.
    QString sql = QStringLiteral("select 1 from %1 where (%2=?").arg(m_table, m_column);
    if (m_alsoLowerCase) {
        sql += QStringLiteral(" or %1=?").arg(m_column);
        values << text.toLower();
    }
    sql += QLatin1Char(')');
    if (!m_groupField.isEmpty()) {
        sql += QStringLiteral(" and %1=?").arg(m_groupField);
        values << m_group;
    }
    // A new row whose key is not drawn yet is compared with every row.
    if (!key.isNull()) {
        sql += QStringLiteral(" and %1<>?").arg(m_keyField);
        values << key;
    }
    sql += QStringLiteral(" rows 1");
    bool any = false;
    // The callback runs once for each row read; "rows 1" returns at most one row, and one is
    // enough to set any.
    Tfrm_Base0003::ReadRows(appContext().dataModule()->trSpeedRead(), sql, values, [&](db::Statement &) { any = true; });
    return any;
}

bool DuplicateCode::refuse(const QString &label, QWidget *editor)
{
    TryFocus(editor);
    AppMessageBox(label + QStringLiteral("重复,请您重新输入") + label + QStringLiteral("！"));
    return false;
}
