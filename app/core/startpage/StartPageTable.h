#pragma once

#include <span>

// The start page as data, read by TfrmSubFram.

// A tile or a link. It runs the main-menu entry menuKey (the caption when
// null), or, with a dialog class, opens that add dialog with dialogCaption
// for an operator who may add to its module.
// picture: the tile's picture file in the program folder's "StartPage".
struct StartEntry
{
    const char16_t *caption;
    const char16_t *menuKey = nullptr;
    const char *picture = nullptr;
    const char *dialogClass = nullptr;
    const char16_t *dialogCaption = nullptr;
    // A dialog entry: the module codes (";" between) on one of which the
    // operator needs the add right, as adding from the module's list does.
    const char16_t *addRight = nullptr;
};

// A page: its tiles and a bar of two link groups, "相关功能" and a group of
// reports (or queries) captioned reportsCaption. A page without links has no
// bar.
struct StartPageDef
{
    const char16_t *caption;
    std::span<const StartEntry> tiles;
    std::span<const StartEntry> functions;
    std::span<const StartEntry> reports;
    const char16_t *reportsCaption;
};

std::span<const StartPageDef> startPages();
