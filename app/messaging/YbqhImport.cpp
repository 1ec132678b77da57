/*
 * Turns import text into lines and back: decode picks UTF-8 or GBK for the whole file, parse
 * splits lines and fields, and format joins them again.
 */
#include "app/messaging/YbqhImport.h"

#include <QStringDecoder>

#include "platform/win/Gbk.h"

namespace {

QString decode(const QByteArray &file)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file);
    // One invalid UTF-8 sequence anywhere makes the whole file read as GBK.
    return utf8.hasError() ? win::Gbk::toUnicode(file) : text;
}

} // namespace

QList<YbqhImport::Line> YbqhImport::parse(const QByteArray &file)
{
    QList<Line> lines;
    const QString text = decode(file);
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QList<QStringView> fields = line.split(QLatin1Char(','));
        // An empty line, such as after the final newline, ends the parse.
        if (fields.size() < 4)
            break;
        // "北京,东城,010,100010" gives 2+2+3+3 = 10, so the postcode starts at index 10, and any
        // further commas stay in it.
        const qsizetype postcodeAt = fields[0].size() + fields[1].size() + fields[2].size() + 3;
        lines.append({fields[0].toString(), fields[1].toString(), fields[2].toString(),
                      line.sliced(postcodeAt).toString()});
    }
    return lines;
}

QString YbqhImport::format(const Line &line)
{
    return line.directory + QLatin1Char(',') + line.name + QLatin1Char(',') + line.areaCode + QLatin1Char(',')
         + line.postcode;
}
