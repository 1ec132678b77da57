/*
 * Keeps a list of extension and factory pairs and hands out a converter for a file from it; the
 * base converter passes bytes through unchanged.
 */
#include "mail/client/TConversion.h"

#include <QFileInfo>
#include <QIODevice>
#include <QList>

namespace {

struct ConversionFormat
{
    QString extension;
    TConversion::Factory factory;
};

QList<ConversionFormat> &conversionFormats()
{
    // A function-local static, built on first use, holding "txt" and "rtf", both giving the base
    // converter.
    static QList<ConversionFormat> formats{
        {QStringLiteral("txt"), [] { return std::make_unique<TConversion>(); }},
        {QStringLiteral("rtf"), [] { return std::make_unique<TConversion>(); }},
    };
    return formats;
}

} // namespace

TConversion::~TConversion() = default;

qint64 TConversion::ConvertReadStream(QIODevice &stream, char *buffer, qint64 count)
{
    return stream.read(buffer, count);
}

qint64 TConversion::ConvertWriteStream(QIODevice &stream, const char *buffer, qint64 count)
{
    return stream.write(buffer, count);
}

void TConversion::RegisterConversionFormat(const QString &extension, Factory factory)
{
    // Prepending lets a newer registration for an extension shadow older ones, built-ins included,
    // since lookups take the first match.
    conversionFormats().prepend({extension.toLower(), std::move(factory)});
}

std::unique_ptr<TConversion> TConversion::ForFile(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    const QList<ConversionFormat> &formats = conversionFormats();
    for (const ConversionFormat &format : formats) {
        if (format.extension == extension)
            return format.factory();
    }
    // With no match the first "txt" entry is used, which is a registered one when "txt" was
    // registered again; a file without an extension matches only an entry registered for "".
    for (const ConversionFormat &format : formats) {
        if (format.extension == QLatin1String("txt"))
            return format.factory();
    }
    return std::make_unique<TConversion>();
}
