#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace win {

// The program folder (the folder holding the running executable) and the
// mapping of the Windows-style paths the system uses ("INIFile\Connect.Ini",
// "inifile\login.jpg") onto it.
struct ProgramFolder
{
    // The program folder without a trailing slash. Thread-safe.
    [[nodiscard]] static QString path();
    // Replaces the program folder (tests, libraries hosted by another program).
    static void setPath(const QString &path);

    // resolveUnder(path(), specPath).
    [[nodiscard]] static std::optional<QString> resolve(QStringView specPath);

    // Maps relPath onto the files below root: back-slashes become slashes and
    // each component takes the name of an existing entry of its folder that
    // matches without case (the exact spelling first, else the first match in
    // sorted order). Components that do not exist yet keep the given spelling,
    // so that the result can be created. An absolute path is accepted when it
    // lies below root. ".." and any path that would leave root, also through a
    // symbolic link or a dangling one, give std::nullopt.
    // A component whose exact spelling does not exist costs a folder listing.
    [[nodiscard]] static std::optional<QString> resolveUnder(const QString &root, QStringView relPath);
};

} // namespace win
