/*
 * Builds the lookup list and its model on the first call to list(). Each editor is a
 * LookupComboBox over that model, and its find, add and clear buttons run the delegate's
 * callbacks. Choosing a row commits the editor and moves on to the next cell. setModelData never
 * writes the model; it passes the chosen key to m_chosen.
 */
#include "app/core/bases/LookupCellDelegate.h"

#include <QPushButton>

#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/grid/DelegateRegistry.h"
#include "platform/ui/LookupComboBox.h"

LookupCellDelegate::LookupCellDelegate(QObject *parent, ListFactory list)
    : QStyledItemDelegate(parent), m_factory(std::move(list))
{
}

db::DataSet *LookupCellDelegate::list() const
{
    if (!m_list) {
        m_list = m_factory();
        // Made once and parented to the delegate, so every editor shares one model that lives as
        // long as the delegate.
        m_model = new db::DataSetModel(m_list, const_cast<LookupCellDelegate *>(this));
    }
    return m_list;
}

QWidget *LookupCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    (void)list();
    auto *box = new ui::LookupComboBox(parent);
    // Column 0 is the key and column 1 the text shown.
    box->setList(m_model, 0, 1);
    QList<int> shown;
    // Every column except the key is listed, starting at 1.
    for (int c = 1; c < m_model->columnCount(); ++c)
        shown << c;
    box->setListColumns(shown);
    if (m_find) {
        // The box's own find handling is dropped only when a find callback is set.
        disconnect(box->findButton(), &QPushButton::clicked, box, nullptr);
        connect(box->findButton(), &QPushButton::clicked, this, [this, box] {
            box->hidePopup();
            m_find();
        });
    }
    for (const auto &[signal, work] : {std::pair{&ui::LookupComboBox::addRequested, &m_add},
                                       std::pair{&ui::LookupComboBox::clearRequested, &m_clear}}) {
        // The callback is checked when the editor is made, so one set later reaches only editors
        // made after it.
        if (!*work)
            continue;
        connect(box, signal, this, [box, work] {
            box->hidePopup();
            (*work)();
        });
    }
    connect(box, &ui::LookupComboBox::keyChosen, this, [this, box] {
        auto *self = const_cast<LookupCellDelegate *>(this);
        // commitData leads to setModelData, which hands the key on; the editor then closes toward
        // the next item.
        Q_EMIT self->commitData(box);
        Q_EMIT self->closeEditor(box, QAbstractItemDelegate::EditNextItem);
    });
    return box;
}

void LookupCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<ui::LookupComboBox *>(editor);
    // The cell holds the goods' code or name, not the list's key: the box
    // opens on the text as shown, and only a row chosen writes back.
    box->showText(index.data(Qt::DisplayRole).toString());
    grid::DelegateRegistry::rememberOpening(box);
}

void LookupCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const
{
    const QVariant key = static_cast<ui::LookupComboBox *>(editor)->key();
    // When nothing was chosen (an invalid or null key), no callback runs and the line is left
    // unchanged.
    if (key.isValid() && !key.isNull() && m_chosen)
        m_chosen(key);
}
