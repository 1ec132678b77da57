#pragma once

#include <QString>

namespace db {
class Attachment;
}

// Brings an account set made by an earlier version of the program up to the
// tables of this one, each time it is opened. The steps are a table; each
// looks first whether it has anything to do, so a set that is up to date is
// only read. A step that fails (another workstation holds the table, say) is
// logged and undone, and tried again at the next opening; the program works
// with the older form meanwhile.
namespace AccountSetUpgrade {

// Runs every step on the freshly opened database; throws nothing.
void Run(db::Attachment &database);

// Whether the column holds its text in UTF8 (false also when there is no
// such column).
[[nodiscard]] bool IsUtf8Column(db::Attachment &database, const QString &table, const QString &column);

} // namespace AccountSetUpgrade
