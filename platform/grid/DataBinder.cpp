#include "platform/grid/DataBinder.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/LengthLimit.h"
#include "platform/ui/LookupComboBox.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTextEdit>

namespace grid {

struct DataBinder::Binding
{
    QString field;
    QList<QPointer<QWidget>> controls; // one, or the radio buttons
    QList<QVariant> values;            // of the radio buttons
};

namespace {

// A line's text for a value: numbers as exact decimals without trailing
// zeros ("10", not "10.000000").
QString lineText(const db::Value &value)
{
    if (value.isNull())
        return {};
    if (value.type() == db::Value::Type::Decimal)
        return value.toDecimal().normalized().toString();
    return value.toString();
}

// The start of a number typed into a line, before its first digit.
bool isNumberStart(const QString &text)
{
    static const QRegularExpression start(QStringLiteral("^[-+]?\\.?$"));
    return !text.isEmpty() && start.match(text).hasMatch();
}

// Whether a line already shows the value: the same text, or for a number
// any text that reads as it ("2." or "2.50" while 2.5 is being typed).
bool shows(const QString &text, const db::Value &value)
{
    if (value.isNull())
        return text.isEmpty() || isNumberStart(text);
    if (value.type() == db::Value::Type::Decimal || value.type() == db::Value::Type::Int) {
        const std::optional<db::Decimal> typed = db::Decimal::parse(text);
        return typed && *typed == value.toDecimal();
    }
    return text == value.toString();
}

// Characters a text field holds; 0 for other fields or none known. A line
// or text box bound to a text column takes no more than that.
int textLength(const db::DataSet *ds, const QString &fieldName)
{
    if (!ds || ds->state() == db::DataSet::State::Inactive)
        return 0;
    const int i = ds->fieldIndex(fieldName);
    if (i < 0)
        return 0;
    const db::Field &f = ds->field(i);
    return f.type == db::FieldType::VarChar || f.type == db::FieldType::Char ? f.length : 0;
}

} // namespace

DataBinder::DataBinder(QObject *parent) : QObject(parent) {}

DataBinder::~DataBinder() { qDeleteAll(m_bindings); }

bool DataBinder::isEditing() const
{
    return m_dataSet && m_dataSet->isEditing();
}

void DataBinder::setDataSet(db::DataSet *dataSet)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    connectDataSet();
    refresh();
}

void DataBinder::connectDataSet()
{
    if (!m_dataSet)
        return;
    m_connections << connect(m_dataSet, &db::DataSet::currentRowChanged, this, &DataBinder::refresh);
    m_connections << connect(m_dataSet, &db::DataSet::stateChanged, this, &DataBinder::refresh);
    m_connections << connect(m_dataSet, &db::DataSet::resetDone, this, &DataBinder::refresh);
    m_connections << connect(m_dataSet, &db::DataSet::valueChanged, this, [this](int row, int) {
        if (!m_showing && m_dataSet && row == m_dataSet->recNo())
            refresh();
    });
    m_connections << connect(m_dataSet, &db::DataSet::rowChanged, this, [this](int row) {
        if (!m_showing && m_dataSet && row == m_dataSet->recNo())
            refresh();
    });
}

void DataBinder::bind(QWidget *control, const QString &fieldName)
{
    auto *b = new Binding{fieldName, {control}, {}};
    m_bindings << b;
    auto changed = [this, b](const QVariant &v) {
        if (!m_showing)
            write(*b, v);
    };
    if (auto *e = qobject_cast<QLineEdit *>(control))
        connect(e, &QLineEdit::textEdited, this, [changed](const QString &t) { changed(t); });
    else if (auto *e = qobject_cast<QPlainTextEdit *>(control))
        connect(e, &QPlainTextEdit::textChanged, this, [this, b, changed, e] {
            // No more text than the column holds: the rest is cut as typed
            // or pasted, and the box says so, never refused by the server on
            // saving.
            const int max = textLength(m_dataSet, b->field);
            if (!m_showing && max > 0 && e->document()->characterCount() - 1 > max) {
                QTextCursor cut(e->document());
                cut.setPosition(max);
                cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                cut.removeSelectedText();
                ui::tellLengthLimit(e, max);
                return;
            }
            changed(e->toPlainText());
        });
    else if (auto *e = qobject_cast<QTextEdit *>(control))
        connect(e, &QTextEdit::textChanged, this, [changed, e] { changed(e->toPlainText()); });
    else if (auto *e = qobject_cast<QCheckBox *>(control))
        connect(e, &QCheckBox::clicked, this, [changed](bool on) { changed(on ? 1 : 0); });
    else if (auto *e = qobject_cast<ui::DateBox *>(control))
        connect(e, &ui::DateBox::valueChanged, this, [changed](QDate d) { changed(d.isValid() ? QVariant(d) : QVariant()); });
    else if (auto *e = qobject_cast<QDateEdit *>(control))
        connect(e, &QDateEdit::dateChanged, this, [changed](QDate d) { changed(d); });
    else if (auto *e = qobject_cast<QDateTimeEdit *>(control))
        connect(e, &QDateTimeEdit::dateTimeChanged, this, [changed](const QDateTime &d) { changed(d); });
    else if (auto *e = qobject_cast<ui::LookupComboBox *>(control)) {
        connect(e, &ui::LookupComboBox::keyChosen, this, [changed](const QVariant &k) { changed(k); });
        connect(e, &ui::LookupComboBox::clearRequested, this, [this, b, e] {
            // Emptied only while the record is being edited (ClearLookup).
            if (!isEditing())
                return;
            write(*b, QVariant());
            e->setKey(QVariant());
            e->hidePopup();
        });
    } else if (auto *e = qobject_cast<QComboBox *>(control))
        connect(e, &QComboBox::currentIndexChanged, this, [changed, e](int i) {
            changed(i >= 0 && e->itemData(i).isValid() ? e->itemData(i) : QVariant(e->itemText(i)));
        });
    else if (auto *e = qobject_cast<QSpinBox *>(control))
        connect(e, &QSpinBox::valueChanged, this, [changed](int v) { changed(v); });
    show(*b);
}

void DataBinder::bindRadio(const QList<QWidget *> &buttons, const QList<QVariant> &values, const QString &fieldName)
{
    auto *b = new Binding{fieldName, {}, values};
    for (QWidget *w : buttons)
        b->controls << w;
    m_bindings << b;
    for (int i = 0; i < buttons.size(); ++i) {
        if (auto *button = qobject_cast<QAbstractButton *>(buttons.at(i)))
            connect(button, &QAbstractButton::clicked, this, [this, b, i] {
                if (!m_showing)
                    write(*b, b->values.value(i));
            });
    }
    show(*b);
}

QWidget *DataBinder::control(const QString &fieldName) const
{
    for (const Binding *b : m_bindings)
        if (b->field.compare(fieldName, Qt::CaseInsensitive) == 0 && !b->controls.isEmpty())
            return b->controls.first();
    return nullptr;
}

void DataBinder::refresh()
{
    for (Binding *b : std::as_const(m_bindings))
        show(*b);
}

void DataBinder::show(Binding &b, bool enable)
{
    m_showing = true;
    QVariant v;
    db::Value raw;
    bool usable = false;
    if (m_dataSet && m_dataSet->state() != db::DataSet::State::Inactive && m_dataSet->fieldIndex(b.field) >= 0
        && (!m_dataSet->isEmpty() || isEditing())) {
        raw = m_dataSet->value(b.field);
        v = raw.toVariant();
        usable = !m_dataSet->field(m_dataSet->fieldIndex(b.field)).readOnly;
    }
    for (const QPointer<QWidget> &p : std::as_const(b.controls)) {
        QWidget *control = p;
        if (!control)
            continue;
        if (enable)
            control->setEnabled(usable || control->property("alwaysEnabled").toBool());
        if (auto *e = qobject_cast<QLineEdit *>(control)) {
            // A line takes no more characters than its column holds (or a
            // smaller limit of its own), and says so when text is cut there.
            if (const int max = textLength(m_dataSet, b.field); max > 0)
                ui::setLengthLimit(e, qMin(e->maxLength(), max));
            if (!shows(e->text(), raw))
                e->setText(lineText(raw));
        } else if (auto *e = qobject_cast<QPlainTextEdit *>(control)) {
            if (e->toPlainText() != v.toString())
                e->setPlainText(v.toString());
        } else if (auto *e = qobject_cast<QTextEdit *>(control)) {
            if (e->toPlainText() != v.toString())
                e->setPlainText(v.toString());
        } else if (auto *e = qobject_cast<QCheckBox *>(control)) {
            e->setChecked(!v.isNull() && v.toInt() != 0);
        } else if (auto *e = qobject_cast<ui::DateBox *>(control)) {
            // Left alone while it shows the value: a date being typed keeps
            // its cursor.
            if (e->value() != v.toDate())
                e->setValue(v.toDate());
        } else if (auto *e = qobject_cast<QDateEdit *>(control)) {
            e->setDate(v.toDate().isValid() ? v.toDate() : e->minimumDate());
        } else if (auto *e = qobject_cast<QDateTimeEdit *>(control)) {
            e->setDateTime(v.toDateTime().isValid() ? v.toDateTime() : e->minimumDateTime());
        } else if (auto *e = qobject_cast<ui::LookupComboBox *>(control)) {
            e->setKey(v);
        } else if (auto *e = qobject_cast<QComboBox *>(control)) {
            int i = v.isNull() ? -1 : e->findData(v);
            if (i < 0 && !v.isNull())
                i = e->findText(v.toString());
            if (i < 0 && e->isEditable())
                e->setEditText(v.toString());
            else
                e->setCurrentIndex(i);
        } else if (auto *e = qobject_cast<QSpinBox *>(control)) {
            e->setValue(v.toInt());
        } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            const int i = int(b.controls.indexOf(p));
            const bool on = !v.isNull() && i < b.values.size() && b.values.at(i).toString() == v.toString();
            // An exclusive group (or auto-exclusive buttons) would keep one
            // button ticked: the group shows none when the field holds none.
            QButtonGroup *group = button->group();
            const bool groupExclusive = group && group->exclusive();
            if (groupExclusive)
                group->setExclusive(false);
            const bool exclusive = button->autoExclusive();
            button->setAutoExclusive(false);
            button->setChecked(on);
            button->setAutoExclusive(exclusive);
            if (groupExclusive)
                group->setExclusive(true);
        }
    }
    m_showing = false;
}

void DataBinder::write(const Binding &b, const QVariant &value)
{
    if (!m_dataSet || m_dataSet->state() == db::DataSet::State::Inactive)
        return;
    const int field = m_dataSet->fieldIndex(b.field);
    try {
        // A read-only field takes nothing from its controls.
        if (field >= 0 && m_dataSet->field(field).readOnly) {
            refresh();
            return;
        }
        // The record going into edit shows its stored values again: not
        // into the control being typed in, which would lose its text.
        m_showing = true;
        if (!isEditing() && !m_dataSet->edit()) {
            m_showing = false;
            refresh();
            return;
        }
        try {
            m_dataSet->setValue(b.field, db::Value::fromVariant(value));
        } catch (const db::DbError &) {
            // A number on its way ("-", "."), or none: the field is empty.
            const QString typed = value.toString();
            if (!qobject_cast<QLineEdit *>(b.controls.value(0)) || !(typed.isEmpty() || isNumberStart(typed)))
                throw;
            m_dataSet->setValue(b.field, db::Value());
        }
        m_showing = false;
        // What the value brought into other fields (a trader's department
        // and salesman) shows at once; the control being typed in is left
        // as it is, and what the window enabled or disabled stays so.
        for (Binding *other : std::as_const(m_bindings))
            if (other != &b)
                show(*other, false);
    } catch (const db::DbError &e) {
        // A value the field does not take: the control shows the field again;
        // a number beyond the field's range is told, not dropped in silence.
        m_showing = false;
        refresh();
        if (!e.fieldName().isEmpty())
            Q_EMIT databaseError(e);
    }
}

} // namespace grid
