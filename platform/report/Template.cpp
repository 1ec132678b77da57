/*
 * Merges an item's font over the template default and counts the items on all bands.
 */
#include "platform/report/Template.h"

namespace report {

FontSpec effectiveFont(const FontSpec &defaultFont, const std::optional<FontSpec> &itemFont)
{
    FontSpec f = defaultFont;
    if (itemFont) {
        if (!itemFont->family.isEmpty())
            f.family = itemFont->family;
        if (itemFont->size > 0)
            f.size = itemFont->size;
        // The style flags come from the item font as set, so an item font without bold turns bold
        // off even when the default font is bold.
        f.bold = itemFont->bold;
        f.italic = itemFont->italic;
        f.underline = itemFont->underline;
    }
    return f;
}

bool Template::isEmpty() const
{
    if (title || pageHeader || detail || summary || pageFooter)
        return false;
    for (const Group &g : groups)
        if (g.header || g.footer)
            return false;
    return true;
}

int Template::itemCount() const
{
    int n = 0;
    // Absent bands add nothing; group headers and footers count like the other bands.
    auto add = [&n](const std::optional<Band> &b) {
        if (b)
            n += int(b->items.size());
    };
    add(title);
    add(pageHeader);
    add(detail);
    add(summary);
    add(pageFooter);
    for (const Group &g : groups) {
        add(g.header);
        add(g.footer);
    }
    return n;
}

} // namespace report
