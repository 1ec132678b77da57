#include "app/trade/MoneyLines.h"

#include "platform/db/DataSet.h"

void MoneyLines::setStatements(db::DataSet &lines, const QString &table, const QStringList &columns)
{
    QStringList values, sets;
    for (const QString &c : columns) {
        values << u':' + c;
        sets << c + QStringLiteral(" = :") + c;
    }
    const QString key = QStringLiteral(" where BILLID = :OLD_BILLID and ITEMNO = :OLD_ITEMNO");
    lines.setInsertSql(QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    lines.setUpdateSql(QStringLiteral("update %1 set %2").arg(table, sets.join(QStringLiteral(", "))) + key);
    lines.setDeleteSql(QStringLiteral("delete from %1").arg(table) + key);
    lines.setRefreshSql(QString());
}

void MoneyLines::append(db::DataSet &lines, const db::DataSet &bills, int row, const QString &copies,
                        const QList<QPair<QString, db::Value>> &fixed)
{
    if (!lines.isActive())
        lines.open();
    lines.append();
    for (const QString &c : copies.split(u';', Qt::SkipEmptyParts)) {
        const QString field = c.section(u'=', 0, 0).trimmed();
        const QString column = c.section(u'=', 1).trimmed();
        lines.setValue(field, bills.value(row, bills.fieldIndex(column)));
    }
    for (const auto &[field, value] : fixed)
        lines.setValue(field, value);
    lines.post();
}
