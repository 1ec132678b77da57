#pragma once

class QAction;
class QKeySequence;
class QString;
class QWidget;

// An action of a window: its caption, shortcut and object name. It belongs
// to the window, reacts to its shortcut while the focus is inside the
// window, and starts enabled.
QAction *MakeWindowAction(QWidget *window, const QString &caption, const QKeySequence &key, const char *objectName);

// The actions the document and report windows share, made from one table
// by object name ("act_find", "actexportExcel", ...): caption, shortcut and
// hint (the tool tip; some hints name keys other than the shortcut, as the
// windows always have), made with MakeWindowAction. An unknown name gives an
// action captioned with the name.
QAction *MakeStandardAction(QWidget *window, const char *objectName);

// A menu item captioned apart from its action ("修改" for "编辑", "查找……"):
// it triggers the action and follows its rights and state (shown, enabled).
QAction *MenuItemFor(QAction *action, const QString &caption, QWidget *window);
