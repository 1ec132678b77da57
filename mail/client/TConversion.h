#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QIODevice;

// Reads and writes the bytes of a stream when a TRichEdit2 loads or saves its
// text; a format that needs converting derives from it and is registered for
// a file extension.
class TConversion
{
public:
    using Factory = std::function<std::unique_ptr<TConversion>()>;

    virtual ~TConversion();

    // Up to count bytes of stream into buffer; the count read, -1 on error.
    virtual qint64 ConvertReadStream(QIODevice &stream, char *buffer, qint64 count);
    // count bytes of buffer into stream; the count written, -1 on error.
    virtual qint64 ConvertWriteStream(QIODevice &stream, const char *buffer, qint64 count);

    // Puts a converter for files with the extension (without the dot, any
    // case) at the front of the list, ahead of "txt" and "rtf".
    static void RegisterConversionFormat(const QString &extension, Factory factory);
    // The converter for a file's extension; the "txt" one when none matches.
    [[nodiscard]] static std::unique_ptr<TConversion> ForFile(const QString &fileName);
};
