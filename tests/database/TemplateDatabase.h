#pragma once

// A fresh database made by the build, in a temporary folder of its own,
// attached with the embedded engine.
//
// The account set is the template backup TARVO_PROGRAM_DIR "/sample/sample.fbk"
// restored: the build restores it once (database/template.restored.fdb, with
// forced writes off for speed) and every fixture copies that file, so each
// test starts from the template as a new account set does, without paying
// for a restore. Without the build's copy the fixture restores the backup
// itself, once per process. The list database is a copy of the one the
// build made (with the ready account set in TBL_ZD).

#include "platform/db/Attachment.h"

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

class TemplateDatabase
{
public:
    enum class Kind { AccountSet, AccountList };

    // Throws std::runtime_error when the database cannot be made.
    explicit TemplateDatabase(Kind kind = Kind::AccountSet);

    // Restores a backup into a new database file through the embedded
    // engine's service manager, as the new-account-set wizard does; throws
    // std::runtime_error with the service's output when it fails.
    static void restore(const QString &backup, const QString &database);
    static QString templateBackup();
    static QString restoredTemplate();
    static QString listTemplate();

    QTemporaryDir dir;
    QString path;
    db::Attachment db;
};
