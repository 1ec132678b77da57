#pragma once

#include <QString>

#include <stdexcept>

// An error of the program's own rules that stops an operation with a message
// for the user: a refused rights check, a missing data set. The slot or
// opener that started the operation catches it and shows text() (the window
// opener ends the opening silently).
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    [[nodiscard]] const QString &text() const { return m_text; }

private:
    QString m_text;
};
