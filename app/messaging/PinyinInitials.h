#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The pinyin initials of place names, by which the postcode tool finds
// "中关村" under "ZGC". The GB2312 level-1 characters are ordered by their
// reading, so a range of codes gives the initial; every other character needs
// an entry of the initials table, which the operator fills when the tool
// meets a character it cannot read. Texts are GBK bytes, as the data file
// stores them.
class PinyinInitials
{
public:
    struct Entry
    {
        QByteArray character; // one double-byte GBK character
        char initial = 0;     // 'A'..'Z'
    };

    [[nodiscard]] const QList<Entry> &table() const { return m_table; }
    void setTable(QList<Entry> table) { m_table = std::move(table); }
    // Appends a character to the table; initial is upper-cased.
    void add(const QByteArray &character, char initial);

    // The upper-case initial of one double-byte GBK character: by the ranges
    // of the level-1 characters, else from the table, else the byte 0.
    [[nodiscard]] char GetPinyinInitial(QByteArrayView character) const;
    // One letter per character: "V" for every single-byte character, the
    // initial (or the byte 0) for every double-byte one.
    [[nodiscard]] QByteArray GetPinyinInitials(QByteArrayView text) const;
    // The double-byte characters of text whose initial is unknown, in order.
    [[nodiscard]] QList<QByteArray> unknownCharacters(QByteArrayView text) const;

private:
    // Calls f(character) for each character of a GBK text.
    template<typename F>
    static void forEachCharacter(QByteArrayView text, F f);

    QList<Entry> m_table;
};
