#include "FirebirdTestServer.h"

#include <QTcpSocket>

#include "platform/db/ConnectionString.h"

namespace testsupport {

int firebirdTestPort()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("TARVO_TEST_FIREBIRD_PORT", &ok);
    // An unset, non-numeric, zero or negative value falls back to the connection string's default
    // port.
    return ok && port > 0 ? port : int(db::ConnectionString::DefaultPort);
}

bool firebirdTestServerAnswers()
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(firebirdTestPort()));
    return socket.waitForConnected(2000);
}

std::string whyNoTestServerOnTheProgramsPort()
{
    const int port = firebirdTestPort();
    if (port != db::ConnectionString::DefaultPort)
        return "the program reaches a server at port 5078, and this run's Firebird server is on port "
               + std::to_string(port) + " (another program held 5078)";
    if (!firebirdTestServerAnswers())
        return "no Firebird server on 127.0.0.1:5078 (make test starts one)";
    return {};
}

} // namespace testsupport
