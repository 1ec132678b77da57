#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

#include "platform/db/Value.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;
class Tfrm_Baseabc;

// The filters of the stock lists (opening stock, stock on hand): the
// warehouse box ("所有仓库" first), the goods-type tree and a row of text
// boxes above the grid, and the conditions they add to the list's select,
// every value bound.
class StockFilters : public QObject
{
    Q_OBJECT
public:
    // The key of "所有仓库", the box's first item.
    static constexpr int AllDepots = -2;

    // Builds the tree on the left of the list's grid and the warehouse box
    // and text boxes (label, object name; the first, the code, takes upper
    // case) above it; Enter in a text box runs
    // onEnter at the list's command boundary.
    StockFilters(Tfrm_Baseabc &list, const QList<std::pair<QString, QString>> &textBoxes,
                 std::function<void()> onEnter);

    // Fills the tree (LoadWareTypeTree) and the warehouse box from BAS_DEPOT;
    // both follow the goods types and warehouses saved from then on.
    void load();
    // The chosen warehouse's key, AllDepots for the first item or none.
    [[nodiscard]] int depot() const;
    // The goods type of the tree's current node: 0 for the root
    // "所有类型", -1 when no node with a text is chosen.
    [[nodiscard]] int goodsType() const;

    QComboBox *dcbDepot;
    QTreeWidget *TV_MType;
    QList<QLineEdit *> edits;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadDepots();

    std::function<void()> m_onEnter;
    bool m_followsDepots = false;
};

// Conditions appended to a select, each value bound under a name of its own.
class StockCondition
{
public:
    // The clause with one "?" for the value.
    void add(const QString &clause, const db::Value &value);
    // Column starts with the text exactly as typed (nothing for an empty one).
    void startsWith(QStringView column, const QString &typed);
    // The rows whose goods type is the type or one below it.
    void goodsTypeTree(QStringView column, int type);

    [[nodiscard]] bool isEmpty() const { return m_sql.isEmpty(); }
    [[nodiscard]] const QString &sql() const { return m_sql; }
    [[nodiscard]] const QList<std::pair<QString, db::Value>> &values() const { return m_values; }

private:
    QString bind(QString clause, const QList<db::Value> &values);
    QString m_sql;
    QList<std::pair<QString, db::Value>> m_values;
};
