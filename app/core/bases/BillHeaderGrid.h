#pragma once

#include <QList>
#include <QObject>

class QGridLayout;
class QWidget;

namespace ui {
class LookupComboBox;
}

// The boxes of a bill's header, each with its label, laid out row by row a
// fixed number of pairs to a row in the order they were added: every label
// column as wide as its widest label, the box columns sharing the rest. A
// hidden box gives its place to the next, so an option that hides a box
// leaves no hole. A box added without a label (a check box carrying its own
// text) takes both cells of its pair.
class BillHeaderGrid : public QObject
{
    Q_OBJECT
public:
    // The pairs go into `grid` from `firstRow` on.
    BillHeaderGrid(QGridLayout *grid, int firstRow, QObject *parent = nullptr);

    static constexpr int kPairsPerRow = 4;

    void add(QWidget *label, QWidget *box);
    // Shows or hides a box with its label and lays the pairs out again.
    void setVisible(QWidget *box, bool visible);
    // The label added with a box; nullptr when none.
    [[nodiscard]] QWidget *label(const QWidget *box) const;

    // Keeps a lookup box at least as wide as the longest text of its list's
    // shown column (with room for its frame and arrow), as the list is read
    // and read again.
    static void fitToList(ui::LookupComboBox *box, int displayColumn);

private:
    void relayout();

    struct Pair
    {
        QWidget *label;
        QWidget *box;
        bool shown = true;
    };
    QGridLayout *m_grid;
    int m_firstRow;
    QList<Pair> m_pairs;
};
