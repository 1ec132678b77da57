#pragma once

#include <functional>

class QMdiArea;
class QWidget;

// The change of operator for the child windows that stay open across it.
//
// Before the new operator is logged in, each window whose edit holds changes
// not saved asks "该记录没有保存，是否保存？" (是, 否, 取消), shown in front:
// 是 saves, 否 drops, 取消 abandons the change. Those changes were made by
// the operator logged in, so they are saved in his name or not at all, and
// nothing of his is left for the next operator to save. Then the windows
// the new operator's rights would refuse him on opening close, as the
// previous operator's; logIn() puts the new operator into the login record;
// the windows left take his rights (what they grant comes back, what they
// refuse goes) and read again what depends on the operator (a bill list
// limited by his view range, his own contact records or messages).
//
// False when the previous operator stays logged in: a 取消, a save the
// database or the window refused, or a window that would not close. The
// windows' rights are read before anything changes; a database error then
// passes on with nothing changed.
bool HandOverWindows(QMdiArea &area, int newOpId, const std::function<void()> &logIn);

// Marks a window opened behind the administrator's password ("账套选项",
// "程式清单"): a new operator keeps it only when that password would let
// him open it, being the administrator or the password being empty.
void MarkAdminWindow(QWidget *window);
