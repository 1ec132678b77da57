#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <optional>

#include "app/core/bases/CheckRights.h"

class Tfrm_Base0003;

// Holder kinds of BAS_RIGHT.RIGHTID. Only operator rows take effect; group
// rows are kept and edited but grant nothing by themselves.
enum class RightsHolder { Operator = 1, Group = 2 };

// The rights of one holder (an operator or a group) on every visible module:
// the module's name and the eleven flags as check boxes. Read-only until
// setEditable(true); save() writes the changed rows in one transaction.
// A filter shows only the modules under one node of the module tree.
class RightsGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Column 0 is the module's name; column 1 + flag is the flag.
    static constexpr int NameColumn = 0;

    explicit RightsGridModel(QObject *parent = nullptr);

    // Reads the holder's rows (throws DbError). The filter stays.
    void load(Tfrm_Base0003 &dm, RightsHolder kind, int holderId);
    void clear();
    // Writes the changed rows and commits. On a database error nothing is
    // written, the changes stay and the error (DbError) passes on.
    void save(Tfrm_Base0003 &dm);
    [[nodiscard]] bool isModified() const;

    void setEditable(bool editable) { m_editable = editable; }
    [[nodiscard]] bool isEditable() const { return m_editable; }

    // Shows only the modules whose parent is the node (nullopt: all).
    void setParentFilter(std::optional<int> parentId);

    // The shown row's module and rights.
    [[nodiscard]] int moduleId(int row) const;
    [[nodiscard]] QString moduleName(int row) const;
    [[nodiscard]] const ModuleRights &rights(int row) const;
    // The shown row of a module, -1 when it is not shown.
    [[nodiscard]] int rowOfModule(int moduleId) const;
    // The flag's title in the grid ("增加").
    [[nodiscard]] static QString flagTitle(ModuleRights::Flag flag);
    // Sets all eleven flags of a shown row, or of every shown row.
    void setAllFlags(int row, bool granted);
    void setAllFlagsShown(bool granted);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    struct Row
    {
        int moduleId = 0;
        int parentId = 0;
        QString name;
        ModuleRights rights;
        bool modified = false;
    };
    void refilter();
    void setRights(int row, const ModuleRights &rights);

    RightsHolder m_kind = RightsHolder::Operator;
    int m_holderId = 0;
    QList<Row> m_rows;
    QList<int> m_shown; // indexes into m_rows
    std::optional<int> m_parentFilter;
    bool m_editable = false;
};
