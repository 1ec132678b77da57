/*
 * Parses and writes RFC 2047 encoded words. scanHeaderWords is the one parser: it finds
 * "=?charset?B?" or "?Q?" openers and hands plain stretches and decoded words to callbacks.
 * DecodeHeaderWords joins these as raw bytes, while DecodeHeaderText turns them into Unicode,
 * converting adjacent words of one charset together. EncodeHeaderWords goes the other way,
 * choosing GBK or UTF-8 and cutting the bytes into Base64 words on character boundaries.
 */
#include "mail/engine/EncodedWord.h"

#include "mail/engine/Base64.h"
#include "mail/engine/QuotedPrintable.h"

#include "platform/win/Charset.h"
#include "platform/win/Gbk.h"

namespace mail {
namespace {

// CR and LF count as blank, so words folded onto continuation lines still join.
bool isLinearBlank(QByteArrayView s)
{
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

QByteArray decodeWordText(char letter, QByteArrayView encoded)
{
    if (letter == 'B' || letter == 'b')
        return Base64DecodeText(encoded);
    QByteArray q = encoded.toByteArray();
    q.replace('_', ' ');
    return QuotedPrintableDecodeText(q);
}

// Calls plain(bytes) for every stretch outside encoded words and
// word(charset, decodedBytes) for every encoded word, in text order. Blanks
// between two adjacent words are not reported.
template<typename Plain, typename Word>
void scanHeaderWords(QByteArrayView text, Plain plain, Word word)
{
    const qsizetype n = text.size();
    qsizetype pos = 0;     // start of what is not yet reported
    qsizetype search = 0;  // where to look for the next "=?"
    bool afterWord = false;
    for (;;) {
        const qsizetype start = text.indexOf("=?", search);
        // An opener needs at least one byte after "=?".
        if (start < 0 || start + 2 >= n)
            break;
        const qsizetype q = text.indexOf('?', start + 2);
        // The charset field runs to the next "?", which must be followed by B or Q and another
        // "?". In "=?gbk?B?xx?=", start is 0, q is 5, text[6] is 'B' and text[7] is '?'.
        if (q < 0 || q + 2 >= n || text[q + 2] != '?' || !QByteArrayView("BbQq").contains(text[q + 1])) {
            // pos does not move, so the text stays in the next plain stretch.
            search = start + 2; // not a word: the "=?" stays as it stands
            continue;
        }
        const qsizetype encodedStart = q + 3;
        const qsizetype close = text.indexOf("?=", encodedStart);
        const qsizetype encodedEnd = close < 0 ? n : close;
        const QByteArrayView gap = text.sliced(pos, start - pos);
        // Text between words is dropped only when it is all blanks, so "=?a?B?..?= =?a?B?..?="
        // joins with nothing between.
        if (!(afterWord && isLinearBlank(gap)))
            plain(gap);
        word(text.sliced(start + 2, q - start - 2),
             decodeWordText(text[q + 1], text.sliced(encodedStart, encodedEnd - encodedStart)));
        afterWord = true;
        // An unclosed word has used up the rest of the text, so no plain stretch follows.
        if (close < 0)
            return;
        pos = search = close + 2;
    }
    plain(text.sliced(pos));
}

} // namespace

QByteArray DecodeHeaderWords(QByteArrayView header)
{
    QByteArray out;
    scanHeaderWords(
        header, [&](QByteArrayView plain) { out += plain; },
        [&](QByteArrayView, const QByteArray &decoded) { out += decoded; });
    // An empty result, such as from a header holding only a B word that decodes to nothing, gives
    // back the header.
    return out.isEmpty() ? header.toByteArray() : out;
}


QString DecodeHeaderText(QByteArrayView header)
{
    QString out;
    QByteArray run;        // decoded bytes of adjacent words in one charset
    QByteArray runCharset;
    bool anyBytes = false;
    auto flush = [&] {
        if (run.isEmpty())
            return;
        const std::optional<QString> text = win::Charset::decode(run, runCharset);
        out += text ? *text : win::Gbk::toUnicode(run);
        run.clear();
    };
    scanHeaderWords(
        header,
        [&](QByteArrayView plain) {
            // Empty stretches, as before a header's first word, do not break a run; any other text
            // flushes it.
            if (plain.isEmpty())
                return;
            flush();
            out += win::Gbk::toUnicode(plain);
            anyBytes = true;
        },
        [&](QByteArrayView charsetField, const QByteArray &decoded) {
            // RFC 2231 lets a language follow the charset: "gb2312*zh".
            const qsizetype star = charsetField.indexOf('*');
            const QByteArrayView charset = star < 0 ? charsetField : charsetField.first(star);
            // runCharset starts empty, so the first word flushes nothing and starts the run. The
            // case-insensitive match joins "GBK" and "gbk".
            if (charset.compare(runCharset, Qt::CaseInsensitive) != 0) {
                flush();
                runCharset = charset.toByteArray();
            }
            run += decoded;
            anyBytes = anyBytes || !decoded.isEmpty();
        });
    flush();
    // When no byte came out at all, the whole header is converted from GBK as it stands.
    return anyBytes ? out : win::Gbk::toUnicode(header);
}

QByteArray EncodeHeaderWords(QStringView text, QByteArrayView separator)
{
    // 45 bytes make 60 characters of Base64: with "=?GBK?B?" or "=?utf-8?B?"
    // and "?=" a word stays within 75.
    constexpr qsizetype kWordBytes = 45;
    // GBK is used when it can hold every character of the text.
    const bool gbk = win::Gbk::canEncode(text);
    const QByteArray prefix = gbk ? QByteArrayLiteral("=?GBK?B?") : QByteArrayLiteral("=?utf-8?B?");
    const QByteArray bytes = gbk ? win::Gbk::fromUnicode(text) : text.toUtf8();
    QByteArray out;
    QByteArrayView rest(bytes);
    while (!rest.isEmpty()) {
        qsizetype take = std::min(rest.size(), kWordBytes);
        if (gbk) {
            take = win::Gbk::leftBytes(rest, take).size();
        } else {
            // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls before a lead
            // byte. With a three-byte character at indexes 44 to 46, take drops from 45 to 44.
            while (take < rest.size() && take > 0 && (uchar(rest[take]) & 0xC0) == 0x80)
                --take;
        }
        // A take of zero would never advance, so at least one whole character's bytes are taken.
        if (take <= 0)
            take = std::min<qsizetype>(rest.size(), gbk ? 2 : 4);
        // The separator goes only between words.
        if (!out.isEmpty())
            out += separator;
        out += prefix + Base64Encode(rest.first(take)) + "?=";
        rest = rest.sliced(take);
    }
    return out;
}

} // namespace mail
