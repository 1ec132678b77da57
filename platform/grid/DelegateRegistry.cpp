/*
 * Maps each column kind to a factory that makes its cell delegate, and keeps the decimal, date and
 * flag delegates built in. Factories live in one table, filled on first use, that setFactory()
 * overwrites and create() reads, so only delegates made after a change use the new factory. The
 * decimal and date delegates record their editor's user property as it opened, in a dynamic
 * property on the editor. isUntouched() compares that record with the editor's current user
 * property, so the grid can skip writing back an edit that changed nothing.
 */
#include "platform/grid/DelegateRegistry.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtCore/QMetaProperty>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>

#include "platform/db/Decimal.h"
#include "platform/ui/DateBox.h"

namespace grid {

namespace {

constexpr char kOpening[] = "gridEditorOpening";

QVariant userValue(const QWidget *editor)
{
    // The user property is the one Qt item views read and write (the line edit's text, the date
    // box's value); an editor without one yields an invalid QVariant.
    const QMetaProperty p = editor->metaObject()->userProperty();
    return p.isValid() ? p.read(editor) : QVariant();
}

// The number as the cell shows it, without group separators, so that it can
// be edited; a cell whose text is more than a number (a unit after it)
// edits the exact value.
QString numberText(const QModelIndex &index)
{
    QString shown = index.data(Qt::DisplayRole).toString().trimmed();
    // Group separators are dropped first, so "1,234.50" becomes "1234.50", which parses and is
    // edited as shown, at the column's decimals.
    shown.remove(QLatin1Char(','));
    if (shown.isEmpty() || db::Decimal::parse(shown))
        return shown;
    // A shown text that is not a plain number, such as "12.5 kg", falls back to the edit role: a
    // Decimal gives its exact text, any other non-null value its string form.
    const QVariant v = index.data(Qt::EditRole);
    if (v.userType() == qMetaTypeId<db::Decimal>())
        return v.value<db::Decimal>().toString();
    return v.isNull() ? QString() : v.toString();
}

// Exact decimal text in, the model converts it to the field's type.
class DecimalDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(Qt::AlignRight);
        // Accepts an optional minus, digits and at most one point, including partial input such as
        // "-" or "." while typing; an empty text is stored as NULL.
        static const QRegularExpression number(QStringLiteral("-?[0-9]*[.]?[0-9]*"));
        edit->setValidator(new QRegularExpressionValidator(number, edit));
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(numberText(index));
        DelegateRegistry::rememberOpening(editor);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text().trimmed();
        model->setData(index, text.isEmpty() ? QVariant() : QVariant(text), Qt::EditRole);
    }
};

class DateDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        // Date-times show only their date, in the same yyyy-MM-dd form as plain dates.
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        return QStyledItemDelegate::displayText(value, locale);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return new ui::DateBox(parent);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<ui::DateBox *>(editor);
        box->setValue(index.data(Qt::EditRole).toDate());
        // Typing starts at the year and runs through the date as written.
        box->setCurrentSection(QDateTimeEdit::YearSection);
        DelegateRegistry::rememberOpening(editor);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QDate d = static_cast<ui::DateBox *>(editor)->value();
        // An invalid date from the box, an empty one, is written as NULL.
        model->setData(index, d.isValid() ? QVariant(d) : QVariant(), Qt::EditRole);
    }
};

// Flags (1 yes, 0 or NULL no) as check boxes; a click toggles an editable cell
// of a view that edits.
class CheckDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Role UserRole + 101 is read as a non-zero marker on group rows; those cells are drawn as
        // the base class leaves them.
        if (index.data(Qt::UserRole + 101).toInt() != 0) // group rows keep their text
            return;
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        // Any non-zero value is checked; 0, NULL and text that does not convert to an integer are
        // unchecked.
        option->checkState = index.data(Qt::EditRole).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        option->text.clear();
        option->displayAlignment = Qt::AlignCenter;
    }
    // No editor ever opens for a flag: the value changes only in editorEvent().
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        if (!(model->flags(index) & Qt::ItemIsEditable))
            return false;
        // A read-only view (no edit triggers) shows flags without changing them.
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        if (view && view->editTriggers() == QAbstractItemView::NoEditTriggers)
            return false;
        // Toggling on release rather than press makes one click change the value once.
        const bool click = event->type() == QEvent::MouseButtonRelease;
        const bool key = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (!click && !key)
            return false;
        // Writes 1 for an unchecked cell and 0 for a checked one; the model's setData() result
        // tells the view whether the event was handled.
        return model->setData(index, index.data(Qt::EditRole).toInt() != 0 ? 0 : 1, Qt::EditRole);
    }
};

QHash<int, DelegateRegistry::Factory> &factories()
{
    // The lambda runs once, on first use, so the built-in entries exist before any setFactory() or
    // create(). Money, quantity and price share one decimal factory; kinds with no entry get an
    // empty Factory from value().
    static QHash<int, DelegateRegistry::Factory> map = [] {
        QHash<int, DelegateRegistry::Factory> m;
        const DelegateRegistry::Factory decimal = [](QObject *parent) { return new DecimalDelegate(parent); };
        m.insert(int(ColumnKind::Money), decimal);
        m.insert(int(ColumnKind::Quantity), decimal);
        m.insert(int(ColumnKind::Price), decimal);
        m.insert(int(ColumnKind::Date), [](QObject *parent) { return new DateDelegate(parent); });
        m.insert(int(ColumnKind::Check), [](QObject *parent) { return new CheckDelegate(parent); });
        return m;
    }();
    return map;
}

} // namespace

void DelegateRegistry::setFactory(ColumnKind kind, Factory factory)
{
    // insert() replaces an existing entry, so a kind has at most one factory.
    factories().insert(int(kind), std::move(factory));
}

DelegateRegistry::Factory DelegateRegistry::factory(ColumnKind kind)
{
    return factories().value(int(kind));
}

QAbstractItemDelegate *DelegateRegistry::create(ColumnKind kind, QObject *parent)
{
    const Factory f = factories().value(int(kind));
    // An empty factory, for kinds with no entry such as Text, gives nullptr so the view's own
    // delegate serves.
    return f ? f(parent) : nullptr;
}

void DelegateRegistry::rememberOpening(QWidget *editor)
{
    // A null editor records nothing.
    if (editor)
        editor->setProperty(kOpening, QVariant::fromValue(userValue(editor)));
}

bool DelegateRegistry::isUntouched(const QWidget *editor)
{
    if (!editor)
        return false;
    const QVariant opening = editor->property(kOpening);
    // An editor that never recorded its opening has no such property, which reads as invalid and
    // gives false.
    return opening.isValid() && opening.value<QVariant>() == userValue(editor);
}

} // namespace grid
