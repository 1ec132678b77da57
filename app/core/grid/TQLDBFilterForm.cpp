/*
 * Collects a list of filter conditions in a dialog. The field box, the and/or buttons, the
 * comparison box and a stack of four value editors define one condition. selectField() refills the
 * comparisons and shows the editor for the field's type, and currentCondition() reads the controls
 * into a FilterCondition. The add, remove, new and double-click actions edit m_conditions, and
 * refreshList() rebuilds the visible list from it each time; conditions() is read after exec()
 * returns.
 */
#include "app/core/grid/TQLDBFilterForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "platform/ui/DialogService.h"

namespace {

// The values are page indexes of m_value, so they must follow the order in which the constructor
// adds the editors.
enum Editor { TextEditor, FlagEditor, DateEditor, LookupEditor };

Editor editorFor(const TQLDBFilterForm::FieldChoice &f)
{
    // A lookup field always gets the name box, whatever its own type.
    if (f.lookup)
        return LookupEditor;
    switch (f.type) {
    case db::FieldType::Boolean: return FlagEditor;
    case db::FieldType::Date:
    case db::FieldType::Timestamp: return DateEditor;
    default: return TextEditor;
    }
}

} // namespace

TQLDBFilterForm::TQLDBFilterForm(const QList<FieldChoice> &fields, QWidget *parent)
    : QDialog(parent), m_fields(fields), m_list(new QListWidget(this)), m_field(new QComboBox(this)),
      m_and(new QRadioButton(QStringLiteral("与(&N)"), this)), m_or(new QRadioButton(QStringLiteral("或(&R)"), this)),
      m_comparison(new QComboBox(this)), m_value(new QStackedWidget(this)), m_text(new QLineEdit),
      m_flag(new QComboBox), m_date(new QDateEdit), m_lookup(new QComboBox)
{
    setObjectName(QStringLiteral("QLDBFilterForm"));
    setWindowTitle(QStringLiteral("数据过滤"));
    m_and->setChecked(true);
    m_flag->addItems({QStringLiteral("是"), QStringLiteral("否")});
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setDate(QDate::currentDate());
    m_lookup->setEditable(true);
    // The editors are made without a parent; adding them to the stack makes the stack their
    // parent.
    for (QWidget *w : {static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_flag), static_cast<QWidget *>(m_date),
                       static_cast<QWidget *>(m_lookup)})
        m_value->addWidget(w);
    for (const FieldChoice &f : m_fields)
        m_field->addItem(f.title);

    auto *listGroup = new QGroupBox(QStringLiteral("按以下条件筛选(&T)"), this);
    auto *listLayout = new QGridLayout(listGroup);
    auto *remove = new QPushButton(QStringLiteral("删除(&D)"), listGroup);
    auto *renew = new QPushButton(QStringLiteral("新筛选条件(&W)"), listGroup);
    listLayout->addWidget(m_list, 0, 0, 3, 1);
    listLayout->addWidget(remove, 0, 1);
    listLayout->addWidget(renew, 1, 1);

    auto *define = new QGroupBox(QStringLiteral("定义查找条件"), this);
    auto *defineLayout = new QGridLayout(define);
    auto *add = new QPushButton(QStringLiteral("添加至列表(&A)"), define);
    defineLayout->addWidget(new QLabel(QStringLiteral("项目(&I):"), define), 0, 0);
    defineLayout->addWidget(m_field, 0, 1);
    defineLayout->addWidget(m_and, 0, 2);
    defineLayout->addWidget(m_or, 0, 3);
    defineLayout->addWidget(new QLabel(QStringLiteral("条件(&C):"), define), 1, 0);
    defineLayout->addWidget(m_comparison, 1, 1);
    defineLayout->addWidget(new QLabel(QStringLiteral("值(&V):"), define), 2, 0);
    defineLayout->addWidget(m_value, 2, 1, 1, 2);
    defineLayout->addWidget(add, 2, 3);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    auto *layout = new QGridLayout(this);
    layout->addWidget(listGroup, 0, 0);
    layout->addWidget(define, 1, 0);
    layout->addWidget(buttons, 2, 0);

    connect(m_field, &QComboBox::currentIndexChanged, this, &TQLDBFilterForm::selectField);
    connect(add, &QPushButton::clicked, this, &TQLDBFilterForm::addCondition);
    connect(remove, &QPushButton::clicked, this, &TQLDBFilterForm::removeCondition);
    connect(renew, &QPushButton::clicked, this, &TQLDBFilterForm::newConditions);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { editCondition(m_list->row(item)); });
    connect(buttons, &QDialogButtonBox::accepted, this, &TQLDBFilterForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TQLDBFilterForm::reject);
    // The field box got its first item before currentIndexChanged was connected, so the first
    // field is loaded here by hand.
    if (!m_fields.isEmpty())
        selectField(0);
}

void TQLDBFilterForm::selectField(int index)
{
    if (index < 0 || index >= m_fields.size())
        return;
    if (m_field->currentIndex() != index) {
        m_field->setCurrentIndex(index); // runs this again through the signal
        return;
    }
    const FieldChoice &f = m_fields.at(index);
    m_comparison->clear();
    // A lookup field is compared by its key, so the key's type picks the comparisons; each item
    // keeps its comparison code as its data.
    for (int c : FilterCondition::comparisonsFor(f.lookup ? f.keyType : f.type))
        m_comparison->addItem(FilterCondition::comparisonNames().at(c), c);
    // A type with no comparisons disables the box, and addCondition() then adds nothing.
    m_comparison->setEnabled(m_comparison->count() > 0);
    const bool text = f.type == db::FieldType::Char || f.type == db::FieldType::VarChar || f.type == db::FieldType::TextBlob;
    // Text fields start on Contains; a lookup field keeps the first comparison offered.
    if (text && !f.lookup)
        m_comparison->setCurrentIndex(m_comparison->findData(int(FilterCondition::Contains)));
    m_lookup->clear();
    m_lookup->addItems(f.values);
    m_value->setCurrentIndex(editorFor(f));
}

FilterCondition TQLDBFilterForm::currentCondition() const
{
    FilterCondition c;
    // Expects a current field; addCondition() checks that before calling.
    const FieldChoice &f = m_fields.at(m_field->currentIndex());
    c.connective = m_or->isChecked() ? FilterCondition::Or : FilterCondition::And;
    c.comparison = m_comparison->currentData().toInt();
    c.fieldName = f.fieldName;
    c.displayLabel = f.title;
    c.type = f.type;
    switch (editorFor(f)) {
    case TextEditor: c.value = m_text->text(); break;
    case FlagEditor: c.value = m_flag->currentText(); break;
    // Dates are stored as text in the same yyyy-MM-dd form that editCondition() parses back.
    case DateEditor: c.value = m_date->date().toString(QStringLiteral("yyyy-MM-dd")); break;
    case LookupEditor: {
        c.value = m_lookup->currentText();
        c.lookup = true;
        c.keyFieldName = f.keyFieldName;
        // For a lookup, the condition carries the key's type and the key of the chosen name; a
        // name typed into the editable box that is not in values gets an empty key.
        c.type = f.keyType;
        const int at = f.values.indexOf(c.value);
        c.keyValue = at >= 0 ? f.keys.value(at) : QString();
        break;
    }
    }
    return c;
}

void TQLDBFilterForm::addCondition()
{
    if (m_field->currentIndex() < 0 || m_comparison->count() == 0)
        return;
    m_conditions << currentCondition();
    refreshList();
    m_list->setCurrentRow(m_list->count() - 1);
}

void TQLDBFilterForm::removeCondition()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_conditions.size())
        return;
    m_conditions.removeAt(row);
    refreshList();
    // After a removal the last entry is selected; with none left the row is -1.
    m_list->setCurrentRow(m_list->count() - 1);
}

void TQLDBFilterForm::newConditions()
{
    m_conditions.clear();
    refreshList();
}

void TQLDBFilterForm::editCondition(int row)
{
    if (row < 0 || row >= m_conditions.size())
        return;
    const FilterCondition &c = m_conditions.at(row);
    (c.connective == FilterCondition::Or ? m_or : m_and)->setChecked(true);
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).fieldName.compare(c.fieldName, Qt::CaseInsensitive) == 0)
            selectField(i);
    // Runs after selectField(), so the comparison box already holds the codes for this field.
    m_comparison->setCurrentIndex(m_comparison->findData(c.comparison));
    // The value goes into all four editors; only the page that selectField() showed is read back.
    m_text->setText(c.value);
    m_flag->setCurrentText(c.value);
    m_date->setDate(QDate::fromString(c.value, QStringLiteral("yyyy-MM-dd")));
    m_lookup->setCurrentText(c.value);
}

void TQLDBFilterForm::setConditions(const QList<FilterCondition> &conditions)
{
    m_conditions = conditions;
    refreshList();
}

void TQLDBFilterForm::refreshList()
{
    m_list->clear();
    for (int i = 0; i < m_conditions.size(); ++i)
        m_list->addItem(m_conditions.at(i).listText(i == 0));
}

void TQLDBFilterForm::accept()
{
    // With nothing in the list but a field chosen, the operator is asked whether to add the
    // condition still in the controls; either answer then accepts the dialog.
    if (m_conditions.isEmpty() && m_field->currentIndex() >= 0
        && ui::dialogs().messageBox(this, windowTitle(), QStringLiteral("是否将定义的查询条件添加至列表？"),
                                    ui::DialogService::YesNo, ui::DialogService::Icon::Question)
               == ui::DialogService::Yes)
        addCondition();
    QDialog::accept();
}
