#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtGui/QRawFont>

#include <memory>
#include <vector>

namespace pdf {

// The code points of an installed font that share one glyph. CJK fonts draw
// a Kangxi radical (U+2F00..), a supplement radical (U+2E80..) and some
// extension A ideographs with the glyph of a unified ideograph (⾦ and 金,
// ⻚ and 页, 㬵 and 胶); Qt's PDF writer gives such a glyph the lowest code
// point, so the text layer would read the radical. For each glyph this
// prefers a unified ideograph, then an extension A one, then a compatibility
// one, then any character over a control character (DejaVu and Noto give the
// tab the space's glyph).
class GlyphAliases
{
public:
    // The installed font whose 'name' table is `nameTable`, byte for byte, as
    // Qt embeds it with a font subset; null when no font of this process has
    // it. Each font is read once a run (any thread).
    [[nodiscard]] static std::shared_ptr<const GlyphAliases> forNameTable(const QByteArray &nameTable);

    // The code point that the glyph of `shown` stands for: `shown` unless
    // the font gives that glyph to a character of a better kind.
    [[nodiscard]] char16_t preferred(char16_t shown) const;

private:
    explicit GlyphAliases(const QRawFont &font);

    std::vector<quint32> m_glyphOf;    // by code point of the basic plane
    QHash<quint32, char16_t> m_best;   // by glyph
};

} // namespace pdf
