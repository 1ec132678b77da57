#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace mail {

// The value and the parameters of a structured header field such as
// Content-Type or Content-Disposition, read as RFC 2045 and RFC 2231 write
// them, leniently:
// - parameters are parted by ";" outside quoted strings, so a quoted value may
//   hold ";" (filename="a;b.txt"); quotes and "\" escapes are undone;
// - names are matched without case;
// - the RFC 2231 forms (name*=charset'language'%XX.., and the continuations
//   name*0*=, name*1*=, name*2=, ...) are joined and win over a plain name=;
// - an unquoted value runs to the next ";".
// The field value is given unfolded (continuation lines appended as they
// stand, as FindHeaderValue gives it), so a value may go on over a fold.
class HeaderParams
{
public:
    HeaderParams() = default;
    explicit HeaderParams(QByteArrayView fieldValue);

    // What stands before the first ";", trimmed ("multipart/mixed",
    // "attachment").
    [[nodiscard]] const QByteArray &value() const { return m_value; }
    [[nodiscard]] bool contains(QByteArrayView name) const;
    // The parameter's bytes: unquoted, RFC 2231 parts joined and
    // percent-decoded; empty when absent.
    [[nodiscard]] QByteArray bytes(QByteArrayView name) const;
    // The parameter as text: an RFC 2231 value in its charset; a plain value
    // with its encoded words decoded (as many mail programs write non-ASCII
    // names), the rest taken as GBK.
    [[nodiscard]] QString text(QByteArrayView name) const;

    // A value as a quoted string: in double quotes, with "\" before every
    // double quote and backslash inside it.
    [[nodiscard]] static QByteArray quote(QByteArrayView value);

private:
    struct Param
    {
        QByteArray name;   // lower case, without "*" and section
        int section = -1;  // the n of name*n, -1 without
        bool extended = false; // charset'language'%XX form (a trailing "*")
        QByteArray value;  // unquoted
    };
    // The joined RFC 2231 value and its charset; false when the parameter
    // has no such form.
    bool extendedValue(QByteArrayView name, QByteArray &bytes, QByteArray &charset) const;

    QByteArray m_value;
    QList<Param> m_params;
};

} // namespace mail
