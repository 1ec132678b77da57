/*
 * Finds traders for a modal dialog. The list can be narrowed by the beginnings of the code, name,
 * contact or address, or by an area of the area tree. Every statement is the base select, then the
 * box or area condition, then the mode's row filter from faceOf. The constructor builds the grid
 * and the connections. The first non-spontaneous show applies the mode's caption and column titles
 * and loads the area tree, so Mode must be set before that show. OK accepts only while the list
 * has a row.
 */
#include "app/core/finders/Tfrm_Fincompany.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/TraderBalance.h"
#include "app/core/bases/TreeTable.h"
#include "app/core/grid/MoneyCellDelegate.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"

namespace {

using Match = db::LikePattern::Match;
using Footer = grid::FooterType;

// The order of the boxes is the index that searchBox(0..3) reads in the constructor.
constexpr FinderWindow::SearchBox kBoxes[] = {{u"编号：", u"CODE", Match::StartsWith},
                                              {u"名称：", u"NAME", Match::StartsWith},
                                              {u"联系人：", u"CONTACTOR", Match::StartsWith},
                                              {u"地址：", u"ADDRESS", Match::StartsWith}};

// The grid columns and the dataset's display format share this pattern, so the money cells and
// footers format alike.
constexpr const char16_t *kMoneyFormat = u"#,##0.00";

// The advance (SURAMT) and balance (BALANCE) titles are the mode's.
constexpr FinderWindow::Column kColumns[] = {
    {u"NAME", u"简称", Footer::Count, u"##个客户"},
    {u"CODE", u"单位代码"},
    {u"AREANAME", u"所属地区"},
    {u"ADDRESS", u"地址"},
    {u"CONTACTOR", u"联系人"},
    {u"TEL1", u"常用电话"},
    {u"PHONE", u"联系手机"},
    {u"FAX", u"传真"},
    {u"EMAIL", u"EMAIL"},
    {u"URL", u"网址"},
    {u"SURAMT", nullptr, Footer::Sum, kMoneyFormat, true, true, 110},
    {u"BALANCE", nullptr, Footer::Sum, kMoneyFormat, true, true, 110},
    {u"SCAMT", u"往来余额", Footer::Sum, kMoneyFormat, true, true, 110},
    {u"TYPENAME", u"往来类型"},
    {u"TEL2", u"第二电话", Footer::None, nullptr, false, false},
    {u"TRADERID", nullptr, Footer::None, nullptr, false, false},
    {u"FULLNAME", u"全称", Footer::None, nullptr, false, false},
    {u"ZIP", u"邮编", Footer::None, nullptr, false, false},
    {u"BANK", u"开户银行", Footer::None, nullptr, false, false},
    {u"BANKACCNO", u"银行帐号", Footer::None, nullptr, false, false},
    {u"TAXNO", u"税号", Footer::None, nullptr, false, false},
    {u"REMARK", u"备注", Footer::None, nullptr, false, false},
    {u"ISCLIENT", nullptr, Footer::None, nullptr, false, false},
    {u"TRADETYPEID", nullptr, Footer::None, nullptr, false, false},
    {u"AREAID", nullptr, Footer::None, nullptr, false, false},
};

// Describes one mode: the window caption, the titles of the SURAMT and BALANCE columns, and
// `rows`, a SQL fragment appended after every other condition (empty when every trader is listed).
struct ModeFace
{
    const char16_t *caption;
    const char16_t *advance;
    const char16_t *balance;
    const char16_t *rows;
};

// "1" gives customers and "0" suppliers; any other text, empty included, gives all traders. The
// faces are static, so the returned reference outlives the call.
const ModeFace &faceOf(const QString &mode)
{
    static constexpr ModeFace customers{u"客户资料查找", u"预收款", u"应收款", u" and ISCLIENT=1"};
    static constexpr ModeFace suppliers{u"厂商资料查找", u"预付款", u"应付款", u" and ISVENDOR=1"};
    static constexpr ModeFace all{u"客户查找", u"预收付款", u"应收付款", u""};
    return mode == u"1" ? customers : mode == u"0" ? suppliers : all;
}

// The trader's area and type are shown by name, its balance as its bills leave it.
constexpr auto kSelect =
    u"SELECT TRADERID,CODE,NAME,FULLNAME,CONTACTOR,PHONE,TEL1,TEL2,FAX,ZIP,ADDRESS,EMAIL,URL,ISCLIENT,ISVENDOR,BANK,"
    u"BANKACCNO,TAXNO,CREDITDAY,CREDIT,SURAMT,BALANCE," TARVO_TRADER_SCAMT u" as SCAMT,INITBILLID,REMARK,SPEEDSYMBOL,"
    u"TRADETYPEID,AREAId,"
    u"(select a.NAME from BAS_AREAINF a where a.AREAID=c.AREAID) as AREANAME,"
    u"(select t.NAME from BAS_COMPANYTYPE t where t.TRADETYPEID=c.TRADETYPEID) as TYPENAME "
    u"FROM BAS_COMPANY c where TRADERID>0 ";

} // namespace

Tfrm_Fincompany::Tfrm_Fincompany(QWidget *parent)
    : FinderWindow(parent, QStringLiteral("查询条件设置-------------请输入查询条件"), kBoxes)
{
    setObjectName(QStringLiteral("frm_Fincompany"));
    setWindowTitle(QStringLiteral("客户查找"));
    edtCode = searchBox(0);
    edtName = searchBox(1);
    edtContact = searchBox(2);
    edtAddress = searchBox(3);
    btnFind = addButton(QStringLiteral("查找"));
    btnOk = addButton(QStringLiteral("确定"));
    btnCancel = addButton(QStringLiteral("取消"));
    chainEnter({edtCode, edtName, edtContact, edtAddress, btnOk});

    // SURAMT and BALANCE have no titles yet; showEvent gives them the mode's titles.
    setGridColumns(DBGridEh1, nullptr, kColumns);
    MoneyCellDelegate *money = MoneyCellDelegate::install(*DBGridEh1);
    money->setCurrencySymbol(QString());
    money->setCurrencyNeedPaintHead(true);
    // Runs after each open of the list, so every search and area listing gets the money display
    // format again on its three money fields.
    viewFDB->setAfterOpen([](db::DataSet &list) {
        for (const char16_t *money : {u"SURAMT", u"BALANCE", u"SCAMT"})
            list.setDisplayFormat(QString::fromUtf16(money), QString::fromUtf16(kMoneyFormat));
    });

    // Find runs through CommandBoundary, while OK and Cancel connect directly.
    CommandBoundary::connect(btnFind, &QPushButton::clicked, this, [this] { search(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click on an empty list does nothing, so focus stays in the grid instead of jumping
    // back to the code box as confirm would send it.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
        if (!viewFDB->isEmpty())
            confirm();
    });
    connect(treeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { showArea(item); });
}

Tfrm_Fincompany::~Tfrm_Fincompany() = default;

void Tfrm_Fincompany::showEvent(QShowEvent *event)
{
    FinderWindow::showEvent(event);
    // Only the first show the program asks for prepares the window. Spontaneous shows from the
    // window system and later shows skip this, so changing Mode afterwards keeps the first caption
    // and titles.
    if (m_prepared || event->spontaneous())
        return;
    m_prepared = true;
    const ModeFace &face = faceOf(Mode);
    setWindowTitle(QString::fromUtf16(face.caption));
    // The advance and balance column titles follow the mode, e.g. 预收款 and 应收款 for mode "1".
    for (const auto &[field, title] : {std::pair{u"SURAMT", face.advance}, std::pair{u"BALANCE", face.balance}}) {
        const int c = DBGridEh1->findColumn(QString::fromUtf16(field));
        grid::GridColumn column = DBGridEh1->column(c);
        column.title = QString::fromUtf16(title);
        DBGridEh1->setColumn(c, column);
    }
    treeView->clear();
    // The areas are loaded ordered by CODE, so parents come before their children.
    CommandBoundary::run([this] {
        LoadTreeItems(treeView, nullptr, QStringLiteral("select AREAID, NAME, CODE, PARENTID from BAS_AREAINF order by CODE"));
    });
    edtCode->setFocus();
}

QString Tfrm_Fincompany::modeSelect() const
{
    // Mode "0" gives the base select ending "where TRADERID>0 " followed by " and ISVENDOR=1".
    return QString::fromUtf16(kSelect) + QString::fromUtf16(faceOf(Mode).rows);
}

void Tfrm_Fincompany::search()
{
    const Conditions conditions = searchConditions();
    // The box conditions go between the base select and the mode fragment, and their values are
    // bound in that order.
    openList(QString::fromUtf16(kSelect) + conditions.sql + QString::fromUtf16(faceOf(Mode).rows), conditions.values);
}

void Tfrm_Fincompany::searchChanged()
{
    // Every edit of a box reruns the search.
    CommandBoundary::run([this] { search(); });
}

void Tfrm_Fincompany::showArea(const QTreeWidgetItem *item)
{
    // A missing item or an item with no text is ignored.
    if (!item || item->text(0).isEmpty())
        return;
    // A failing area leaves the list empty; the operator picks another.
    try {
        // The area id comes from the item's UserRole data; the subtree condition also covers its
        // sub-areas.
        const TreeTable::Condition area = TreeTable::areas().subtree(u"AREAID", item->data(0, Qt::UserRole).toInt());
        openList(modeSelect() + QStringLiteral(" and ") + area.sql, area.values);
    } catch (const db::DbError &) {
        // Only database errors are caught here; any other exception propagates.
        closeList();
    }
}

int Tfrm_Fincompany::currentTrader() const
{
    // A closed list and an empty list both give 0.
    if (!viewFDB->isActive() || viewFDB->isEmpty())
        return 0;
    return viewFDB->value(u"TRADERID").toInt();
}

void Tfrm_Fincompany::confirm()
{
    // With no trader to return, the dialog stays open and sends the operator back to the code box.
    if (!viewFDB->isActive() || viewFDB->isEmpty()) {
        edtCode->setFocus();
        return;
    }
    accept();
}
