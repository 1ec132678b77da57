#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// Rewrites the file references of one attribute ("src", "background") in an
// HTML text, scanning the raw text the way the editor always has, so that
// unquoted values holding blanks still resolve:
// - a value starts after "=" preceded directly by the attribute name (any case);
// - it ends behind its second double or single quote, or at the first blank
//   after which the text read so far names an existing file, else at ">" or
//   the end of the text;
// - one leading and one trailing quote are dropped from it.
//
// A value names a file "by itself" when it is an absolute path of an existing
// file; "through the base folder" when it is relative and baseFolder + value
// is an existing file. Values that name no file are left untouched.
class FileReferences
{
public:
    // Decides whether a file may be sent inside the mail.
    using FilePolicy = std::function<bool(const QString &path)>;

    // Relative values found through the base folder become the quoted absolute
    // path baseFolder + value.
    [[nodiscard]] static QString makeAbsolute(const QString &html, const QString &baseFolder,
                                              QStringView attribute);

    // Values naming a file that mayInline accepts become the quoted content id
    // "cid:<n>@domain", n being files->size() before the file's path is appended.
    // Other values are left as they are.
    [[nodiscard]] static QString toContentIds(const QString &html, const QString &baseFolder,
                                              QStringView attribute, const QString &domain,
                                              QStringList *files, const FilePolicy &mayInline);

    // The existing file a value names: the value itself, else baseFolder + value;
    // empty when neither is a file.
    [[nodiscard]] static QString resolve(const QString &value, const QString &baseFolder);
};
