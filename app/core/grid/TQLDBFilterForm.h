#pragma once

#include <QDialog>
#include <QList>

#include "app/core/grid/FilterCondition.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// "数据过滤": the conditions of the condition filter, one line each, and the
// controls that define the next one: the field ("项目", the grid's visible
// columns by title), "与"/"或", the comparison the field's type allows, and
// the value in the editor of its type (text, "是"/"否", date, or the values
// a lookup column shows).
class TQLDBFilterForm : public QDialog
{
    Q_OBJECT
public:
    // A field the form offers.
    struct FieldChoice
    {
        QString fieldName;
        QString title;
        db::FieldType type = db::FieldType::VarChar;
        // A lookup field: the names its lookup data set offers, the key of
        // each, and the data set's own field that holds the key.
        bool lookup = false;
        QStringList values;
        QStringList keys;
        QString keyFieldName;
        db::FieldType keyType = db::FieldType::Integer;
    };

    TQLDBFilterForm(const QList<FieldChoice> &fields, QWidget *parent = nullptr);

    void setConditions(const QList<FilterCondition> &conditions);
    [[nodiscard]] const QList<FilterCondition> &conditions() const { return m_conditions; }

    [[nodiscard]] QComboBox *fieldBox() const { return m_field; }
    [[nodiscard]] QComboBox *comparisonBox() const { return m_comparison; }
    [[nodiscard]] QRadioButton *orButton() const { return m_or; }
    [[nodiscard]] QLineEdit *textValue() const { return m_text; }
    [[nodiscard]] QComboBox *flagValue() const { return m_flag; }
    [[nodiscard]] QDateEdit *dateValue() const { return m_date; }
    [[nodiscard]] QComboBox *lookupValue() const { return m_lookup; }
    [[nodiscard]] QListWidget *conditionList() const { return m_list; }

    void selectField(int index);
    void addCondition();
    void removeCondition();
    void newConditions();
    // Loads the entry into the controls (a double click does it).
    void editCondition(int row);

    void accept() override;

private:
    void refreshList();
    [[nodiscard]] FilterCondition currentCondition() const;

    QList<FieldChoice> m_fields;
    QList<FilterCondition> m_conditions;
    QListWidget *m_list;
    QComboBox *m_field;
    QRadioButton *m_and;
    QRadioButton *m_or;
    QComboBox *m_comparison;
    QStackedWidget *m_value;
    QLineEdit *m_text;
    QComboBox *m_flag;
    QDateEdit *m_date;
    QComboBox *m_lookup;
};
