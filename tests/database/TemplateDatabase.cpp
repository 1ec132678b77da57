#include "TemplateDatabase.h"

#include "platform/db/ConnectionString.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// The restored template: the build's, or one restored once for this process.
const QString &pristineAccountSet()
{
    static QTemporaryDir cache;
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
    QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (gbak.isEmpty())
        fail(QStringLiteral("gbak not found"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(gbak, {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                         backup, database});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        fail(QStringLiteral("restoring %1 failed: %2")
                 .arg(backup, QString::fromLocal8Bit(process.readAll())));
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
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db.open(db::ConnectionString::parse(path));
}
