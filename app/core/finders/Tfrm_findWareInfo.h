#pragma once

#include <QMetaObject>
#include <QPointer>

#include <memory>

#include "app/core/bases/GoodsFinderHook.h"
#include "app/core/finders/GoodsListFinder.h"
#include "platform/db/Statement.h"

// The goods finder of the bills: one non-modal window beside the bill that
// looks goods up (code beginning, name, or type), shows their stock, proposes
// a price for the bill type and the bill's trader, and appends one line per
// "添加至单据" with the goods, its quantity parts and the price. Every call of
// ShowGoodsFinder gives it the calling bill and that bill type's boxes,
// labels, price rule and price lock.
//
// Lines are appended only while the target bill is being edited or inserted;
// while it is not, and once its window is gone, "添加至单据" is disabled.
class Tfrm_findWareInfo : public GoodsListFinder
{
    Q_OBJECT
public:
    explicit Tfrm_findWareInfo(QWidget *parent = nullptr);
    ~Tfrm_findWareInfo() override;

    // Makes the single finder when none exists, gives it the request and
    // brings it to the front. Registered as the bills' goods finder.
    static void ShowGoodsFinder(const GoodsFinderRequest &request);
    // The single finder; null when none exists.
    [[nodiscard]] static Tfrm_findWareInfo *instance();

    // The bill type of the last caller.
    int FinderBillType = 0;

    QLineEdit *edtCode;
    QLineEdit *edtName;
    QLineEdit *edtColor;    // hidden
    QLineEdit *edtSpecs;    // hidden
    QLineEdit *edtCount;    // hidden until "]" is typed in the name box
    QLineEdit *edtCurSpecs; // the current goods' size (规格), read-only
    QLineEdit *edtCurColor;
    QPushButton *btnAppend;
    QPushButton *btnQuit;

    QGroupBox *quantityGroup;
    QLineEdit *edtPackages;
    QLineEdit *edtPerPackage;
    QLineEdit *edtQuantity;
    QLineEdit *edtRemainder;
    QLineEdit *edtPrice;
    QLabel *lblPackages;
    QLabel *lblPerPackage;
    QLabel *lblQuantity;
    QLabel *lblRemainder;
    QLabel *lblPrice;

    // Serves the request's bill from now on.
    void setTarget(const GoodsFinderRequest &request);
    // "添加至单据".
    void appendToBill();
    // A click on the current goods row: its proposals, then the first box.
    void goodsClicked();

protected:
    void searchChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyFace();
    void recomputeQuantity();
    void quantityTyped();
    void proposeFromGoods(bool afterSearch);
    void showCurrentGoods();
    void refreshAppendState();
    void resetBoxes();
    [[nodiscard]] bool targetEditable() const;
    [[nodiscard]] QLineEdit *firstBox() const;
    [[nodiscard]] int traderId() const;
    // The bill's warehouse (STOREID), 0 when none.
    [[nodiscard]] int storeId() const;
    // fin_fun0139's proposed price for these arguments, 0 when it has none.
    db::Value defaultPrice(const QList<db::Value> &args);

    const GoodsFinderType *m_type;
    LineTargetFields m_fields;
    QPointer<QWidget> m_bill;
    QPointer<db::DataSet> m_master;
    QPointer<db::DataSet> m_lines;
    QList<QMetaObject::Connection> m_targetConnections;
    bool m_zipper = false;
    bool m_typingQuantity = false;
    // The price proposal, prepared once on the list's read transaction: it
    // runs after every search.
    std::unique_ptr<db::Statement> m_defaultPrice;
};
