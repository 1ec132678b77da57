#pragma once

#include <QString>

class Tfrm_baseDanJu;

// The bills marked in the window's list, previewed together from the print
// view `printView` (its rows ordered by "客户", "单号" and "序号") with the
// template of type `templateType` named in the window's template box.
// Nothing happens when no row is marked.
void printMarkedBills(Tfrm_baseDanJu &window, const QString &printView, const QString &templateType);
