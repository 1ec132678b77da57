#pragma once

#include <QDate>
#include <QDateEdit>

// A date edit that may be empty, as the date boxes of a report's conditions
// are until the operator fills them. It shows "yyyy-MM-dd" with a calendar
// to pick from; Delete or Backspace over the whole text empties it again.
class NullableDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit NullableDateEdit(QWidget *parent = nullptr);

    [[nodiscard]] bool isNull() const { return date() == minimumDate(); }
    // The date, or a null QDate while empty.
    [[nodiscard]] QDate value() const { return isNull() ? QDate() : date(); }
    // A null date empties the box.
    void setValue(QDate date);
    void clear() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
