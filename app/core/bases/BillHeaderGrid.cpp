/*
 * Lays a bill header's label and box pairs into a shared grid layout, four pairs to a row,
 * starting at a given row. add and setVisible record each pair and its shown flag, then call
 * relayout, which rebuilds the placement from the shown pairs only. fitToList is independent of
 * the grid. It keeps a lookup box's minimum width following its list's contents by recomputing on
 * every reset, insertion and data change.
 */
#include "app/core/bases/BillHeaderGrid.h"

#include <algorithm>
#include <utility>

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include "platform/ui/LookupComboBox.h"

BillHeaderGrid::BillHeaderGrid(QGridLayout *grid, int firstRow, QObject *parent)
    : QObject(parent), m_grid(grid), m_firstRow(firstRow)
{
    for (int pair = 0; pair < kPairsPerRow; ++pair)
        m_grid->setColumnStretch(2 * pair + 1, 1);
}

void BillHeaderGrid::add(QWidget *label, QWidget *box)
{
    // Adding lays everything out again, so boxes can be added one by one and each call leaves a
    // complete layout.
    m_pairs.append({label, box, true});
    relayout();
}

QWidget *BillHeaderGrid::label(const QWidget *box) const
{
    for (const Pair &p : m_pairs)
        if (p.box == box)
            return p.label;
    return nullptr;
}

void BillHeaderGrid::setVisible(QWidget *box, bool visible)
{
    // Every pair holding this box changes, and the layout is rebuilt even when no pair matched.
    for (Pair &p : m_pairs) {
        if (p.box != box)
            continue;
        p.shown = visible;
        p.box->setVisible(visible);
        if (p.label)
            p.label->setVisible(visible);
    }
    relayout();
}

void BillHeaderGrid::relayout()
{
    for (const Pair &p : std::as_const(m_pairs)) {
        m_grid->removeWidget(p.box);
        if (p.label)
            m_grid->removeWidget(p.label);
    }
    int slot = 0;
    for (const Pair &p : std::as_const(m_pairs)) {
        if (!p.shown)
            continue;
        // Only shown pairs take a slot. For example, the sixth shown pair (slot 5) goes to
        // firstRow + 1, column 2.
        const int row = m_firstRow + slot / kPairsPerRow;
        const int column = 2 * (slot % kPairsPerRow);
        if (p.label) {
            m_grid->addWidget(p.label, row, column, Qt::AlignRight | Qt::AlignVCenter);
            m_grid->addWidget(p.box, row, column + 1);
        } else {
            // A box without a label spans the label cell and the box cell of its slot.
            m_grid->addWidget(p.box, row, column, 1, 2);
        }
        ++slot;
    }
}

void BillHeaderGrid::fitToList(ui::LookupComboBox *box, int displayColumn)
{
    const auto fit = [box, displayColumn] {
        const QAbstractItemModel *list = box->list();
        if (!list)
            return;
        const QFontMetrics fm = box->fontMetrics();
        // Never narrower than six "M" widths, so an empty or short list still leaves a usable box.
        int widest = fm.horizontalAdvance(QStringLiteral("MMMMMM"));
        for (int r = 0; r < list->rowCount(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(list->index(r, displayColumn).data().toString()));
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        const QSize needed =
            box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, fm.height()), box);
        // A little air beside the text, as the box's own hint keeps.
        box->setMinimumWidth(needed.width() + fm.horizontalAdvance(u'M'));
    };
    // Connected with the box as context, so the refits stop when the box is destroyed. Without a
    // list at this call there is nothing to watch.
    if (QAbstractItemModel *list = box->list()) {
        QObject::connect(list, &QAbstractItemModel::modelReset, box, fit);
        QObject::connect(list, &QAbstractItemModel::rowsInserted, box, fit);
        QObject::connect(list, &QAbstractItemModel::dataChanged, box, fit);
    }
    fit();
}
