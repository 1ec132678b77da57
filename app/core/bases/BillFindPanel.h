#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <span>

#include "app/core/bases/BillDescriptor.h"
#include "platform/db/Value.h"

class QGridLayout;

// The find panel of a bill list: one box per find field of the descriptor,
// laid out in rows that keep a range's "from" and "至" boxes together, and
// the conditions of the boxes filled, with their values in order.
class BillFindPanel : public QWidget
{
    Q_OBJECT
public:
    BillFindPanel(std::span<const bill::FindField> fields, const QString &linesTable, QWidget *parent = nullptr);

    // Fills the drop-downs from their selects.
    void loadChoices();
    // The clauses of the filled boxes, in order; values takes the bound
    // values of their "?". An amount that is no number throws AppError.
    [[nodiscard]] QString conditions(QList<db::Value> &values) const;
    // The box of a field, by label.
    [[nodiscard]] QWidget *box(const QString &label) const;
    // Shows or hides the box of field index with its label; the boxes
    // after it close up.
    void showField(int index, bool visible);

private:
    [[nodiscard]] db::Value rangeValue(int box) const;
    void relayout();

    std::span<const bill::FindField> m_fields;
    QString m_linesTable;
    QList<QWidget *> m_boxes;
    QList<QWidget *> m_labels;
    QList<bool> m_shown;
    QGridLayout *m_grid;
};
