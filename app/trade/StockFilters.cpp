/*
 * Wraps a list window's grid with a goods-type tree on the left and a bar above it holding a
 * warehouse choice and the given text boxes. Enter in any of those boxes runs the given command.
 * load() must run before the choices mean anything: it fills the tree and the warehouses, and on
 * its first call it starts following saved warehouse rows. depot() and goodsType() read the
 * choices back, with sentinel values for "all" and "none". StockCondition gathers " and ..."
 * clauses, renaming each "?" to a numbered named parameter and keeping its value.
 */
#include "app/trade/StockFilters.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/SavedRows.h"
#include "app/core/bases/Tfrm_Baseabc.h"
#include "app/core/bases/TreeTable.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Statement.h"
#include "platform/grid/DataGrid.h"

StockFilters::StockFilters(Tfrm_Baseabc &list, const QList<std::pair<QString, QString>> &textBoxes,
                           std::function<void()> onEnter)
    : QObject(&list), m_onEnter(std::move(onEnter))
{
    TV_MType = new QTreeWidget;
    TV_MType->setObjectName(QStringLiteral("TV_MType"));
    TV_MType->setHeaderHidden(true);
    dcbDepot = new QComboBox;
    dcbDepot->setObjectName(QStringLiteral("dcbDepot"));
    dcbDepot->setMinimumWidth(120);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("仓库选择")));
    bar->addWidget(dcbDepot);
    // Each pair is a caption and an object name, in bar order; the first box is the one
    // upper-cased below.
    for (const auto &[caption, name] : textBoxes) {
        auto *edit = new QLineEdit;
        edit->setObjectName(name);
        bar->addWidget(new QLabel(caption));
        bar->addWidget(edit);
        edits << edit;
    }
    bar->addStretch();
    // The code box takes upper case.
    QLineEdit *code = edits.value(0);
    if (code)
        connect(code, &QLineEdit::textEdited, code, [code](const QString &typed) {
            const int at = code->cursorPosition();
            code->setText(typed.toUpper());
            code->setCursorPosition(at);
        });

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(bar);
    auto *splitter = new QSplitter(Qt::Horizontal);
    // The splitter takes the grid's place in the list's layout; the item replaceWidget returns is
    // deleted, and the grid moves into the right-hand column under the bar.
    delete list.layout()->replaceWidget(list.DBGridEh1, splitter);
    rightLayout->addWidget(list.DBGridEh1, 1);
    splitter->addWidget(TV_MType);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 800});
    // Seen before the general Enter rule, which watches the application too.
    qApp->installEventFilter(this);
}

namespace {

const QString kDepots = QStringLiteral("select STOREID, NAME from BAS_DEPOT");

} // namespace

void StockFilters::load()
{
    LoadWareTypeTree(TV_MType);
    loadDepots();
    dcbDepot->setCurrentIndex(0);
    // A warehouse saved meanwhile (one added from a dialog's lookup) is
    // offered at once, the chosen one staying chosen.
    if (!m_followsDepots) {
        // The flag keeps repeated load() calls from registering the follower more than once.
        m_followsDepots = true;
        SavedRows::followTable(this, kDepots, [this] {
            const QVariant chosen = dcbDepot->currentData();
            // Signals are blocked so that refilling the combo does not report a change of choice.
            const QSignalBlocker quiet(dcbDepot);
            loadDepots();
            // If the chosen warehouse is gone, findData gives -1 and qMax falls back to index 0,
            // all warehouses.
            dcbDepot->setCurrentIndex(qMax(0, dcbDepot->findData(chosen)));
        });
    }
}

void StockFilters::loadDepots()
{
    dcbDepot->clear();
    // Index 0 always holds the all-warehouses entry, which depot() relies on.
    dcbDepot->addItem(QStringLiteral("所有仓库"), AllDepots);
    Tfrm_Base0003::ReadRows(appContext().dataModule()->trSpeedRead(), kDepots, {},
                            [&](db::Statement &row) { dcbDepot->addItem(row.value(1).toString(), row.value(0).toInt()); });
}

int StockFilters::depot() const
{
    // Both index 0 and no selection (-1) give AllDepots.
    return dcbDepot->currentIndex() <= 0 ? AllDepots : dcbDepot->currentData().toInt();
}

int StockFilters::goodsType() const
{
    const QTreeWidgetItem *node = TV_MType->currentItem();
    // -1 means there is no usable node: the tree is empty, nothing is current, or the node's
    // caption is blank.
    if (TV_MType->topLevelItemCount() == 0 || !node || node->text(0).isEmpty())
        return -1;
    // A top-level node gives 0; a child node gives the id stored in its user data.
    return node->parent() ? node->data(0, Qt::UserRole).toInt() : 0;
}

bool StockFilters::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && edits.contains(qobject_cast<QLineEdit *>(watched))) {
            // Enter in one of the boxes is consumed here and goes no further.
            CommandBoundary::run(m_onEnter);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString StockCondition::bind(QString clause, const QList<db::Value> &values)
{
    for (const db::Value &v : values) {
        // Names are numbered by the count of values already held, so later clauses never reuse a
        // name: after two values, the next "?" becomes ":F2".
        const QString name = QStringLiteral("F%1").arg(m_values.size());
        // Each value takes the leftmost "?" still left in the clause, so values must be given in
        // placeholder order.
        clause.replace(clause.indexOf(u'?'), 1, u':' + name);
        m_values.append({name, v});
    }
    return clause;
}

void StockCondition::add(const QString &clause, const db::Value &value)
{
    m_sql += bind(clause, {value});
}

void StockCondition::startsWith(QStringView column, const QString &typed)
{
    // An empty box adds no condition.
    if (!typed.isEmpty())
        add(QStringLiteral(" and ") + db::LikePattern::startingWith(column), typed);
}

void StockCondition::goodsTypeTree(QStringView column, int type)
{
    const TreeTable::Condition c = TreeTable::goodsTypes().subtree(column, type);
    // The subtree clause's own placeholders are renamed in the same way, so its values join the
    // same numbered list.
    m_sql += QStringLiteral(" and ") + bind(c.sql, c.values);
}
