/*
 * Shows the BAS_DATALIB options of one kind at a time. The base query returns no rows. dbcomChange
 * swaps in a query for the chosen kind, reprepares the update SQL on ID and kind, and retitles the
 * name column. Add and edit are overridden to open Tfrm_CUSTITEMAddtion with the kind as text.
 */
#include "app/masterdata/Tfrm_CustItem.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/bases/DialogOpeners.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(Tfrm_CustItem)

namespace {

constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"NAME", u"规格", grid::ColumnKind::Text, grid::FooterType::None, 160}, {u"CODE", u"代码"}};

// The key is the pair KIND;ID. No dialog class is named, so the add and edit actions below open
// one themselves.
constexpr Tfrm_Baseabc::Descriptor kList{u"SELECT * FROM  BAS_DATALIB where 1=0", u"BAS_DATALIB", u"KIND;ID", u"ID",
                                         u"5004", kColumns, nullptr};

// The kinds shown here, with the caption that heads the name column.
constexpr struct
{
    // Caption for the combo entry and the name column.
    const char16_t *caption;
    // Kind value stored as the combo item's data.
    int kind;
} kKinds[] = {{u"规格", 20}, {u"颜色", 21}, {u"货品名称", 100}};

} // namespace

Tfrm_CustItem::Tfrm_CustItem(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("自定义选项"));
    dbcom = new QComboBox(this);
    dbcom->setObjectName(QStringLiteral("dbcom"));
    for (const auto &k : kKinds)
        dbcom->addItem(QString::fromUtf16(k.caption), k.kind);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("更换选项类别"), this));
    bar->addWidget(dbcom);
    bar->addStretch();
    // The selector bar goes above the grid only when the window's layout is a box layout.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertLayout(0, bar);
    InitWindow();
    // dbcomChange uses viewFDB and DBGridEh1, so it runs after InitWindow. The first kind is shown
    // before the change signal is connected.
    dbcomChange();
    onCommand(dbcom, &QComboBox::currentIndexChanged, [this] { dbcomChange(); });
}

void Tfrm_CustItem::dbcomChange()
{
    const QVariant kind = dbcom->currentData();
    // With no item chosen the data is invalid, and the list stays as it was.
    if (!kind.isValid())
        return;
    // The dataset is closed before its SQL is replaced.
    viewFDB->close();
    // The kind comes from the fixed list above.
    viewFDB->setSelectSql(QStringLiteral("select * from bas_datalib  where kind=%1").arg(kind.toInt()));
    appContext().dataModule()->PrepareUpdateSQL(QStringLiteral("ID;kind"), QStringLiteral("BAS_DATALIB"), *viewFDB);
    // The same kind as text, handed to the dialog opener below.
    Kind = QString::number(kind.toInt());
    // The name column is titled after the chosen kind, for example 颜色. Nothing changes if the grid
    // has no NAME column.
    const int name = DBGridEh1->findColumn(QStringLiteral("NAME"));
    if (name >= 0) {
        grid::GridColumn column = DBGridEh1->column(name);
        column.title = dbcom->currentText();
        DBGridEh1->setColumn(name, column);
    }
}

void Tfrm_CustItem::act_addExecute()
{
    openList();
    // Same call as the edit action, but with 1 in place of 2 and without the empty check.
    ShowTreeAddDialog(QStringLiteral("Tfrm_CUSTITEMAddtion"), nullptr, 1, {}, QStringLiteral("ID"), Kind, viewFDB);
}

void Tfrm_CustItem::act_EditExecute()
{
    openList();
    // Edit opens only when the list has a row.
    if (!viewFDB->isEmpty())
        ShowTreeAddDialog(QStringLiteral("Tfrm_CUSTITEMAddtion"), nullptr, 2, {}, QStringLiteral("ID"), Kind, viewFDB);
}
