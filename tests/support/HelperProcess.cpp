/*
 * Starts this same test executable again, filtered to one test, with the caller's variables laid
 * over the current environment. It then waits for that process while events keep being handled,
 * and reports how it ended.
 */
#include "HelperProcess.h"

#include "WaitUntil.h"

#include <QCoreApplication>
#include <QProcess>

namespace testsupport {

int runHelperTest(const QString &testName, const QProcessEnvironment &environment, int timeoutMs,
                  QByteArray *output)
{
    QProcess process;
    // The caller's keys replace those of the same name, and everything else in the system
    // environment reaches the helper unchanged.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &key : environment.keys())
        env.insert(key, environment.value(key));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=") + testName, QStringLiteral("--gtest_also_run_disabled_tests")});
    // The event loop keeps running, so that this process can answer the helper.
    const bool finished = process.waitForStarted(timeoutMs)
        && waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    // A helper that hangs is killed and reaped, so that no stray process outlives the test.
    if (!finished)
        process.kill(), process.waitForFinished();
    if (output)
        *output = process.readAll();
    // The output is read before this check, so a caller can still print what a helper that timed
    // out or crashed had written.
    if (!finished || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace testsupport
