/*
 * Checks the two things the engine needs before it starts: the sandbox must be off when running as
 * root, and the helper process must exist and be executable. prepare sets the environment before
 * the application exists. problem reports what is wrong, and ensureUsable turns that report into
 * an AppError.
 */
#include "app/core/browser/WebEngineStart.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

#include <unistd.h>

#include "app/core/kit/AppError.h"

namespace {

constexpr char kDisableSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr char kChromiumFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kProcessPath[] = "QTWEBENGINEPROCESS_PATH";

bool sandboxOff()
{
    // Either switch counts as off: the sandbox variable set to a nonzero number, or the
    // --no-sandbox Chromium flag.
    return qEnvironmentVariableIntValue(kDisableSandbox) != 0
           || qEnvironmentVariable(kChromiumFlags).contains(QLatin1String("--no-sandbox"));
}

QString helperProcess()
{
    // A helper path set in the environment wins over the one in Qt's install folder.
    const QString set = qEnvironmentVariable(kProcessPath);
    if (!set.isEmpty())
        return set;
    return QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath))
        .filePath(QStringLiteral("QtWebEngineProcess"));
}

} // namespace

void WebEngineStart::prepare()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet(kDisableSandbox))
        qputenv(kDisableSandbox, "1");
}

QString WebEngineStart::problem()
{
    if (::geteuid() == 0 && !sandboxOff())
        return QStringLiteral("网页引擎不能以root身份在沙箱中运行，请以普通用户身份运行本程序。");
    const QFileInfo helper(helperProcess());
    if (!helper.isFile() || !helper.isExecutable())
        return QStringLiteral("找不到网页引擎的辅助程序“%1”，无法显示网页。").arg(QDir::toNativeSeparators(helper.filePath()));
    return {};
}

void WebEngineStart::ensureUsable()
{
    if (const QString why = problem(); !why.isEmpty())
        throw AppError(why);
}
