/*
 * Makes the fresh databases the tests open: each TemplateDatabase copies a source file into its
 * own temporary folder and attaches to the copy there. For an account set the source is the
 * build's restored template when that file exists. Otherwise it is a restore of the template
 * backup, made at most once per process into a folder that lasts until the process ends. The list
 * database always comes from the list template. restore drives the engine's service manager and
 * turns a database error into a std::runtime_error that carries the tail of the service output.
 */
#include "TemplateDatabase.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Services.h"

#include <QtCore/QFile>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// The restored template: the build's, or one restored once for this process.
const QString &pristineAccountSet()
{
    // Static, so the restored file outlives every fixture of the process and goes only when the
    // process ends.
    static QTemporaryDir cache;
    // The lambda runs once, on the first call, so a missing build copy costs a single restore per
    // process.
    static const QString file = [] {
        if (QFile::exists(TemplateDatabase::restoredTemplate()))
            return TemplateDatabase::restoredTemplate();
        if (!cache.isValid())
            fail(QStringLiteral("no temporary folder for the template"));
        const QString target = cache.filePath(QStringLiteral("template.fdb"));
        TemplateDatabase::restore(TemplateDatabase::templateBackup(), target);
        return target;
    }();
    return file;
}

} // namespace

QString TemplateDatabase::templateBackup()
{
    return QStringLiteral(TARVO_PROGRAM_DIR "/sample/sample.fbk");
}

QString TemplateDatabase::restoredTemplate()
{
    return QStringLiteral(TARVO_PROGRAM_DIR "/database/template.restored.fdb");
}

QString TemplateDatabase::listTemplate()
{
    return QStringLiteral(TARVO_PROGRAM_DIR "/database/zdset.template.fdb");
}

void TemplateDatabase::restore(const QString &backup, const QString &database)
{
    // As the new-account-set wizard restores: page size 4096, in this process.
    QString output;
    try {
        db::Services(db::ConnectionString::parse(database))
            .restore(backup, [&output](const QString &line) { output += line + QLatin1Char('\n'); });
    } catch (const db::DbError &e) {
        // Only the last 2000 characters of the service output go into the message, enough for the
        // engine's final complaint.
        fail(QStringLiteral("restoring %1 failed: %2\n%3").arg(backup, e.message(), output.right(2000)));
    }
}

TemplateDatabase::TemplateDatabase(Kind kind)
{
    if (!dir.isValid())
        fail(QStringLiteral("no temporary folder"));
    const QString source = kind == Kind::AccountSet ? pristineAccountSet() : listTemplate();
    path = dir.filePath(kind == Kind::AccountSet ? QStringLiteral("tarvo.fdb")
                                                 : QStringLiteral("zdset.fdb"));
    if (!QFile::copy(source, path))
        fail(QStringLiteral("cannot copy %1 to %2").arg(source, path));
    // The owner is given read and write access on the copy before attaching, so the engine can
    // open it for writing whatever the source's permissions were.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db.open(db::ConnectionString::parse(path));
}
