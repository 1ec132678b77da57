#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemModel;

namespace db {
class DataSet;
}

// The editor of a lookup cell of a bill's lines: a lookup box over a list
// (made on first use, so a window that never edits a line reads no list)
// whose first column is the key and second the text shown. Choosing a row
// hands its key to the window, which writes the line's key field; the
// cell's own text then follows from the line's rules.
class LookupCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using ListFactory = std::function<db::DataSet *()>;

    LookupCellDelegate(QObject *parent, ListFactory list);

    void setOnChosen(std::function<void(const QVariant &key)> chosen) { m_chosen = std::move(chosen); }
    // The box's "查找" button runs this in place of its search line.
    void setOnFind(std::function<void()> find) { m_find = std::move(find); }
    // The box's "新增" and "置空" buttons run these (none: they do nothing).
    void setOnAdd(std::function<void()> add) { m_add = std::move(add); }
    void setOnClear(std::function<void()> clear) { m_clear = std::move(clear); }
    // The list, made when first asked for.
    [[nodiscard]] db::DataSet *list() const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    ListFactory m_factory;
    mutable db::DataSet *m_list = nullptr;
    mutable QAbstractItemModel *m_model = nullptr;
    std::function<void(const QVariant &)> m_chosen;
    std::function<void()> m_find;
    std::function<void()> m_add;
    std::function<void()> m_clear;
};
