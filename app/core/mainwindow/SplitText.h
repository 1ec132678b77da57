#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>

// Clears the list and adds the pieces of the text between separators, leaving
// out empty pieces ("a,,b," gives "a" and "b"). A separator inside double
// quotes or angle brackets does not split, so that a quoted item or display
// name stays one piece: "\"Li, Ming\" <lm@x.com>,b" gives two pieces. Pieces
// are kept as they stand, quotes included.
void SplitText(QStringView text, QChar separator, QStringList &list);
