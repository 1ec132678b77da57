/*
 * Registers the operator list window on the base list class and adds three calculated columns. Two
 * show the view and edit ranges as their texts, and the third shows only whether a price password
 * is stored. The stored password fields are hidden, and a delete stops on the administrator's row.
 */
#include "app/core/admin/Tfrm_Oper.h"

#include "app/core/datamodule/OperatorLimits.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"

TARVO_REGISTER_WINDOW(Tfrm_Oper)

namespace {

constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"OPCODE", u"代码"},
    {u"OPNAME", u"姓名"},
    {u"ISUSE", u"停用标志", grid::ColumnKind::Check},
    {u"SEEKTEXT", u"资料查看范围", grid::ColumnKind::Text, grid::FooterType::None, 140},
    {u"CANEDITTEXT", u"资料编辑范围", grid::ColumnKind::Text, grid::FooterType::None, 140},
    {u"PRICEPASSWORD", u"指定单价认证密码", grid::ColumnKind::Text, grid::FooterType::None, 110},
};

constexpr Tfrm_Baseabc::Descriptor kList{u"select * from BAS_OPTER", u"BAS_OPTER", u"OPID", u"OPCODE", u"6001",
                                         kColumns, u"Tfrm_operAddtion"};

// What the list shows for a set password: never the stored hash.
const QString kSetPassword = QStringLiteral("******");

} // namespace

Tfrm_Oper::Tfrm_Oper(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("操作员资料"));
    // These are added before InitWindow, since kColumns names SEEKTEXT, CANEDITTEXT and
    // PRICEPASSWORD.
    viewFDB->addCalculatedField(QStringLiteral("SEEKTEXT"), db::FieldType::VarChar, [](const db::RowView &row) {
        return db::Value(OperatorLimits::viewRangeText(row.value(u"SEEK").toString()));
    });
    viewFDB->addCalculatedField(QStringLiteral("CANEDITTEXT"), db::FieldType::VarChar, [](const db::RowView &row) {
        return db::Value(OperatorLimits::editRangeText(row.value(u"CANEDIT").toString()));
    });
    viewFDB->addCalculatedField(QStringLiteral("PRICEPASSWORD"), db::FieldType::VarChar, [](const db::RowView &row) {
        // DESCRIPT holds the price password's hash; NULL and an empty string both read as no
        // password, so the column stays empty.
        const db::Value stored = row.value(u"DESCRIPT");
        return db::Value(stored.isNull() || stored.toString().isEmpty() ? QString() : kSetPassword);
    });
    // The stored hashes stay out of the column chooser and the exports.
    viewFDB->setFieldVisible(QStringLiteral("OPPASSWORD"), false);
    viewFDB->setFieldVisible(QStringLiteral("DESCRIPT"), false);
    InitWindow();
}

void Tfrm_Oper::act_deleteExecute()
{
    // The list is opened first so the current row's OPCODE can be read; an empty list skips the
    // administrator check and goes on to the base delete.
    openList();
    if (!viewFDB->isEmpty() && OperatorLimits::isAdministrator(viewFDB->value(u"OPCODE").toString())) {
        AppMessageBox(QStringLiteral("系统管理员资料不能删除！"));
        return;
    }
    Tfrm_Baseabc::act_deleteExecute();
}
