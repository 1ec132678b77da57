#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <map>
#include <optional>

namespace pdf {

// The ToUnicode CMap of a font in a PDF: the text that each two-byte
// character code (a glyph of Qt's font subsets) stands for.
class ToUnicodeMap
{
public:
    // Reads the bfchar and bfrange sections of a CMap whose code space is two
    // bytes wide. A range with one destination counts up its last byte, as a
    // PDF reader does. Nothing when the text is no such CMap.
    [[nodiscard]] static std::optional<ToUnicodeMap> parse(const QByteArray &cmap);

    // The CMap again, as bfchar sections of at most 100 entries.
    [[nodiscard]] QByteArray toCMap() const;

    [[nodiscard]] const std::map<quint16, QString> &texts() const { return m_texts; }
    void setText(quint16 code, const QString &text) { m_texts[code] = text; }

private:
    std::map<quint16, QString> m_texts;
};

} // namespace pdf
