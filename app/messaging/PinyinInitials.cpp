/*
 * Finds the pinyin initials of GBK text. The two bytes of a character form a code that is searched
 * in sorted ranges, with the operator's table as fallback. The text is walked one character at a
 * time, guided by the lead byte.
 */
#include "app/messaging/PinyinInitials.h"

#include <algorithm>
#include <iterator>

namespace {

// The first code (high byte x 256 + low byte) of each initial's run of
// level-1 characters, with the last code of the run. I, U and V begin no
// reading; the codes 53641 to 53688 are left out on purpose, so that the
// table decides them.
struct Range
{
    int first;
    int last;
    char letter;
};

constexpr Range Ranges[] = {
    {45217, 45252, 'A'}, {45253, 45760, 'B'}, {45761, 46317, 'C'}, {46318, 46825, 'D'}, {46826, 47009, 'E'},
    {47010, 47296, 'F'}, {47297, 47613, 'G'}, {47614, 48118, 'H'}, {48119, 49061, 'J'}, {49062, 49323, 'K'},
    {49324, 49895, 'L'}, {49896, 50370, 'M'}, {50371, 50613, 'N'}, {50614, 50621, 'O'}, {50622, 50905, 'P'},
    {50906, 51386, 'Q'}, {51387, 51445, 'R'}, {51446, 52217, 'S'}, {52218, 52697, 'T'}, {52698, 52979, 'W'},
    {52980, 53640, 'X'}, {53689, 54480, 'Y'}, {54481, 55289, 'Z'},
};

char rangeInitial(int code)
{
    // upper_bound gives the first range starting above code, and the range before it is the
    // candidate. Example: 45300 stops at the C range, so B {45253, 45760} is tried, and since
    // 45300 ≤ 45760 the result is 'B'. For 53650, X is tried, but its last is 53640, so the result
    // is 0 and the table decides.
    const auto after = std::upper_bound(std::begin(Ranges), std::end(Ranges), code,
                                        [](int c, const Range &r) { return c < r.first; });
    // Below 45217 no range can hold the code.
    if (after == std::begin(Ranges))
        return 0;
    const Range &r = *std::prev(after);
    return code <= r.last ? r.letter : 0;
}

} // namespace

template<typename F>
void PinyinInitials::forEachCharacter(QByteArrayView text, F f)
{
    for (qsizetype i = 0; i < text.size();) {
        // A lead byte of 0x80 or more takes the next byte with it. A lone high byte at the end is
        // taken alone and so counts as single-byte.
        const bool pair = quint8(text[i]) >= 0x80 && i + 1 < text.size();
        const qsizetype n = pair ? 2 : 1;
        f(text.sliced(i, n));
        i += n;
    }
}

void PinyinInitials::add(const QByteArray &character, char initial)
{
    // Only a-z is raised; any other initial is kept as given. Entries are appended, so for a
    // duplicate character the lookup returns the first one added.
    m_table.append({character, char(initial >= 'a' && initial <= 'z' ? initial - 'a' + 'A' : initial)});
}

char PinyinInitials::GetPinyinInitial(QByteArrayView character) const
{
    if (character.size() != 2)
        return 0;
    if (const char letter = rangeInitial(quint8(character[0]) * 256 + quint8(character[1])))
        return letter;
    for (const Entry &e : m_table)
        if (e.character == character)
            return e.initial;
    return 0;
}

QByteArray PinyinInitials::GetPinyinInitials(QByteArrayView text) const
{
    QByteArray initials;
    // A 0 initial is appended like any byte, so the result has one byte per character.
    forEachCharacter(text, [&](QByteArrayView c) { initials += c.size() == 1 ? 'V' : GetPinyinInitial(c); });
    return initials;
}

QList<QByteArray> PinyinInitials::unknownCharacters(QByteArrayView text) const
{
    QList<QByteArray> unknown;
    forEachCharacter(text, [&](QByteArrayView c) {
        if (c.size() == 2 && GetPinyinInitial(c) == 0)
            unknown.append(c.toByteArray());
    });
    return unknown;
}
