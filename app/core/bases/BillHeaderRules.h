#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QGridLayout;
class QWidget;
class Tfrm_MasterDetail2;

namespace grid {
class DataBinder;
}

// What the trade bills' headers share, as their descriptor gives it: the
// boxes of master fields that no list chooses (total, cash, term), the
// defaults a new bill takes from the rows in use, the fields a trader or a
// payment mode brings, and the cash rule of the payment modes at save.
class BillHeaderRules : public QObject
{
    Q_OBJECT
public:
    // Lays the descriptor's header boxes into `head` from `row` on, bound
    // through `binder`, and follows the master's choices.
    BillHeaderRules(Tfrm_MasterDetail2 &window, QGridLayout *head, int row, grid::DataBinder *binder);

    // The window's default trader, payment mode and warehouse, read once.
    void readDefaults();
    // A new bill: the defaults that are not 0 and the boxes' initial values.
    void newBill();
    // At validation: the fields a choice keeps (the payment mode's account;
    // empty without a choice).
    void validate();
    // After the lines are totalled, before validation: the whole-unit total
    // and the cash by payment mode; false (told) stops the save.
    bool beforeSave();
    // The box of a header field, nullptr when the descriptor has none.
    // The cash box is read-only while the payment mode fixes the cash.
    [[nodiscard]] QWidget *box(const QString &field) const;
    // Shows or hides a box with its label.
    void show(const QString &field, bool visible);

    // Payment modes whose cash is fixed: 1 the whole total, 11 and 21 none.
    [[nodiscard]] static bool fixesCash(int payMode) { return payMode == 1 || payMode == 11 || payMode == 21; }

private:
    void payModeChanged();
    void openCash(bool open);

    Tfrm_MasterDetail2 &m_window;
    QList<QPair<QString, QWidget *>> m_boxes;
};
