#pragma once

#include <QObject>

#include "app/core/bases/BillDocument.h"

class QAction;
class Tfrm_MasterDetail2;

// The completion of an approved order: the whole order and all its lines
// (CLOSED) in one transaction, or one line. Each re-reads the order under
// its row lock and writes only CLOSED; the state stays approved. Completed
// lines leave the pickers of the bills that take lines from orders.
namespace ordercompletion {

// Marks (closed) or unmarks the order of the document with all its lines;
// refused when the order is already marked, nothing done when it is no
// longer approved. The order and its lines are read again.
bill::Outcome completeOrder(BillDocument &doc, bool closed);
// The same for the document's current line.
bill::Outcome completeLine(BillDocument &doc, bool closed);

} // namespace ordercompletion

// The lines' menu entries of an order window: "整单完成" and "整单反完成"
// for the order, "本条完成" and "本条反完成" for the focused line, each
// offered where it applies.
class OrderCompletion : public QObject
{
    Q_OBJECT
public:
    explicit OrderCompletion(Tfrm_MasterDetail2 &window);

    QAction *N30; // "整单完成"
    QAction *N32; // "整单反完成"
    QAction *N31; // "本条完成"
    QAction *N39; // "本条反完成"
    // Whether the whole-order entries are offered (the purchase plan has
    // none).
    bool wholeOrderEntries = true;

    void completeOrder(bool closed);
    void completeLine(bool closed);

private:
    void refreshMenu();
    void told(const bill::Outcome &outcome);

    Tfrm_MasterDetail2 &m_window;
};
