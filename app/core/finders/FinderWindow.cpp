/*
 * Builds the frame the finders share and the steps they call to search and list. The constructor
 * puts one label and one text box per entry of the box table into the search group, sends every
 * edit by the operator to searchChanged, and places the read-only grid over viewFDB to the right
 * of the tree. searchConditions turns the filled boxes into SQL with bound values that a finder
 * appends to its select before calling openList. closeList, also run by the destructor, closes the
 * list and rolls back its transaction. chainEnter and eventFilter together move the focus along
 * chains of controls on Enter.
 */
#include "app/core/finders/FinderWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/bases/PositionalSelect.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"

namespace {

// A null pointer gives an empty string, so the optional texts of the tables, such as a title or
// footer format, may stay null.
QString text(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

} // namespace

FinderWindow::FinderWindow(QWidget *parent, const QString &groupTitle, std::span<const SearchBox> boxes)
    : QDialog(parent), m_boxTable(boxes.begin(), boxes.end())
{
    searchGroup = new QGroupBox(groupTitle, this);
    m_searchLayout = new QGridLayout(searchGroup);
    for (int i = 0; i < m_boxTable.size(); ++i) {
        auto *box = new QLineEdit(searchGroup);
        auto *label = new QLabel(text(m_boxTable[i].label), searchGroup);
        m_labels << label;
        // Box i takes row 0 with its label in column 2i and the box in column 2i+1; with three
        // boxes the third label sits in column 4 and its box in column 5.
        m_searchLayout->addWidget(label, 0, 2 * i);
        m_searchLayout->addWidget(box, 0, 2 * i + 1);
        // textEdited fires only on the operator's own changes, so setText from code starts no
        // search.
        connect(box, &QLineEdit::textEdited, this, [this] { searchChanged(); });
        m_boxes << box;
    }
    m_buttonLayout = new QHBoxLayout;
    m_buttonLayout->addStretch();
    // The button row spans every box column in row 1, and at least two, so it still spans columns
    // 0 and 1 with an empty table; the stretch added first pushes the buttons to the right.
    m_searchLayout->addLayout(m_buttonLayout, 1, 0, 1, std::max(2, 2 * int(m_boxTable.size())));

    treeView = new QTreeWidget(this);
    treeView->setHeaderHidden(true);
    viewFDB = new db::DataSet(appContext().dataModule()->dbDemo(), this);
    viewFDB->setObjectName(QStringLiteral("viewFDB"));
    viewFDB->useOwnTransaction(db::TransactionOptions::read());
    m_model = new db::DataSetModel(viewFDB, this);
    DBGridEh1 = new grid::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSourceModel(m_model);
    // Database errors the grid reports by itself are shown to the operator here.
    connect(DBGridEh1, &grid::DataGrid::databaseError, this, [](const db::DbError &e) { DbErrorPresenter::show(e); });

    auto *right = new QWidget(this);
    m_listLayout = new QVBoxLayout(right);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->addWidget(DBGridEh1, 1);
    m_splitter = new QSplitter(this);
    m_splitter->addWidget(treeView);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(1, 1);
    // The tree starts 180 pixels wide and the list 620; the stretch factor gives any extra width
    // to the list.
    m_splitter->setSizes({180, 620});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(searchGroup);
    layout->addWidget(m_splitter, 1);
    resize(820, 520);
}

FinderWindow::~FinderWindow()
{
    closeList();
}

void FinderWindow::setGridColumns(grid::DataGrid *grid, db::DataSet *dataSet, std::span<const Column> columns)
{
    QList<grid::GridColumn> list;
    for (const Column &c : columns) {
        grid::GridColumn g;
        g.fieldName = text(c.field);
        // Without a data set f is -1, so a column with no title is headed by its field name.
        const int f = dataSet ? dataSet->fieldIndex(g.fieldName) : -1;
        g.title = c.title ? text(c.title) : (f >= 0 ? dataSet->field(f).displayLabel : g.fieldName);
        g.kind = c.currency ? grid::ColumnKind::Money : grid::ColumnKind::Text;
        g.isCurrency = c.currency;
        g.footerType = c.footer;
        g.footerValue = text(c.footerFormat);
        g.width = c.width;
        g.visible = c.visible;
        list << g;
    }
    grid->setColumns(list);
    // The footer row shows only when at least one column has a footer.
    grid->setFooterVisible(std::any_of(list.begin(), list.end(),
                                       [](const grid::GridColumn &c) { return c.footerType != grid::FooterType::None; }));
}

FinderWindow::Conditions FinderWindow::searchConditions() const
{
    Conditions conditions;
    for (int i = 0; i < m_boxes.size(); ++i) {
        const QString typed = m_boxes[i]->text();
        // Empty boxes add nothing; the others append their values in box order, matching the order
        // of their "?" placeholders.
        if (typed.isEmpty())
            continue;
        const SearchBox &box = m_boxTable[i];
        // Both sides are upper-cased, the column through upper() and the typed text through
        // toUpper, so "abc" finds "ABC".
        const QString column = box.upperCase ? QStringLiteral("upper(%1)").arg(text(box.column)) : text(box.column);
        const QString value = box.upperCase ? typed.toUpper() : typed;
        // A beginning is searched with STARTING WITH, which needs no
        // wildcards and lets the server use the column's index.
        if (box.match == db::LikePattern::Match::StartsWith) {
            conditions.sql += QStringLiteral(" and %1 STARTING WITH CAST(? AS VARCHAR(%2))")
                                  .arg(column)
                                  .arg(db::LikePattern::MaxPatternLength);
            conditions.values << value;
        } else {
            conditions.sql += QStringLiteral(" and ") + db::LikePattern::condition(column);
            conditions.values << db::LikePattern::pattern(value, box.match);
        }
    }
    return conditions;
}

void FinderWindow::openList(const QString &sql, const QList<db::Value> &values)
{
    // One reset for the new list, so that the grid repaints once.
    try {
        viewFDB->requery([&] { SetSelectWithValues(*viewFDB, sql, values); });
    } catch (const db::DbError &) {
        // A failed open leaves no active transaction behind; the error is passed on to the caller.
        if (viewFDB->transaction().isActive())
            viewFDB->transaction().rollback();
        throw;
    }
}

void FinderWindow::closeList()
{
    // The list is closed before its transaction is rolled back.
    viewFDB->close();
    if (viewFDB->transaction().isActive())
        viewFDB->transaction().rollback();
}

void FinderWindow::chainEnter(const QList<QWidget *> &chain)
{
    for (int i = 0; i + 1 < chain.size(); ++i) {
        chain[i]->removeEventFilter(this);
        chain[i]->installEventFilter(this);
        // insert replaces an earlier target, so the last chain naming a control decides where
        // Enter leads from it; the last control of a chain gets no filter.
        m_enterNext.insert(chain[i], chain[i + 1]);
    }
}

void FinderWindow::clearEnterChains()
{
    for (auto it = m_enterNext.cbegin(); it != m_enterNext.cend(); ++it)
        it.key()->removeEventFilter(this);
    m_enterNext.clear();
}

QPushButton *FinderWindow::addButton(const QString &caption)
{
    auto *button = new QPushButton(caption, searchGroup);
    m_buttonLayout->addWidget(button);
    return button;
}

bool FinderWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A control with no target gives null, so Enter keeps its default handling there.
        QWidget *next = m_enterNext.value(qobject_cast<QWidget *>(watched));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && next) {
            next->setFocus();
            // Returning true consumes the key press, so the control itself never sees that Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
