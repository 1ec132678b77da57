#pragma once

#include <string>

namespace testsupport {

// The port of the test run's Firebird server (scripts/run-tests starts it):
// TARVO_TEST_FIREBIRD_PORT, or 5078, the program's. Another build's test run
// may hold 5078, and then this run's server listens elsewhere.
int firebirdTestPort();

// Whether that server answers on 127.0.0.1.
bool firebirdTestServerAnswers();

// Why a test of the program's own road to a server (which always names port
// 5078) cannot run: the run's server is on another port or does not answer.
// Empty when it can.
std::string whyNoTestServerOnTheProgramsPort();

} // namespace testsupport
