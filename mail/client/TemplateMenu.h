#pragma once

#include <QString>

#include <functional>

class QMenu;

// The drop-down menus of templates under the compose buttons of the mail
// centre and the message window.
struct TemplateMenu
{
    // What an item runs: the menu's tag (a ComposeKind), the template's name
    // and whether it is a text template (the item's hint "txt").
    using Handler = std::function<void(int tag, const QString &templateName, bool textTemplate)>;

    // Refills menu with one item per template of programFolder's "Template"
    // folder (the text templates first, hint "txt"; the HTML ones after,
    // hint "html"), each carrying tag; without templates one inert item
    // "没有任何模板".
    static void Fill(QMenu *menu, const QString &programFolder, int tag, const Handler &handler);
};
