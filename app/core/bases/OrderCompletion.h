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

// What a bill calls its completion: the captions of the lines' menu
// entries and what a completion of an order or line already completed
// (by another workstation, too) says; none: it is refused silently.
struct Texts
{
    const char16_t *order = u"整单完成";
    const char16_t *orderBack = u"整单反完成";
    const char16_t *line = u"本条完成";
    const char16_t *lineBack = u"本条反完成";
    const char16_t *orderDone = u"本订单已中止执行,不能再进行中止!";
    const char16_t *lineDone = u"本条记录已中止执行,不能再进行中止!";
    // The bill alone is completed: no line's CLOSED is written and the
    // lines have no entries.
    bool masterOnly = false;
};
// The sales and purchase orders'.
inline constexpr Texts kOrders{};

// Marks (closed) or unmarks the order of the document, with all its lines
// unless the texts say the bill alone; refused when the order is already
// marked or the operator's edit range excludes it, nothing done when it is
// no longer approved. The order and its lines are read again.
bill::Outcome completeOrder(BillDocument &doc, bool closed, const Texts &texts = kOrders);
// The same for the document's current line.
bill::Outcome completeLine(BillDocument &doc, bool closed, const Texts &texts = kOrders);

} // namespace ordercompletion

// The lines' menu entries of an order window: the whole order's (captions
// "整单完成" and "整单反完成" for the orders) and the focused line's ("本条完成"
// and "本条反完成"), each offered where it applies.
class OrderCompletion : public QObject
{
    Q_OBJECT
public:
    explicit OrderCompletion(Tfrm_MasterDetail2 &window, const ordercompletion::Texts &texts = ordercompletion::kOrders);

    QAction *N30; // the order's completion
    QAction *N32; // the order's reopening
    QAction *N31; // the line's completion
    QAction *N39; // the line's reopening
    // Whether the whole-order entries are offered (the purchase plan has
    // none).
    bool wholeOrderEntries = true;

    void completeOrder(bool closed);
    void completeLine(bool closed);

private:
    void refreshMenu();
    void told(const bill::Outcome &outcome);

    Tfrm_MasterDetail2 &m_window;
    const ordercompletion::Texts m_texts;
};
