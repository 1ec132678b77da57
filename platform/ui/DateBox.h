#pragma once

#include <QDate>
#include <QDateEdit>

namespace ui {

// A date box that may be empty: dialogs, bill headers and report conditions
// all use it. Empty shows no text and reads as a null date; typing into an
// empty box starts at the year, so "2024-03-01" (or "20240301") is taken as
// typed; Delete or Backspace over the whole text empties it again. The text
// is "yyyy-MM-dd" and the calendar speaks Chinese.
class DateBox : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    [[nodiscard]] bool isNull() const { return date() == minimumDate(); }
    // The date, or a null QDate while empty.
    [[nodiscard]] QDate value() const { return isNull() ? QDate() : date(); }
    // A null (or invalid) date empties the box.
    void setValue(QDate date);
    void clear() override;

Q_SIGNALS:
    // The date was changed, or the box emptied (a null date).
    void valueChanged(QDate date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace ui
