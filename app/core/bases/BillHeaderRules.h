#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include "app/core/bases/BillDescriptor.h"

class BillHeaderGrid;
class FieldRules;
class QWidget;

namespace db {
class DataSet;
}
namespace grid {
class DataBinder;
}

// The boxes the trade bills' headers share, as their descriptor gives it:
// the boxes of master fields that no list chooses (total, cash, term), and
// the cash box open for typing only while the payment mode leaves the cash
// to the operator. The rules behind them (defaults, what a choice brings,
// the cash at save) are the bill document's.
class BillHeaderRules : public QObject
{
    Q_OBJECT
public:
    // Lays the descriptor's header boxes (children of `panel`) into `head`
    // after the boxes there, bound through `binder` to `master`, and follows
    // the master's payment mode through its rules.
    BillHeaderRules(const bill::Descriptor &descriptor, QWidget *panel, BillHeaderGrid &head,
                    grid::DataBinder *binder, db::DataSet &master, FieldRules &masterRules);

    // A new bill: the cash box by its payment mode.
    void newBill();
    // Opens the cash box for typing or closes it.
    void openCash(bool open);
    // The box of a header field, nullptr when the descriptor has none.
    // The cash box is read-only while the payment mode fixes the cash.
    [[nodiscard]] QWidget *box(const QString &field) const;
    // Shows or hides a box with its label.
    void show(const QString &field, bool visible);

    // Payment modes whose cash is fixed: 1 the whole total, 11 and 21 none.
    [[nodiscard]] static bool fixesCash(int payMode) { return bill::fixesCash(payMode); }

private:
    void payModeChanged();

    const bill::Descriptor &m_descriptor;
    db::DataSet &m_master;
    BillHeaderGrid &m_head;
    QList<QPair<QString, QWidget *>> m_boxes;
};
