#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include "platform/db/DataSet.h"

class QWidget;

namespace db {
class DbError;
}

namespace ui {
class LookupComboBox;
}

namespace grid {

// Data-aware edits: binds ordinary controls to fields of a data set (the
// "data source" of a dialog), which can be swapped for another. A control
// shows its field's value for the current row and follows row moves, edits
// and cancels; typing into it starts editing a browsed row and writes the
// value into the edit buffer. Read-only while the data set is closed or the
// field is read-only.
//
// Controls: QLineEdit (text), QPlainTextEdit and QTextEdit (plain text),
// QCheckBox (flags 1/0; NULL unchecked), QDateEdit and QDateTimeEdit,
// QComboBox (its text, or with item data the data), QSpinBox, a group of
// QRadioButtons with values (bindRadio), and ui::LookupComboBox (the key of
// the chosen row; its "置空" sets NULL while editing).
class DataBinder : public QObject
{
    Q_OBJECT
public:
    explicit DataBinder(QObject *parent = nullptr);
    ~DataBinder() override;

    void setDataSet(db::DataSet *dataSet);
    [[nodiscard]] db::DataSet *dataSet() const { return m_dataSet; }

    void bind(QWidget *control, const QString &fieldName);
    // Radio buttons each standing for a stored value ("女"/"男", 0/1/2).
    void bindRadio(const QList<QWidget *> &buttons, const QList<QVariant> &values, const QString &fieldName);
    // The control bound to a field (the first), nullptr when none.
    [[nodiscard]] QWidget *control(const QString &fieldName) const;

    // Shows the current row's values again.
    void refresh();

Q_SIGNALS:
    // A value typed that the field refuses as beyond what it holds (the
    // control shows the field again); the window tells the operator.
    void databaseError(const db::DbError &error);

private:
    struct Binding;
    void connectDataSet();
    // Shows the field's value in the binding's controls and, unless told
    // not to, enables them as the field allows.
    void show(Binding &b, bool enable = true);
    void write(const Binding &b, const QVariant &value);
    [[nodiscard]] bool isEditing() const;

    QPointer<db::DataSet> m_dataSet;
    QList<Binding *> m_bindings;
    QList<QMetaObject::Connection> m_connections;
    bool m_showing = false;
};

} // namespace grid
