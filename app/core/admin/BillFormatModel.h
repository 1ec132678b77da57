#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class Tfrm_Base0003;

// The numbering of the open bill types (BAS_BILLTYPE rows whose CLOSED is
// NULL or 0, by ID) as the options window edits it. Changing the prefix, the
// mode or the first number recomputes the example; save() writes the changed
// rows in one transaction.
class BillFormatModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, Head, Separator, Mode, Code, Demo, ColumnCount };
    using Clock = std::function<QDateTime()>;

    explicit BillFormatModel(QObject *parent = nullptr);

    // The time the examples are made for (the current time by default).
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Reads the rows; throws DbError.
    void load(Tfrm_Base0003 &dm);
    // Writes the changed rows and commits; on a database error nothing is
    // written, the rows stay changed and the error (DbError) passes on.
    void save(Tfrm_Base0003 &dm);
    // Drops the changes.
    void revert() override;
    [[nodiscard]] bool isModified() const;

    // The row of a bill type, -1 when it is not listed.
    [[nodiscard]] int rowOfType(int billType) const;
    // The pick list of a column (empty for free text).
    [[nodiscard]] static QStringList pickList(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    struct Row
    {
        int id = 0;
        QString values[ColumnCount];
        bool modified = false;
    };
    QList<Row> m_rows;
    QList<Row> m_saved;
    Clock m_clock;
};
