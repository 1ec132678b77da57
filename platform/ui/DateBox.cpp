#include "platform/ui/DateBox.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {

// The date that stands for "empty"; it shows as the special value text.
const QDate kEmpty(1900, 1, 1);

} // namespace

DateBox::DateBox(QWidget *parent) : QDateEdit(parent)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    setLocale(chinese);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    if (QCalendarWidget *calendar = calendarWidget()) {
        calendar->setLocale(chinese);
        calendar->setFirstDayOfWeek(Qt::Monday);
    }
    setMinimumDate(kEmpty);
    // A blank: Qt takes an empty special text as none at all.
    setSpecialValueText(QStringLiteral(" "));
    setDate(kEmpty);
    connect(this, &QDateEdit::dateChanged, this, [this](QDate d) { Q_EMIT valueChanged(d == kEmpty ? QDate() : d); });
}

void DateBox::setValue(QDate date)
{
    setDate(date.isValid() && date > kEmpty ? date : kEmpty);
}

void DateBox::clear()
{
    setDate(kEmpty);
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erase && (isNull() || lineEdit()->selectedText() == lineEdit()->text())) {
        clear();
        event->accept();
        return;
    }
    // A separator typed where a full section has just moved the cursor on
    // ("2024" then "-") is already there: it must not skip the month.
    const QString typed = event->text();
    if (!isNull() && typed.size() == 1 && (typed == QLatin1String("-") || typed == QLatin1String("/") || typed == QLatin1String("."))) {
        const QLineEdit *line = lineEdit();
        const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        if (at > 0 && line->text().at(at - 1) == QLatin1Char('-')) {
            event->accept();
            return;
        }
        if (typed != QLatin1String("-")) {
            QKeyEvent dash(event->type(), Qt::Key_Minus, event->modifiers(), QStringLiteral("-"));
            QDateEdit::keyPressEvent(&dash);
            return;
        }
    }
    // Typing into an empty box: the text of today's date with its year
    // selected, so that the digits typed replace it section by section.
    if (isNull() && !event->text().isEmpty() && event->text().at(0).isDigit()) {
        setDate(QDate::currentDate());
        setCurrentSection(QDateTimeEdit::YearSection);
        setSelectedSection(QDateTimeEdit::YearSection);
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent *event)
{
    const bool wasNull = isNull();
    QDateEdit::mousePressEvent(event);
    // The calendar of an empty box opens on the current month.
    if (wasNull && calendarWidget())
        calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
}

} // namespace ui
