/*
 * A modal goods picker. The constructor hands GoodsListFinder four search boxes and the goods
 * columns, keeps the boxes and two buttons, and maps OK and cancel to accept and reject. Each
 * change of a search box runs searchGoods(0) through CommandBoundary::run, and once the dialog has
 * ended, chosenGoods() reads its result.
 */
#include "app/core/finders/Tfrm_findWareInfo2.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/core/kit/CommandBoundary.h"

namespace {

using Match = db::LikePattern::Match;
using Footer = grid::FooterType;

// The order here is the order in which searchBox(0) to searchBox(3) return the boxes in the
// constructor; each box matches anywhere inside its field.
constexpr FinderWindow::SearchBox kBoxes[] = {{u"料号：", u"CODE", Match::Contains, true},
                                              {u"货物名称：", u"NAME", Match::Contains, true},
                                              {u"颜色：", u"COLOR", Match::Contains, true},
                                              {u"型号规格：", u"SPECS", Match::Contains, true}};

constexpr FinderWindow::Column kGoodsColumns[] = {
    {u"CODE", u"货品编码", Footer::None, nullptr, false, true, 100},
    {u"NAME", u"货品名称", Footer::None, nullptr, false, true, 140},
    {u"SPECS", u"规格"},
    {u"PERNUM", u"重量含数"},
    {u"COLOR", u"颜色"},
    {u"BARCODE", u"货架"},
    {u"WEIGHTCODE", u"每二品名"},
    {u"PPRICE", u"参考进价"},
    {u"SPRICE", u"参考销价"},
    {u"GOODSID", nullptr, Footer::None, nullptr, false, false},
};

} // namespace

Tfrm_findWareInfo2::Tfrm_findWareInfo2(QWidget *parent)
    : GoodsListFinder(parent, kBoxes, kGoodsColumns, 0)
{
    setObjectName(QStringLiteral("frm_findWareInfo2"));
    edtCode = searchBox(0);
    edtName = searchBox(1);
    edtColor = searchBox(2);
    edtSpecs = searchBox(3);
    btnOk = addButton(QStringLiteral("确定退出"));
    btnCancel = addButton(QStringLiteral("取消退出&Q"));
    chainEnter({edtCode, edtName, edtColor, edtSpecs, btnOk});
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

Tfrm_findWareInfo2::~Tfrm_findWareInfo2() = default;

// Cancel, or any end that leaves the result other than Accepted, gives 0 even when a goods row is
// current.
int Tfrm_findWareInfo2::chosenGoods() const
{
    return result() == QDialog::Accepted ? currentGoods() : 0;
}

void Tfrm_findWareInfo2::searchChanged()
{
    CommandBoundary::run([this] { searchGoods(0); });
}
