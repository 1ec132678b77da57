#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>

// Clears the list and adds the pieces of the text between separators, leaving
// out empty pieces ("a,,b," gives "a" and "b").
void SplitText(QStringView text, QChar separator, QStringList &list);
