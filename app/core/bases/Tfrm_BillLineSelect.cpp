/*
 * The picker reads the lines of a source select into a data set of its own, shows them in a
 * read-only grid, and narrows them with a filter built from the texts typed into the filter boxes.
 * When several lines are chosen at once, the caller reads chosenRows() after the dialog is
 * accepted and appends each row with appendLine. When lines are added one at a time, the AddLine
 * callback gets the focused row and the numbers of the boxes on each add; a button, a double
 * click, Enter in the grid or Enter in the last box can trigger that add. refill() resets the
 * boxes, filter, sort and selection and reads the lines again, so one dialog can serve many
 * openings.
 */
#include "app/core/bases/Tfrm_BillLineSelect.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/bases/BillLines.h"
#include "app/core/bases/PositionalSelect.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridProxyModel.h"

using bill::text;

Tfrm_BillLineSelect::Tfrm_BillLineSelect(QWidget *parent, const bill::SourceLines &source,
                                         const QList<db::Value> &params, AddLine addLine)
    : QDialog(parent), m_source(source), m_addLine(std::move(addLine))
{
    setWindowTitle(text(source.caption));
    resize(760, 420);
    // The data set gets its own read transaction, which readLines commits once every row has been
    // fetched.
    m_lines = new db::DataSet(appContext().dataModule()->dbDemo(), this);
    m_lines->useOwnTransaction(db::TransactionOptions::read());
    readLines(params);

    DBGridEh1 = new grid::DataGrid(this);
    DBGridEh1->setReadOnly(true);
    // Several rows can be chosen only when lines are taken all at once; one at a time, the focused
    // row is the one added.
    DBGridEh1->setMultiSelect(!source.oneAtATime);
    QList<grid::GridColumn> columns;
    for (const bill::ListColumn &c : source.columns)
        columns << BillLines::gridColumn(c);
    DBGridEh1->setColumns(columns);
    DBGridEh1->setSourceModel(new db::DataSetModel(m_lines, this));

    // Filters and number boxes in one row above the grid; Enter moves on,
    // and in the last box adds the line.
    auto *boxes = new QHBoxLayout;
    // The boxes are put in the chain in the order Enter walks them: the filter boxes first, then
    // the number boxes.
    QList<QLineEdit *> chain;
    for (const bill::PickerFilter &f : source.filters) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(text(f.column));
        if (f.upperCase)
            connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &t) {
                if (t != t.toUpper())
                    edit->setText(t.toUpper());
            });
        // applyFilter reads every box again, so one connection per box keeps the filter current.
        connect(edit, &QLineEdit::textChanged, this, [this] { applyFilter(); });
        boxes->addWidget(new QLabel(text(f.label), this));
        boxes->addWidget(edit);
        filterBoxes << edit;
        chain << edit;
    }
    for (const bill::PickerBox &b : source.boxes) {
        auto *edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setObjectName(text(b.field));
        // The pattern lets through texts that are not numbers, such as "+-.". addFocused parses
        // each box and stops at the first one that fails.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9.]*")), edit));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(80);
        boxes->addWidget(new QLabel(text(b.label), this));
        boxes->addWidget(edit);
        numberBoxes << edit;
        chain << edit;
    }
    boxes->addStretch();
    for (int i = 0; i < chain.size(); ++i) {
        QLineEdit *next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        // Enter moves the focus to the next box. In the last box it adds the focused line, but
        // only one at a time; otherwise it does nothing more.
        connect(chain[i], &QLineEdit::returnPressed, this, [this, next] {
            if (next)
                next->setFocus();
            else if (m_source.oneAtATime)
                addFocused();
        });
    }

    btnAll = new QPushButton(QStringLiteral("全选"), this);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnAdd = new QPushButton(QStringLiteral("添加至单据&N"), this);
    btnExit = new QPushButton(source.oneAtATime ? QStringLiteral("退出&E") : QStringLiteral("取消"), this);
    // Both names point to one button, so code that uses either one reaches it.
    btnCancel = btnExit;
    btnAll->setVisible(!source.oneAtATime);
    btnOk->setVisible(!source.oneAtATime);
    btnAdd->setVisible(source.oneAtATime);
    connect(btnAll, &QPushButton::clicked, DBGridEh1, &QAbstractItemView::selectAll);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAdd, &QPushButton::clicked, this, &Tfrm_BillLineSelect::addFocused);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    if (source.oneAtATime)
        connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &Tfrm_BillLineSelect::addFocused);
    // Enter in the grid is caught here before the grid handles it (see eventFilter).
    DBGridEh1->installEventFilter(this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAll);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    // The row of boxes goes into the layout only when the source has at least one filter or number
    // box.
    if (!chain.isEmpty())
        layout->addLayout(boxes);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);
}

Tfrm_BillLineSelect::~Tfrm_BillLineSelect() = default;

// The select stays prepared between reads: only its values change.
void Tfrm_BillLineSelect::readLines(const QList<db::Value> &params)
{
    SetSelectWithValues(*m_lines, text(m_source.select), params);
    m_lines->open();
    // All rows are fetched before the commit, so they are read while the transaction is still
    // open.
    m_lines->fetchAll();
    m_lines->transaction().commit();
}

void Tfrm_BillLineSelect::refill(const QList<db::Value> &params)
{
    // Emptied quietly: the old lines need no filtering on the way out.
    for (QLineEdit *box : std::as_const(filterBoxes)) {
        const QSignalBlocker quiet(box);
        box->clear();
    }
    for (QLineEdit *box : std::as_const(numberBoxes))
        box->setText(QStringLiteral("0"));
    // A filter row left visible from an earlier opening is hidden, as a new picker starts without
    // one.
    if (DBGridEh1->isFilterRowVisible())
        DBGridEh1->setFilterRowVisible(false);
    // Sorting by an empty field in ascending order removes the sort, so a sort column of -1 is
    // restored as in a new picker.
    if (DBGridEh1->proxy()->sortColumn() >= 0)
        DBGridEh1->sortByField({}, Qt::AscendingOrder);
    m_lines->close();
    // The filter is switched off so the next read starts unfiltered. applyFilter turns it on again
    // only when a box holds text.
    m_lines->setFiltered(false);
    readLines(params);
    DBGridEh1->clearSelection();
    DBGridEh1->scrollToTop();
}

QList<int> Tfrm_BillLineSelect::chosenRows() const
{
    QList<int> rows;
    // Selected indexes are rows of the proxy. They are mapped to rows of the data set, then sorted
    // and deduplicated; for example [5, 2, 5] becomes [2, 5].
    for (const QModelIndex &i : DBGridEh1->selectionModel()->selectedRows())
        rows << DBGridEh1->proxy()->mapToSource(i).row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The rows whose filtered columns begin with the texts typed, compared
// literally (the wildcards of LIKE escaped).
void Tfrm_BillLineSelect::applyFilter()
{
    QStringList conditions;
    for (int i = 0; i < filterBoxes.size(); ++i) {
        const QString typed = filterBoxes[i]->text();
        if (typed.isEmpty())
            continue;
        QString pattern = typed;
        // Backslashes are doubled first, so the escapes added after them are not escaped twice.
        // For example, A_1' becomes A\_1'' and the condition reads CODE LIKE 'A\_1''%' ESCAPE '\'.
        pattern.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
        pattern.replace(u'\'', QStringLiteral("''"));
        conditions << text(m_source.filters[i].column) + QStringLiteral(" LIKE '") + pattern
                          + QStringLiteral("%' ESCAPE '\\'");
    }
    // The filter goes off first, so when every box is empty any earlier filter is removed.
    m_lines->setFiltered(false);
    if (!conditions.isEmpty()) {
        m_lines->setFilter(conditions.join(QStringLiteral(" and ")));
        m_lines->setFiltered(true);
    }
    // Filtering can move the current row, so the open quantity shown is updated.
    showOpenQuantity();
}

void Tfrm_BillLineSelect::showOpenQuantity()
{
    // Nothing changes when the source names no open-quantity column, when there are no number
    // boxes, or when there are no rows.
    if (!m_source.openQuantity || numberBoxes.isEmpty() || m_lines->rowCount() == 0)
        return;
    const QModelIndex current = DBGridEh1->currentIndex();
    // Without a current grid index, the data set's record number is used. The clamp keeps the row
    // in 0 to rowCount-1; for example, recNo 7 with 5 rows gives 4.
    const int row = std::clamp(current.isValid() ? DBGridEh1->proxy()->mapToSource(current).row() : m_lines->recNo(),
                               0, m_lines->rowCount() - 1);
    const db::Value open = m_lines->value(row, m_lines->fieldIndex(text(m_source.openQuantity)));
    // A null open quantity shows as "0".
    numberBoxes.last()->setText(open.isNull() ? QStringLiteral("0") : open.toDecimal().normalized().toString());
}

bool Tfrm_BillLineSelect::enterInGrid()
{
    // When lines are taken all at once, this returns false so the Enter key goes on to the dialog.
    if (!m_source.oneAtATime)
        return false;
    addFocused();
    return true;
}

bool Tfrm_BillLineSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only Return or Enter is consumed, and only when enterInGrid handles it; every other key
        // passes on.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterInGrid())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_BillLineSelect::addFocused()
{
    // Returns when there are no rows or no callback; the callback is empty when lines are chosen
    // all at once.
    if (m_lines->rowCount() == 0 || !m_addLine)
        return;
    QList<db::Decimal> values;
    for (QLineEdit *box : std::as_const(numberBoxes)) {
        const std::optional<db::Decimal> v = db::Decimal::parse(box->text());
        if (!v) {
            // Nothing is added while any box fails to parse. The focus and a selection go to the
            // first failing box, so partial values never reach the callback.
            box->setFocus();
            box->selectAll();
            return;
        }
        values << *v;
    }
    QModelIndex current = DBGridEh1->currentIndex();
    // Without a valid current index, row 0 is added; std::max keeps a negative mapped row at 0.
    const int row = current.isValid() ? DBGridEh1->proxy()->mapToSource(current).row() : 0;
    m_addLine(std::max(row, 0), values);
    for (QLineEdit *box : std::as_const(numberBoxes))
        box->setText(QStringLiteral("0"));
    if (!filterBoxes.isEmpty())
        filterBoxes.first()->setFocus();
}

void Tfrm_BillLineSelect::appendLine(const bill::SourceLines &source, db::DataSet &from, int row, db::DataSet &lines,
                                     const QList<db::Decimal> &boxes)
{
    auto sourceValue = [&from, row](const QString &column) { return from.value(row, from.fieldIndex(column)); };
    lines.append();
    lines.setValue(u"GOODSID", sourceValue(QStringLiteral("GOODSID")));
    // copies is a ';'-separated list of target=source pairs. For example,
    // PRICE=SALEPRICE;NOTE=REMARK sets the line's PRICE from the source row's SALEPRICE;
    // everything after the first '=' names the source column.
    for (const QString &c : text(source.copies).split(u';', Qt::SkipEmptyParts))
        lines.setValue(c.section(u'=', 0, 0).trimmed(), sourceValue(c.section(u'=', 1).trimmed()));
    lines.setValue(u"REFERBILLTYPE", source.sourceType);
    lines.setValue(u"REFERBILLID", sourceValue(QStringLiteral("BILLID")));
    lines.setValue(u"REFERITEMNO", sourceValue(QStringLiteral("ITEMNO")));
    // Box values are matched to source.boxes by position, and the shorter list ends the loop. An
    // empty boxes list writes nothing, so the line keeps the values it had.
    for (int i = 0; i < int(source.boxes.size()) && i < boxes.size(); ++i)
        lines.setValue(text(source.boxes[i].field), boxes[i]);
    lines.post();
}
