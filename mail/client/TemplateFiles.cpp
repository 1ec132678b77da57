/*
 * Finds the template folder, sorts file names into text and HTML templates by their lower-cased
 * extension, and lists a folder's templates with the text ones first. Both tests share
 * lowerExtension, so matching ignores case.
 */
#include "mail/client/TemplateFiles.h"

#include "mail/engine/FileFunctions.h"

QString TemplateFiles::Folder(const QString &programFolder)
{
    QString folder = programFolder;
    // The slash is added only when missing, so "a/b" and "a/b/" give the same folder.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("Template/");
}

namespace {

QString lowerExtension(QStringView fileName)
{
    // Takes the text from the last dot, so "x.y.TXT" gives ".txt"; a name without a dot gives an
    // empty string, which matches no extension.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.sliced(dot).toString().toLower();
}

} // namespace

bool TemplateFiles::IsTextTemplate(QStringView fileName)
{
    return lowerExtension(fileName) == u".txt";
}

bool TemplateFiles::IsTemplate(QStringView fileName)
{
    const QString extension = lowerExtension(fileName);
    return extension == u".txt" || extension == u".htm" || extension == u".html";
}

QStringList TemplateFiles::ListTemplateFiles(const QString &folder)
{
    QStringList texts;
    QStringList pages;
    for (const QString &name : mail::ListFiles(folder + QStringLiteral("*.*"))) {
        // Prepending reverses the found order among text templates; HTML templates keep it.
        if (IsTextTemplate(name))
            texts.prepend(name);
        else if (IsTemplate(name))
            pages.append(name);
    }
    return texts + pages;
}
