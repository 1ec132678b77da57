#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#include <optional>
#include <utility>

#include "platform/db/Decimal.h"
#include "platform/db/Value.h"

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace db {
class DataSet;
class DataSetModel;
} // namespace db
namespace grid {
class DataGrid;
}

// The bulk price windows: the operator picks goods codes from a goods search
// into a list and sets one reference price for all of them, or adjusts each
// one's price by a fraction or by an amount per kilogram. Four windows are
// this one class with a configuration each (price column, set or adjust,
// texts, module code), registered under their own class names.
//
// A run is one transaction: the typed numbers are checked as exact decimals
// before any statement and bound with the codes; a failure leaves every
// price as it was and shows the database's message, and the log row and the
// completion message follow only a committed run. The change button needs
// the module's save right.
class BulkPriceWindow : public QWidget
{
    Q_OBJECT
public:
    struct Config
    {
        const char16_t *className;    // "Tfrm_MuitModisPrice"
        const char16_t *caption;      // the menu item's caption
        const char16_t *moduleCode;
        const char16_t *priceField;   // "sprice" or "pprice"
        const char16_t *priceTitle;   // "参考销价" or "参考进价"
        bool adjust;                  // adjust each price; else set one price
        const char16_t *question;     // asked before the run
        const char16_t *logOperation; // the log row of a committed run
        const char16_t *doneText;     // the completion message
    };
    static const Config SetSale, SetPurchase, AdjustSale, AdjustPurchase;

    BulkPriceWindow(QWidget *owner, const Config &config);

    // Changes the picked goods' prices ("确定修改", "确定").
    void runChange();
    // ">>", ">" (and a double click), "<<", "<".
    void pickAll();
    void pickCurrent();
    void clearPicked();
    void removeSelected();
    // A change of either search box.
    void quickSearch();
    // A click on a node of the type tree (adjust windows).
    void typeClicked();
    // "高级查找" (adjust windows).
    void advancedFind();

    [[nodiscard]] QStringList picked() const;
    [[nodiscard]] const Config &config() const { return m_config; }

    QLineEdit *edCode;
    QLineEdit *edName;
    db::DataSet *qryWare;
    grid::DataGrid *DBGridEh1;
    QListWidget *ListBox1;
    QPushButton *btnAddAll, *btnAdd, *btnClear, *btnRemove;
    QPushButton *btnOk;            // "确定修改" or "确定"
    QLineEdit *Edit1 = nullptr;    // set windows: the price
    QTreeWidget *TV_MType = nullptr;
    QPushButton *btnFind = nullptr;
    QRadioButton *rbPercent = nullptr, *rbPerKilo = nullptr; // rg1 "调价方式"
    QLineEdit *edPer = nullptr;
    QLineEdit *edPrice = nullptr;
    QSpinBox *spPriceDecimal = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void reload(const QString &select, const QList<std::pair<QString, db::Value>> &values);
    void pick(const QString &code);
    // The checked number of a box, or none after telling the operator.
    [[nodiscard]] std::optional<db::Decimal> number(QLineEdit *box, const QString &emptyText);
    // The change typed, checked: the block's value parameters, the
    // assignment and condition of each update, and the values.
    struct Change
    {
        QString declarations;
        QString assignment;
        QString condition;
        QList<db::Value> values;
    };
    [[nodiscard]] std::optional<Change> change();

    const Config &m_config;
    db::DataSetModel *m_model;
    QSet<QString> m_picked;
    bool m_closed = false;
};
