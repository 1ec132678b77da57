#pragma once

#include <span>

// The main window's menus as data, read by MainMenu.
//
// Rows in menu order. level 0 is a top menu, 1 an entry of a top menu, 2 an
// entry of a submenu; a row followed by rows of a greater level is a submenu.
// The caption "-" is a separator. target says what an entry does:
//   "Tfrm_X"          opens the child window class through the window opener
//                     (OpenMDIChild with the main window, id and caption)
//   "admin:Tfrm_X"    the administrator prompt first, then the same
//   "modal:Tfrm_X"    makes the window without owner, shows it modally, frees it
//   "window:Tfrm_X"   makes the window and shows it as a child without a tab
//   "cmd:Name"        a command of the main window or of CommandRegistry,
//                     given the id
// hidden: hidden in the design, and nothing shows it. key: the name the menu
// states use, when not the caption (separators, captions that repeat).
struct MenuRow
{
    int level;
    const char16_t *caption;
    const char *target = nullptr;
    int id = 0;
    bool hidden = false;
    const char16_t *key = nullptr;
    const char *shortcut = nullptr;
};

std::span<const MenuRow> mainMenuRows();

// Which menus show: as designed (at start), while the account set is being
// initialised, while it is in use, after it was closed, while "打开账套" waits
// for the choice, and the entries that opening an account set again brings
// back (followed by Initialising or InUse).
enum class MenuState { Design, Initialising, InUse, Closed, Opening, Reopened };

// What a state shows and hides (by key); entries not named keep their state,
// and entries hidden in the design stay hidden. basicCaption: the caption of
// "基本资料" (null: unchanged). Design has no rule: every entry takes its
// designed visibility.
struct MenuStateRule
{
    std::span<const char16_t *const> shown;
    std::span<const char16_t *const> hidden;
    const char16_t *basicCaption;
};

const MenuStateRule &menuStateRule(MenuState state);
