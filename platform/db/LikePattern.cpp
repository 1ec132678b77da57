#include "platform/db/LikePattern.h"

namespace db {

QString LikePattern::escaped(QStringView typed)
{
    QString out;
    out.reserve(typed.size() + 4);
    for (const QChar c : typed) {
        if (c == Escape || c == u'%' || c == u'_')
            out += QChar(Escape);
        out += c;
    }
    return out;
}

QString LikePattern::pattern(QStringView typed, Match match)
{
    const QString text = escaped(typed);
    switch (match) {
    case Match::Contains: return u'%' + text + u'%';
    case Match::StartsWith: return text + u'%';
    case Match::EndsWith: return u'%' + text;
    case Match::Exact: break;
    }
    return text;
}

QString LikePattern::condition(QStringView column)
{
    // The server would describe the parameter as the column, refusing a
    // pattern longer than the column's text though it could match.
    return column + QStringLiteral(" LIKE CAST(? AS VARCHAR(%1)) ESCAPE '").arg(MaxPatternLength) + QChar(Escape) + u'\'';
}

QString LikePattern::startingWith(QStringView column)
{
    return column + QStringLiteral(" STARTING WITH CAST(? AS VARCHAR(%1))").arg(MaxPatternLength);
}

} // namespace db
