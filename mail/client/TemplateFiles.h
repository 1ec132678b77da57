#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The mail templates: the files of the folder "Template" in the program
// folder. A file whose extension in lower case is ".txt" is a plain-text
// template, ".htm" and ".html" are HTML templates; other files and folders
// are no templates. A template's name is its file name without the extension.
struct TemplateFiles
{
    // The folder, with a trailing "/".
    [[nodiscard]] static QString Folder(const QString &programFolder);

    [[nodiscard]] static bool IsTextTemplate(QStringView fileName);
    [[nodiscard]] static bool IsTemplate(QStringView fileName);

    // The template file names (without folder): the text templates in front,
    // each one found put first, then the HTML templates in the order found
    // (files are found in name order). The template menus, the account dialog
    // and the templates window list them in this order.
    [[nodiscard]] static QStringList ListTemplateFiles(const QString &folder);
};
