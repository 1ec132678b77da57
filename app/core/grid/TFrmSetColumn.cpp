/*
 * Lets the operator pick which of a grid's columns show and retitle them. setGrid() fills three
 * parallel string lists and one checkable list row per column, in the grid's order, so list row k
 * and entry k of each list describe the same column. A typed title changes Captions only. apply()
 * copies the ticks into the grid's columns and, while a row is selected, the captions as well,
 * then sets the columns back and saves the layout when 自动存盘 is ticked.
 */
#include "app/core/grid/TFrmSetColumn.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/core/grid/GridLayout.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/grid/DataGrid.h"

TARVO_REGISTER_WINDOW(TFrmSetColumn)

TFrmSetColumn::TFrmSetColumn(QWidget *owner, int)
    : QWidget(owner, Qt::Window), m_list(new QListWidget(this)), m_title(new QLineEdit(this)),
      m_autoSave(new QCheckBox(QStringLiteral("自动存盘"), this)), m_ok(new QPushButton(QStringLiteral("确认"), this)),
      m_apply(new QPushButton(QStringLiteral("应用"), this)), m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("FrmSetColumn"));
    setWindowTitle(QStringLiteral("设置表格列属性"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(360, 420);
    m_autoSave->setToolTip(QStringLiteral("自动保存格式至注册表中"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("列标题:"), this), 1, 0);
    layout->addWidget(m_title, 1, 1);
    layout->addWidget(m_autoSave, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    // OK and apply start disabled and are enabled by a tick change or any change of the title
    // text.
    setChanged(false);

    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_title->setText(item->text());
        // Clearing the flag after setText means only text the operator types afterwards counts as
        // an edit of this row's title.
        m_titleTyped = false;
    });
    connect(m_list, &QListWidget::itemChanged, this, [this] { setChanged(true); });
    connect(m_title, &QLineEdit::textChanged, this, [this] { setChanged(true); });
    // textEdited fires for typing but not for setText, which is how titleEdited() tells the two
    // apart.
    connect(m_title, &QLineEdit::textEdited, this, [this] { m_titleTyped = true; });
    connect(m_title, &QLineEdit::editingFinished, this, &TFrmSetColumn::titleEdited);
    connect(m_apply, &QPushButton::clicked, this, &TFrmSetColumn::apply);
    connect(m_ok, &QPushButton::clicked, this, &TFrmSetColumn::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmSetColumn::setGrid(grid::DataGrid *grid, const QString &callerCaption)
{
    m_grid = grid;
    m_callerCaption = callerCaption;
    FieldNames.clear();
    Captions.clear();
    UpperFields.clear();
    // Blocked so that filling the checkable items emits no itemChanged and does not enable the
    // buttons.
    const QSignalBlocker block(m_list);
    m_list->clear();
    if (grid) {
        for (const grid::GridColumn &c : grid->columns()) {
            FieldNames << c.fieldName;
            Captions << c.shownTitle();
            UpperFields << c.fieldName.toUpper();
            // The row shows the title trimmed, while Captions keeps it exactly as the grid gives
            // it.
            auto *item = new QListWidgetItem(c.shownTitle().trimmed(), m_list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
        }
    }
    setChanged(false);
}

void TFrmSetColumn::setChanged(bool changed)
{
    m_ok->setEnabled(changed);
    m_apply->setEnabled(changed);
}

void TFrmSetColumn::titleEdited()
{
    // Focus leaving the box with nothing typed since the last load stores nothing.
    if (!m_titleTyped)
        return;
    m_titleTyped = false;
    const int row = m_list->currentRow();
    if (row < 0 || row >= UpperFields.size())
        return;
    // Finds the first field name equal to this row's, ignoring case; when all names are distinct
    // this is the row itself.
    const int at = int(FieldNames.indexOf(QRegularExpression(QRegularExpression::escape(UpperFields.at(row)),
                                                         QRegularExpression::CaseInsensitiveOption)));
    if (at < 0)
        return;
    Captions[at] = m_title->text();
    const QSignalBlocker block(m_list);
    m_list->item(row)->setText(m_title->text());
}

void TFrmSetColumn::apply()
{
    // m_grid is a guarded pointer and is null once the grid is destroyed, so nothing is applied
    // then.
    if (!m_grid)
        return;
    // Edits a copy of the columns and hands the whole list back in one setColumns() call at the
    // end.
    QList<grid::GridColumn> columns = m_grid->columns();
    // Titles are copied only while some list row is selected; otherwise only visibility changes.
    const bool selected = m_list->currentRow() >= 0;
    for (int k = 0; k < m_list->count() && k < UpperFields.size(); ++k) {
        const QString &field = UpperFields.at(k);
        const bool ticked = m_list->item(k)->checkState() == Qt::Checked;
        int at = -1;
        for (int c = 0; c < columns.size() && at < 0; ++c)
            if (columns.at(c).fieldName.compare(field, Qt::CaseInsensitive) == 0)
                at = c;
        if (at >= 0) {
            columns[at].visible = ticked;
            if (selected) {
                const int i = int(FieldNames.indexOf(QRegularExpression(QRegularExpression::escape(field),
                                                                    QRegularExpression::CaseInsensitiveOption)));
                if (i >= 0)
                    columns[at].title = Captions.at(i);
            }
        } else if (ticked) {
            // A ticked field the grid no longer has is appended with its field name as the title,
            // centred; an unticked one is left out.
            grid::GridColumn c;
            c.fieldName = field;
            c.title = field;
            c.titleAlignment = Qt::AlignCenter;
            columns << c;
        }
    }
    m_grid->setColumns(columns);
    if (m_autoSave->isChecked())
        SaveGridLayout(*m_grid);
    // Only apply is disabled; OK stays enabled, and confirm() then skips the apply step.
    m_apply->setEnabled(false);
}

void TFrmSetColumn::confirm()
{
    // Applies only when there are unapplied changes, since apply() disables its button after
    // running.
    if (m_apply->isEnabled())
        apply();
    // With 自动存盘 ticked the layout is stored at closing even when 应用 already applied the changes.
    if (m_autoSave->isChecked() && m_grid)
        SaveGridLayout(*m_grid);
    close();
}
