#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

class QLineEdit;
class QTreeWidget;
class QVBoxLayout;

// The columns of the reference price lists before their price column.
#define TARVO_REFERENCE_PRICE_COLUMNS                                                                                  \
    {u"CODE", u"货品编码", grid::ColumnKind::Text, grid::FooterType::Count, 100},                                       \
        {u"NAME", u"货品名称", grid::ColumnKind::Text, grid::FooterType::None, 120},                                    \
        {.field = u"SHORTNAME", .title = u"简称", .visible = false},                                                     \
        {u"PERNUM", u"单位含数", grid::ColumnKind::Quantity}, {u"COLOR", u"颜色"}, {u"SPECS", u"规格"},                 \
        {u"UNITNAME", u"单位", grid::ColumnKind::Text, grid::FooterType::None, 50}

// The goods lists that keep a price of each goods: the goods-type tree on
// the left, the quick search boxes "料号速查：" and the name box above the
// goods grid. The list opens empty; a type click lists the goods of the type
// and of the types below it, a change of a search box the goods whose code
// and name start with what was typed. A list with a price field lets only
// that cell be edited and writes only that column at "保存", so that what
// other workstations changed in the goods meanwhile stays.
class GoodsPriceList : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    struct Config
    {
        const char16_t *caption;
        const char16_t *moduleCode;
        const char16_t *head;        // the goods select before its conditions
        std::span<const Column> columns;
        const char16_t *priceField;  // the one column written; null: a read-only list
        const char16_t *nameCaption; // "品名：" or "品名速查："
        bool upperCaseCode;          // the code box shows what is typed in upper case
        bool emptySearchListsAll;    // with both boxes empty: every goods (else the rows stay)
    };

    GoodsPriceList(QWidget *owner, const Config &config);

    void InitWindow() override;
    void PrintList(int mode) override;
    void act_EditExecute() override;
    virtual void act_SaveExecute();

    // A click on a node of the type tree.
    void typeClicked();
    // A change of either search box.
    void quickSearch();

    QTreeWidget *TV_MType;
    QLineEdit *edCode;
    QLineEdit *edName;

protected:
    void closeEvent(QCloseEvent *event) override;
    // Rows of the goods list not yet saved are settled before it shows
    // others; false keeps the list as it is.
    virtual bool settleBeforeReload();
    // The pane right of the tree: the search bar, then the goods grid.
    QVBoxLayout *rightLayout;
    [[nodiscard]] const Config &config() const { return m_config; }

    // A double click on the goods grid: the goods shown read-only
    // ("料号资料查看").
    virtual void goodsDoubleClicked();

private:
    void reload(const QString &select, const QList<std::pair<QString, db::Value>> &values);

    const Config &m_config;
};
