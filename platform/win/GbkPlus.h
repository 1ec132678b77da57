#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace win {

// GBK extended by GB18030's four-byte sequences for the characters GBK lacks:
// a text GBK holds gives the same bytes as Gbk::fromUnicode(), and no
// character is lost. For texts that cross a char* boundary between our own
// parts (the HTML editor, the notices to the host, stored contact records).
// toUnicode() reads both forms; any other byte decodes as Gbk::toUnicode()
// decodes it. Thread-safe.
struct GbkPlus
{
    [[nodiscard]] static QByteArray fromUnicode(QStringView text);
    [[nodiscard]] static QString toUnicode(QByteArrayView bytes);
};

} // namespace win
