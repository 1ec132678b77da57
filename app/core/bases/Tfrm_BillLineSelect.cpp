#include "app/core/bases/Tfrm_BillLineSelect.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/bases/BillLines.h"
#include "app/core/bases/PositionalSelect.h"
#include "app/core/datamodule/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridProxyModel.h"

using bill::text;

Tfrm_BillLineSelect::Tfrm_BillLineSelect(QWidget *parent, const bill::SourceLines &source,
                                         const QList<db::Value> &params)
    : QDialog(parent)
{
    setWindowTitle(text(source.caption));
    resize(760, 420);
    m_lines = new db::DataSet(appContext().dataModule()->dbDemo(), this);
    m_lines->useOwnTransaction(db::TransactionOptions::read());
    SetSelectWithValues(*m_lines, text(source.select), params);
    m_lines->open();
    m_lines->fetchAll();
    m_lines->transaction().commit();

    DBGridEh1 = new grid::DataGrid(this);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setMultiSelect(true);
    QList<grid::GridColumn> columns;
    for (const bill::ListColumn &c : source.columns)
        columns << BillLines::gridColumn(c);
    DBGridEh1->setColumns(columns);
    DBGridEh1->setSourceModel(new db::DataSetModel(m_lines, this));

    btnAll = new QPushButton(QStringLiteral("全选"), this);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    connect(btnAll, &QPushButton::clicked, DBGridEh1, &QAbstractItemView::selectAll);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAll);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);
}

Tfrm_BillLineSelect::~Tfrm_BillLineSelect() = default;

QList<int> Tfrm_BillLineSelect::chosenRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : DBGridEh1->selectionModel()->selectedRows())
        rows << DBGridEh1->proxy()->mapToSource(i).row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
