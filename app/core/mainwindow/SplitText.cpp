#include "app/core/mainwindow/SplitText.h"

void SplitText(QStringView text, QChar separator, QStringList &list)
{
    list.clear();
    for (QStringView piece : text.tokenize(separator, Qt::SkipEmptyParts))
        list.append(piece.toString());
}
