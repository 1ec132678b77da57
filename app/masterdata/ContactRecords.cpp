/*
 * Prepares a data set of contact records: defaults for a new record, three looked-up names and a
 * calculated text field, the list's grid columns, and the conversion of the LINKCONTEXT blob
 * between GBK bytes and text.
 */
#include "app/masterdata/ContactRecords.h"

#include <QDateTime>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/win/GbkPlus.h"

void ContactRecords::presetNew(db::DataSet &record)
{
    // Only null fields are filled, so values the caller already set are kept.
    if (record.isNull(u"EMPID"))
        record.setValue(u"EMPID", appContext().logInfo().OpId);
    if (record.isNull(u"BILLDATE"))
        record.setValue(u"BILLDATE", db::Value(QDateTime::currentDateTime()));
}

void ContactRecords::addNames(db::DataSet &records)
{
    Tfrm_Base0003 &dm = *appContext().dataModule();
    const struct
    {
        const char16_t *name, *key, *listKey, *result, *sql;
    } lookups[] = {{u"LXFSNAME", u"LINKFSID", u"LXFSID", u"NAME", u"select LXFSID, NAME from BAS_LXFS"},
                   {u"LXMDNAME", u"LINKKINDID", u"LXMDID", u"NAME", u"select LXMDID, NAME from BAS_LXMD"},
                   {u"OPNAME", u"EMPID", u"OPID", u"OPNAME", u"select OPID, OPNAME from BAS_OPTER"}};
    for (const auto &l : lookups) {
        // Each lookup list is a child of records and lives as long as they do; it is read once
        // here, on the read transaction.
        auto *list = new db::DataSet(dm.dbDemo(), &records);
        list->setTransaction(&dm.trRead());
        list->setSelectSql(QString::fromUtf16(l.sql));
        list->open();
        records.addLookupField(QString::fromUtf16(l.name), QString::fromUtf16(l.key), list, QString::fromUtf16(l.listKey),
                               QString::fromUtf16(l.result));
    }
    // CONTEXTTEXT is worked out for each row from LINKCONTEXT through contentText, so the grid
    // shows decoded GBK text rather than the raw blob.
    records.addCalculatedField(QStringLiteral("CONTEXTTEXT"), db::FieldType::VarChar,
                               [](const db::RowView &row) { return db::Value(contentText(row.value(u"LINKCONTEXT"))); });
    records.setDisplayFormat(QStringLiteral("BILLDATE"), QStringLiteral("yyyy-mm-dd hh:nn"));
}

QList<grid::GridColumn> ContactRecords::columns(bool mailOrTel)
{
    const struct
    {
        const char16_t *field, *title;
        int width;
    } table[] = {{u"BILLDATE", u"联系日期", 120}, {u"TITLE", u"内容标题", 160}, {u"LXFSNAME", u"联系方式", 80},
                 {u"LXMDNAME", u"联系目的", 80},  {u"LINKMAN", u"联系人", 80},    {u"CONTEXTTEXT", u"联系统内容", 240},
                 {u"OPNAME", u"业务员", 80},      {u"MAILORTEL", u"Mail或手机", 120}};
    QList<grid::GridColumn> columns;
    for (const auto &c : table) {
        grid::GridColumn g;
        g.fieldName = QString::fromUtf16(c.field);
        g.title = QString::fromUtf16(c.title);
        g.width = c.width;
        columns << g;
    }
    // MAILORTEL is the last entry of the table, so removing the last column drops just that one.
    if (!mailOrTel)
        columns.removeLast();
    return columns;
}

QString ContactRecords::contentText(const db::Value &content)
{
    // A null blob gives an empty string instead of being decoded.
    if (content.isNull())
        return {};
    return win::GbkPlus::toUnicode(content.toByteArray());
}

db::Value ContactRecords::contentValue(const QString &text)
{
    return db::Value(win::GbkPlus::fromUnicode(text));
}
