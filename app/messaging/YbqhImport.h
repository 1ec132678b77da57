#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The postcode tool's import text: one place a line, four fields separated
// by ",": directory, place name, area code, postcode (the postcode is the rest
// of the line after the third comma), e.g. "北京,东城,010,100010".
class YbqhImport
{
public:
    struct Line
    {
        QString directory;
        QString name;
        QString areaCode;
        QString postcode;
    };

    // The lines of a file up to the first that has fewer than three commas.
    // The file is read as UTF-8 when it is valid UTF-8, else as GBK.
    [[nodiscard]] static QList<Line> parse(const QByteArray &file);
    // The file's line for one place; the inverse of parse().
    [[nodiscard]] static QString format(const Line &line);
};
