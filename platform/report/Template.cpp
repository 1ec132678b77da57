#include "platform/report/Template.h"

namespace report {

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
