#include "mail/engine/MailAddress.h"

#include "mail/engine/EncodedWord.h"
#include "mail/engine/RecipientList.h"

#include "platform/win/Gbk.h"

#include <algorithm>

namespace mail {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The content of a quoted string or comment starting at text[at] (the
// opening character), escapes undone; at moves behind the closing character,
// or to the end when it is missing. Comments nest.
QByteArray takeDelimited(QByteArrayView text, qsizetype &at, char open, char close)
{
    QByteArray out;
    int depth = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\\' && at + 1 < text.size()) {
            out += text[++at];
            continue;
        }
        if (c == close && depth == 1) {
            ++at;
            return out;
        }
        if (c == open && (open != close || depth == 0)) {
            if (depth++ == 0)
                continue;
        } else if (c == close && open != close) {
            --depth;
        }
        out += c;
    }
    return out;
}

// Whether text holds an "@" outside double quotes ("\" escapes inside them).
bool hasUnquotedAt(QStringView text)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (quoted && text[i] == u'\\')
            ++i;
        else if (text[i] == u'"')
            quoted = !quoted;
        else if (!quoted && text[i] == u'@')
            return true;
    }
    return false;
}

bool isEncodedWord(QByteArrayView word)
{
    return word.size() > 4 && word.startsWith("=?") && word.endsWith("?=");
}

// A word of a display name, in order: atoms are header text (encoded words
// decoded), quoted strings are their unescaped content.
struct Word
{
    QByteArray bytes;
    bool quoted = false;
    bool blankBefore = false;
};

QString nameOf(const QList<Word> &words)
{
    QString out;
    QByteArray atoms; // a run of atoms, decoded together so that blanks between encoded words go
    auto flushAtoms = [&] {
        if (!atoms.isEmpty())
            out += DecodeHeaderText(atoms);
        atoms.clear();
    };
    for (const Word &w : words) {
        if (w.quoted) {
            flushAtoms();
            if (w.blankBefore && !out.isEmpty())
                out += u' ';
            out += DecodeHeaderText(w.bytes);
        } else {
            if (w.blankBefore && (!atoms.isEmpty() || !out.isEmpty()))
                atoms += ' ';
            atoms += w.bytes;
        }
    }
    flushAtoms();
    for (QChar &c : out)
        if (isControl(c.unicode()))
            c = u' ';
    return out.trimmed();
}

// One item between commas, as read so far.
struct Item
{
    QList<Word> words;      // the phrase, or the words of a bare address
    QByteArray angle;       // the address in angle brackets
    bool hasAngle = false;
    QByteArray comment;     // the first comment
};

MailAddress finish(const Item &item)
{
    MailAddress out;
    if (item.hasAngle) {
        QByteArray address = item.angle;
        // An obsolete source route "@a,@b:user@host" keeps only the address.
        if (address.startsWith('@') && address.contains(':'))
            address = address.sliced(address.lastIndexOf(':') + 1);
        out.address = MailAddress::clean(win::Gbk::toUnicode(address));
        out.name = nameOf(item.words);
        return out;
    }
    // A bare address: its words joined without blanks, unless blanks part a
    // leading name from it ("Bob bob@example.com"), when the last word with
    // an "@" that is not an encoded word is the address.
    qsizetype at = -1;
    for (qsizetype i = item.words.size() - 1; i >= 0 && at < 0; --i) {
        const QByteArray &w = item.words[i].bytes;
        const qsizetype sign = w.indexOf('@');
        if (!item.words[i].quoted && sign > 0 && sign < w.size() - 1 && !isEncodedWord(w))
            at = i;
    }
    QByteArray address;
    QList<Word> name;
    bool blankSeen = false;
    for (qsizetype i = 0; i < item.words.size(); ++i)
        blankSeen = blankSeen || (i > 0 && item.words[i].blankBefore);
    if (at > 0 && blankSeen && item.words[at].blankBefore) {
        address = item.words[at].bytes;
        name = item.words.first(at);
    } else {
        for (const Word &w : item.words)
            address += w.quoted ? '"' + w.bytes + '"' : w.bytes;
    }
    out.address = MailAddress::clean(win::Gbk::toUnicode(address));
    out.name = name.isEmpty() ? nameOf({Word{item.comment, true, false}}) : nameOf(name);
    return out;
}

} // namespace

QList<MailAddress> MailAddress::parseList(QByteArrayView value)
{
    QList<MailAddress> out;
    Item item;
    bool blank = false;
    auto flush = [&] {
        const MailAddress a = finish(item);
        if (!a.address.isEmpty())
            out.append(a);
        item = Item();
        blank = false;
    };
    qsizetype at = 0;
    while (at < value.size()) {
        const char c = value[at];
        if (isBlank(c)) {
            blank = true;
            ++at;
        } else if (c == '"') {
            item.words.append({takeDelimited(value, at, '"', '"'), true, blank});
            blank = false;
        } else if (c == '(') {
            const QByteArray comment = takeDelimited(value, at, '(', ')');
            if (item.comment.isEmpty())
                item.comment = comment;
            blank = true;
        } else if (c == '<') {
            // An address in angle brackets: blanks and comments inside it go.
            QByteArray address;
            for (++at; at < value.size() && value[at] != '>';) {
                if (value[at] == '(') {
                    takeDelimited(value, at, '(', ')');
                } else if (value[at] == '"') {
                    address += '"' + takeDelimited(value, at, '"', '"') + '"';
                } else {
                    if (!isBlank(value[at]))
                        address += value[at];
                    ++at;
                }
            }
            ++at;
            if (!item.hasAngle) {
                item.angle = address;
                item.hasAngle = true;
            }
            blank = true;
        } else if (c == ',' || c == ';') {
            flush();
            ++at;
        } else if (c == ':' && !item.hasAngle) {
            // "group name:" opens a group; its name is no mailbox.
            item = Item();
            blank = false;
            ++at;
        } else {
            qsizetype end = at;
            if (value.sliced(at).startsWith("=?")) {
                // An encoded word is one atom, whatever its text holds.
                const qsizetype charsetEnd = value.indexOf('?', at + 2);
                const qsizetype codeEnd = charsetEnd < 0 ? -1 : value.indexOf('?', charsetEnd + 1);
                const qsizetype close = codeEnd < 0 ? -1 : value.indexOf("?=", codeEnd + 1);
                bool oneWord = close > 0;
                for (qsizetype k = at; oneWord && k < close; ++k)
                    oneWord = !isBlank(value[k]);
                if (oneWord)
                    end = close + 2;
            }
            while (end < value.size() && !isBlank(value[end]) && !QByteArrayView("\"(<,;:").contains(value[end]))
                ++end;
            // A ":" inside an atom that holds an "@" after it is no group.
            if (end < value.size() && value[end] == ':' && end == at) {
                ++at;
                continue;
            }
            const QByteArrayView atom = value.sliced(at, end - at);
            if (!item.hasAngle)
                item.words.append({atom.toByteArray(), false, blank});
            blank = false;
            at = end;
        }
    }
    flush();
    return out;
}

MailAddress MailAddress::parse(QByteArrayView value)
{
    const QList<MailAddress> all = parseList(value);
    return all.isEmpty() ? MailAddress() : all.first();
}

QStringList MailAddress::addressesOf(QByteArrayView value)
{
    QStringList out;
    for (const MailAddress &a : parseList(value))
        out.append(a.address);
    return out;
}

QString MailAddress::clean(QStringView address)
{
    QString out;
    out.reserve(address.size());
    for (QChar c : address)
        if (!isControl(c.unicode()))
            out += c;
    return out.trimmed();
}

bool MailAddress::isValid(QStringView address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at <= 0 || at == address.size() - 1)
        return false;
    const auto isAlnum = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    };
    for (QChar c : address.first(at))
        if (!isAlnum(c) && !QStringView(u".!#$%&'*+/=?^_`{|}~-").contains(c))
            return false;
    for (QStringView label : address.sliced(at + 1).split(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (QChar c : label)
            if (!isAlnum(c) && c != u'-')
                return false;
    }
    return true;
}

MailAddress MailAddress::typed(QStringView entry)
{
    const QStringView text = entry.trimmed();
    MailAddress out;
    const qsizetype open = text.lastIndexOf(u'<');
    if (open < 0 || !text.endsWith(u'>')) {
        out.address = clean(text);
        return out;
    }
    QString name = text.first(open).trimmed().toString();
    // An address in the name outside quotes is one more mailbox, not a name
    // ("s@t.u Li <lm@x.com>" from a list with a separator left out): the
    // entry is refused rather than that address dropped.
    if (hasUnquotedAt(name))
        return out;
    out.address = clean(text.sliced(open + 1, text.size() - open - 2));
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) {
        QString unquoted;
        for (qsizetype i = 1; i + 1 < name.size(); ++i)
            unquoted += name[i] == u'\\' && i + 2 < name.size() ? name[++i] : name[i];
        name = unquoted;
    }
    for (QChar &c : name)
        if (isControl(c.unicode()))
            c = u' ';
    out.name = name.trimmed();
    return out;
}

QString MailAddress::entry() const
{
    if (name.isEmpty())
        return address;
    // A name that would split a recipient list or end early is quoted.
    if (!std::any_of(name.begin(), name.end(),
                     [](QChar c) { return IsRecipientSeparator(c) || QStringView(u"\"\\:<>()[]@").contains(c); }))
        return name + QStringLiteral(" <") + address + u'>';
    QString quoted = name;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + quoted + QStringLiteral("\" <") + address + u'>';
}

QByteArray MailAddress::format(const QString &name, const QString &address)
{
    const QByteArray angle = '<' + win::Gbk::fromUnicode(clean(address)) + '>';
    QString trimmed = name;
    for (QChar &c : trimmed)
        if (isControl(c.unicode()))
            c = u' ';
    trimmed = trimmed.trimmed();
    if (trimmed.isEmpty())
        return angle;
    bool ascii = !trimmed.contains(QLatin1String("=?"));
    bool special = false;
    for (QChar c : trimmed) {
        ascii = ascii && c.unicode() < 0x7F;
        special = special || QStringView(u"()<>[]:;@\\,.\"").contains(c);
    }
    if (!ascii)
        return EncodeHeaderWords(trimmed, " ") + ' ' + angle;
    if (!special)
        return trimmed.toLatin1() + ' ' + angle;
    QByteArray quoted = trimmed.toLatin1();
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + "\" " + angle;
}

} // namespace mail
