#pragma once

#include <functional>

namespace testsupport {

// Runs the event loop until the condition holds or the time is up; returns
// the condition's last value. The time only bounds a hang: a loaded machine
// may take long for what an idle one does at once.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 30000);

} // namespace testsupport
