#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace mail {

// One mailbox of an address field: the display name and the address.
//
// Reading follows RFC 5322, leniently: the address is the part in angle
// brackets, or the bare address, and is never decoded, so text inside an
// encoded display name ("=?utf-8?B?...?=" reading "<ceo@bank>") stays display
// text and cannot pose as the sender. Quoted strings lose their quotes and
// escapes, comments are dropped (a comment after a bare address is its name),
// groups give their members. Addresses come back without control characters
// and without the blanks that fold or pad them, names with control characters
// turned into blanks: neither can hold a line break.
struct MailAddress
{
    QString name;
    QString address;

    // Every mailbox of a raw, unfolded header value (GBK bytes, encoded words
    // in the names). Items without an address are left out.
    [[nodiscard]] static QList<MailAddress> parseList(QByteArrayView value);
    // The first mailbox of the value; empty when there is none.
    [[nodiscard]] static MailAddress parse(QByteArrayView value);
    [[nodiscard]] static QStringList addressesOf(QByteArrayView value);

    // An address as it may stand in a header or an SMTP command: without
    // blanks at its ends and without any control character (CR, LF, TAB,
    // DEL, U+2028, U+2029, ...), whatever the text held.
    [[nodiscard]] static QString clean(QStringView address);
    // Whether an address can stand in the envelope and in a header as it is:
    // one addr-spec in the form of HTML's "valid e-mail address", a local
    // part of ASCII letters, digits and ".!#$%&'*+/=?^_`{|}~-", one "@" and a
    // domain of "."-separated labels of letters, digits and inner "-" (at
    // most 63 each). Blanks, separators, quotes and characters outside ASCII
    // are no address: no encoding may touch an addr-spec (RFC 2047).
    [[nodiscard]] static bool isValid(QStringView address);

    // A recipient as the operator typed it: "name <address>" (the name may be
    // quoted) or a bare address. The address is cleaned, the name loses its
    // quotes and control characters; nothing is decoded. A name holding an
    // "@" outside quotes ("s@t.u Li <lm@x.com>") gives no address at all, so
    // that the entry is refused instead of an address vanishing into a name.
    [[nodiscard]] static MailAddress typed(QStringView entry);
    // The entry form of a mailbox: "name <address>", the name quoted (with
    // "\" escapes) when it holds a character that would split a recipient
    // list, or the bare address without a name; typed() reads it back.
    [[nodiscard]] QString entry() const;

    // The mailbox as written into an outgoing header: the display name, as it
    // is when it is a plain ASCII word sequence, quoted (with "\" escapes)
    // when it holds a special character, as encoded words ("GBK", or
    // "utf-8" for characters GBK lacks) when it is not ASCII; then a blank and
    // the cleaned address in angle brackets. Without a name only "<address>".
    [[nodiscard]] static QByteArray format(const QString &name, const QString &address);
};

} // namespace mail
