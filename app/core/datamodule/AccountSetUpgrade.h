#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Attachment;
}

// Brings an account set made by an earlier version of the program up to the
// tables of this one, each time it is opened. The steps are a table; each
// looks first whether it has anything to do, so a set that is up to date is
// only read. A step that fails (another workstation holds the table, say) is
// undone and tried again at the next opening; the program works with the
// older form meanwhile.
namespace AccountSetUpgrade {

// A step that failed: its name and the reason in the operator's words (the
// database's own text goes to the technical log, ServiceReport).
struct Failure
{
    QString step;
    QString error;
};

// Told before each step runs: its name, how many steps ran before it and
// how many are due in all.
using Progress = std::function<void(const QString &step, int done, int total)>;

// The names of the steps this database still needs, in order (read only).
[[nodiscard]] QStringList DueSteps(db::Attachment &database);

// Runs the steps the database needs, in order, each in a transaction of its
// own; returns those that failed. Throws nothing.
QList<Failure> Run(db::Attachment &database, const Progress &progress = {});

// The upgrade as the program opens an account set: when a step is due, the
// steps run on a connection of their own off the GUI thread under a busy box
// that names the step running, and the steps that failed are told to the
// operator in one message box. The account set stays open either way.
void RunOnOpening(db::Attachment &opened);

// Whether the column holds its text in UTF8 (false also when there is no
// such column).
[[nodiscard]] bool IsUtf8Column(db::Attachment &database, const QString &table, const QString &column);

} // namespace AccountSetUpgrade
