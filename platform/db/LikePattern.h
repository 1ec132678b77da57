#pragma once

#include <QtCore/QString>

namespace db {

// A LIKE condition on a text the operator typed, so that a find or a quick
// filter finds exactly what was typed: the typed "%", "_" and the escape
// character match only themselves, and the text is bound, never pasted.
//
//     const QString sql = "select * from BAS_UNIT where " + LikePattern::condition(u"NAME");
//     Statement(tr, sql).bind(0, LikePattern::pattern(typed, LikePattern::Match::Contains)).execute();
class LikePattern
{
public:
    enum class Match { Contains, StartsWith, EndsWith, Exact };

    // The escape character the conditions name.
    static constexpr char16_t Escape = u'\\';

    // The typed text with each escape character, "%" and "_" preceded by the
    // escape character.
    [[nodiscard]] static QString escaped(QStringView typed);
    // The value to bind: the escaped text with "%" where the match leaves
    // the rest open.
    [[nodiscard]] static QString pattern(QStringView typed, Match match);
    // The longest pattern a condition takes, in characters.
    static constexpr int MaxPatternLength = 4000;

    // "<column> LIKE CAST(? AS VARCHAR(n)) ESCAPE '\'": the column is the
    // program's own text (a name from a fixed list), the pattern is bound
    // to the "?".
    [[nodiscard]] static QString condition(QStringView column);
    // "<column> STARTING WITH CAST(? AS VARCHAR(n))": the StartsWith match
    // that an index on the column serves. The typed text is bound as it
    // stands: nothing in it is a wildcard.
    [[nodiscard]] static QString startingWith(QStringView column);
};

} // namespace db
