/*
 * Lists the given template names in a one-column, read-only table where only one row can be
 * selected, with accept and reject buttons. The caller reads chosenName() after the dialog closes.
 * A double-click on a row accepts the dialog just as the first button does.
 */
#include "app/core/printing/Tfrm_RepotCustAdditon.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

Tfrm_RepotCustAdditon::Tfrm_RepotCustAdditon(const QStringList &names, QWidget *parent)
    : QDialog(parent), m_list(new QTableWidget(int(names.size()), 1, this))
{
    setObjectName(QStringLiteral("frm_RepotCustAdditon"));
    setWindowTitle(QStringLiteral("新增模板选择"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("模板")});
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < names.size(); ++i)
        m_list->setItem(i, 0, new QTableWidgetItem(names[i]));
    // The first row is preselected, so accepting at once yields the first name. With no names
    // nothing is selected, and chosenName() then returns an empty string.
    if (!names.isEmpty())
        m_list->selectRow(0);
    auto *ok = new QPushButton(QStringLiteral("确定&S"));
    auto *cancel = new QPushButton(QStringLiteral("取消&C"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(320, 360);
}

QString Tfrm_RepotCustAdditon::chosenName() const
{
    // currentRow() is -1 when no row is current, so item() is only asked for an existing row.
    const QTableWidgetItem *item = m_list->currentRow() >= 0 ? m_list->item(m_list->currentRow(), 0) : nullptr;
    return item ? item->text() : QString();
}
