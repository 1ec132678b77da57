#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// The scripted SMSC of tests/platform/sms/smpp_gateway.pl (Perl, Net::SMPP)
// on a free port of 127.0.0.1, for the tests of the SMS library and of the
// SMS windows. The options are the script's ("--refuse=139...",
// "--receipt=138...:DELIVRD", "--balance=42", ...). What the gateway received
// comes back as events, one JSON object each ("bind", "submit", "query", ...).
class SmppTestGateway
{
public:
    explicit SmppTestGateway(const QStringList &options = {});
    ~SmppTestGateway();
    SmppTestGateway(const SmppTestGateway &) = delete;
    SmppTestGateway &operator=(const SmppTestGateway &) = delete;

    [[nodiscard]] bool isListening() const { return m_port != 0; }
    [[nodiscard]] quint16 port() const { return m_port; }
    // "127.0.0.1:port", as the library takes it.
    [[nodiscard]] QByteArray server() const;

    // Sends the bound client a message from a mobile.
    void deliver(const QString &from, const QString &to, const QString &text);
    // The same with the octets of short_message as they stand, in a coding.
    void deliverOctets(const QString &from, const QString &to, int coding, const QByteArray &octets);
    // Writes bytes to the bound client as they stand (a PDU made by hand).
    void sendRaw(const QByteArray &bytes);
    // Closes the bound client's connection from the gateway's side.
    void closeClient();
    // Every event so far of that name (all events for an empty name).
    [[nodiscard]] QList<QJsonObject> events(const QString &name = {});
    // Runs the event loop until count events of that name have come.
    bool waitFor(const QString &name, int count = 1, int timeoutMs = 30000);

private:
    void collect();
    void command(const QJsonObject &command);

    QProcess m_process;
    QByteArray m_pending;
    QList<QJsonObject> m_events;
    quint16 m_port = 0;
};

} // namespace testsupport
