#pragma once

#include <QString>

#include "platform/db/Value.h"

class Tfrm_Baseabc;

// Prints (mode as PrintWithTemplate) the rows of a print view selected by
// one key, `select` binding it as its one "?", with the list window's name,
// module code, template box and export right.
void PrintKeyedView(Tfrm_Baseabc &list, const QString &select, const db::Value &key, int mode);
