/*
 * Lists the stock in/out types from bas_iotype and shows each row's IOFLAG as readable text in a
 * calculated column. The list descriptor names Tfrm_IOtypeAddtion as the dialog that edits a row.
 */
#include "app/masterdata/Tfrm_IOType.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"

TARVO_REGISTER_WINDOW(Tfrm_IOType)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"CODE", u"出入库代号"}, {u"NAME", u"名称", Kind::Text, Footer::None, 140}, {u"IOFLAGTEXT", u"出入库标志"}};

constexpr Tfrm_Baseabc::Descriptor kList{u"SELECT * FROM  bas_iotype", u"bas_iotype", u"iotypeid", u"code", u"2003",
                                         kColumns, u"Tfrm_IOtypeAddtion"};

} // namespace

Tfrm_IOType::Tfrm_IOType(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("出入库类型"));
    // IOFLAGTEXT, named in kColumns, has no table column behind it. Its value is computed for each
    // row from IOFLAG, so a row with IOFLAG 0 shows "出库".
    viewFDB->addCalculatedField(QStringLiteral("IOFLAGTEXT"), db::FieldType::VarChar, [](const db::RowView &row) {
        return db::Value(viewFDBIOFLAGGetText(row.value(u"IOFLAG")));
    });
    InitWindow();
}

QString Tfrm_IOType::viewFDBIOFLAGGetText(const db::Value &ioFlag)
{
    if (ioFlag.isNull())
        return {};
    // A null flag returns empty before toInt is reached. Any other value than 0 or 1, for example
    // 2, also shows empty.
    switch (ioFlag.toInt()) {
    case 1:
        return QStringLiteral("入库");
    case 0:
        return QStringLiteral("出库");
    default:
        return {};
    }
}
