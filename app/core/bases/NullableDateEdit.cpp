#include "app/core/bases/NullableDateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The date that stands for "empty"; it shows as no text.
const QDate kEmpty(1900, 1, 1);

} // namespace

NullableDateEdit::NullableDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setMinimumDate(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kEmpty);
}

void NullableDateEdit::setValue(QDate date)
{
    setDate(date.isValid() && date > kEmpty ? date : kEmpty);
}

void NullableDateEdit::clear()
{
    setDate(kEmpty);
}

void NullableDateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erase && (isNull() || lineEdit()->selectedText() == lineEdit()->text())) {
        clear();
        event->accept();
        return;
    }
    // Typing into an empty box starts from today rather than from the
    // stand-in date.
    if (isNull() && !event->text().isEmpty() && event->text().at(0).isDigit())
        setDate(QDate::currentDate());
    QDateEdit::keyPressEvent(event);
}

void NullableDateEdit::mousePressEvent(QMouseEvent *event)
{
    const bool wasNull = isNull();
    QDateEdit::mousePressEvent(event);
    // The calendar of an empty box opens on the current month.
    if (wasNull && calendarWidget())
        calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
}
