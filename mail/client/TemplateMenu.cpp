/*
 * Rebuilds a template drop-down from the template folder. Each template becomes an action titled
 * with its file title and carrying the tag and a "txt" or "html" hint; triggering it calls the
 * handler with tag, name and kind.
 */
#include "mail/client/TemplateMenu.h"

#include <QAction>
#include <QMenu>

#include "mail/client/TemplateFiles.h"
#include "mail/engine/TextFunctions.h"

void TemplateMenu::Fill(QMenu *menu, const QString &programFolder, int tag, const Handler &handler)
{
    // Clearing first keeps repeated fills from stacking items.
    menu->clear();
    const QStringList files = TemplateFiles::ListTemplateFiles(TemplateFiles::Folder(programFolder));
    for (const QString &file : files) {
        const QString name = mail::FileTitle(file);
        QAction *item = menu->addAction(name);
        item->setData(tag);
        const bool text = TemplateFiles::IsTextTemplate(file);
        const QString hint = text ? QStringLiteral("txt") : QStringLiteral("html");
        item->setToolTip(hint);
        item->setStatusTip(hint);
        // The lambda holds its own copies of handler, tag, name and text; with menu as context,
        // the connection ends when the menu is destroyed.
        QObject::connect(item, &QAction::triggered, menu, [handler, tag, name, text] { handler(tag, name, text); });
    }
    // This fallback item gets no connection, so triggering it does nothing.
    if (files.isEmpty())
        menu->addAction(QStringLiteral("没有任何模板"));
}
