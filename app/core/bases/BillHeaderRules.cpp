/*
 * Creates the header boxes of a bill from the descriptor's edit list, binds each to its master
 * field, and hands them to the header grid with their labels. The boxes are kept by field name so
 * show and box can find them without regard to case. When the descriptor names a cash field, a
 * payment-mode rule re-runs payModeChanged on every PAYMETHODID change, and newBill runs it once
 * for a new bill. payModeChanged opens or closes the cash box according to fixesCash on the
 * current mode.
 */
#include "app/core/bases/BillHeaderRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include "app/core/bases/BillHeaderGrid.h"
#include "app/core/bases/FieldRules.h"
#include "app/core/bases/NullableDateEdit.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataBinder.h"
#include "platform/ui/LookupComboBox.h"

using bill::text;


BillHeaderRules::BillHeaderRules(const bill::Descriptor &descriptor, QWidget *panel, BillHeaderGrid &head,
                                 grid::DataBinder *binder, db::DataSet &master, FieldRules &masterRules)
    : QObject(panel), m_descriptor(descriptor), m_master(master), m_head(head)
{
    const bill::Descriptor &d = descriptor;
    QWidget *parent = panel;
    for (const bill::HeaderEdit &e : d.edits) {
        QWidget *box;
        if (e.kind == bill::HeaderEdit::Kind::Days) {
            auto *days = new QComboBox(parent);
            days->setEditable(true);
            days->addItems({QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60"), QStringLiteral("75"),
                            QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("120")});
            // Preset day counts are offered, but any whole number from 0 to 99999 can be typed.
            days->lineEdit()->setValidator(new QIntValidator(0, 99999, days));
            box = days;
        } else if (e.kind == bill::HeaderEdit::Kind::Flag) {
            auto *mark = new QCheckBox(text(e.label), parent);
            // The check box ignores mouse clicks and never takes focus, so it only shows the bound
            // flag; it cannot be changed from here.
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
            mark->setFocusPolicy(Qt::NoFocus);
            box = mark;
        } else if (e.kind == bill::HeaderEdit::Kind::Date) {
            // Reached by a click, as the bill's own date.
            auto *date = new NullableDateEdit(parent);
            date->setReadOnly(e.readOnly);
            date->setFocusPolicy(e.readOnly ? Qt::NoFocus : Qt::ClickFocus);
            box = date;
        } else {
            auto *edit = new QLineEdit(parent);
            if (e.kind == bill::HeaderEdit::Kind::Money) {
                edit->setAlignment(Qt::AlignRight);
                // Room for an amount in the millions with its decimals.
                edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-99,999,999.9999")) + 12);
            }
            edit->setReadOnly(e.readOnly);
            if (e.readOnly)
                edit->setFocusPolicy(Qt::NoFocus);
            box = edit;
        }
        box->setObjectName(text(e.field));
        // Each box is bound to its master field by name; the binder carries values between the box
        // and the master.
        binder->bind(box, text(e.field));
        QLabel *label = nullptr;
        // A flag carries its label as its own text, so it is added without one and takes both
        // cells of its grid slot.
        if (e.kind != bill::HeaderEdit::Kind::Flag) {
            label = new QLabel(text(e.label), parent);
            label->setBuddy(box);
        }
        head.add(label, box);
        // A hidden edit is still created and bound, then hidden, so the boxes after it close up
        // while its field stays bound.
        if (!e.shown)
            head.setVisible(box, false);
        // Keeps the field name as the descriptor writes it. The lookups compare without case, so
        // "paymethodid" finds "PAYMETHODID".
        m_boxes << qMakePair(text(e.field), box);
    }

    if (d.cash.field)
        masterRules.on(QStringLiteral("PAYMETHODID"), [this](db::DataSet &) { payModeChanged(); });
}

void BillHeaderRules::show(const QString &field, bool visible)
{
    if (QWidget *b = box(field))
        m_head.setVisible(b, visible);
}

QWidget *BillHeaderRules::box(const QString &field) const
{
    for (const auto &[name, box] : m_boxes)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

void BillHeaderRules::newBill()
{
    // A new bill's default payment mode is not announced as a change, so the cash box is set here
    // to match it.
    if (m_descriptor.cash.field)
        payModeChanged();
}

void BillHeaderRules::payModeChanged()
{
    const db::Value mode = m_master.value(u"PAYMETHODID");
    // An empty mode counts as 0. When fixesCash holds for the mode, the cash box closes; otherwise
    // it opens.
    openCash(!fixesCash(mode.isNull() ? 0 : mode.toInt()));
}

// The binder enables a bound box by its field, so a closed cash box is
// read-only, grey and out of the Tab order instead.
void BillHeaderRules::openCash(bool open)
{
    // A cash field that has no box, or whose box is not a line edit, leaves nothing to open or
    // close.
    auto *cash = qobject_cast<QLineEdit *>(box(text(m_descriptor.cash.field)));
    if (!cash)
        return;
    cash->setReadOnly(!open);
    cash->setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
    // palette(button) gives the closed box a grey background from the current palette; the empty
    // sheet restores the normal look.
    cash->setStyleSheet(open ? QString() : QStringLiteral("QLineEdit { background: palette(button); }"));
}
