#pragma once

#include <QObject>

class QAction;
class Tfrm_MasterDetail2;

// The completion of an approved order, from the lines' menu: "整单完成" and
// "整单反完成" mark the order and all its lines (CLOSED) in one
// transaction, "本条完成" and "本条反完成" the focused line. Each re-reads
// the order and writes only CLOSED; the state stays approved. Completed
// lines leave the pickers of the bills that take lines from orders.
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
    void reload();

    Tfrm_MasterDetail2 &m_window;
};
