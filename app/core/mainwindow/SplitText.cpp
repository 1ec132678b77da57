/*
 * Splits text in one pass, tracking whether it is inside double quotes and how deep inside angle
 * brackets, and appends every non-empty piece between splitting separators.
 */
#include "app/core/mainwindow/SplitText.h"

void SplitText(QStringView text, QChar separator, QStringList &list)
{
    list.clear();
    bool quoted = false;
    int angle = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const QChar c = i < text.size() ? text[i] : separator;
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'<')
            ++angle;
        else if (!quoted && c == u'>' && angle > 0)
            --angle;
        if (c != separator || ((quoted || angle > 0) && i < text.size()))
            continue;
        if (i > start)
            list.append(text.sliced(start, i - start).toString());
        start = i + 1;
    }
}
