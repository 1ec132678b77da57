#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

// Runs one test of the running test executable in a second process, for
// cases that need a real other process (shared memory, a second start); the
// event loop runs while it waits. The
// helper test is usually a DISABLED_ one that only acts when the environment
// names it. Returns the process's exit code (-1 when it did not finish in
// time or crashed); its output goes to *output when given.
int runHelperTest(const QString &testName, const QProcessEnvironment &environment, int timeoutMs = 20000,
                  QByteArray *output = nullptr);

} // namespace testsupport
