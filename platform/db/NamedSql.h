#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace db {

// A statement text with parameters named the Delphi way (":CODE",
// ":OLD_CODE") turned into the "?" that Firebird binds, and the name of each
// "?" in order (upper case, as the names are matched without case). Text in
// quotes, quoted names and comments is left alone. A name may repeat; each
// occurrence is a parameter of its own.
class NamedSql
{
public:
    NamedSql() = default;
    explicit NamedSql(const QString &text);

    [[nodiscard]] const QString &original() const { return m_original; }
    [[nodiscard]] const QString &positional() const { return m_positional; }
    [[nodiscard]] const QStringList &names() const { return m_names; }
    [[nodiscard]] bool isEmpty() const { return m_original.trimmed().isEmpty(); }

    // An SQL identifier for a field name: as it is when plain upper case,
    // otherwise in double quotes.
    [[nodiscard]] static QString quoteIdentifier(const QString &name);

private:
    QString m_original;
    QString m_positional;
    QStringList m_names;
};

} // namespace db
