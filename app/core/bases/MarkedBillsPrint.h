#pragma once

#include <QString>

class Tfrm_baseDanJu;

// The bills marked in the window's list, previewed together from the print
// view `printView` (its rows ordered by "客户", "单号" and "序号") with the
// template of type `templateType` named in the window's template box; the
// default layout prints each bill as its own print does (its header fields
// once, its total under its lines) and the bills' total after the last.
// Nothing happens when no row is marked.
void printMarkedBills(Tfrm_baseDanJu &window, const QString &printView, const QString &templateType);
