#pragma once

#include <QByteArray>

#include <functional>
#include <thread>

// A server on an ephemeral port of 127.0.0.1 that plays a script against
// the first client that connects, on a thread of its own: for peers that
// misbehave in ways a real server will not.
class ScriptedPeer
{
public:
    class Connection
    {
    public:
        explicit Connection(int fd) : m_fd(fd) {}
        void send(QByteArrayView bytes);
        // One line with its line end, "" when the client closed or nothing
        // came within timeoutMs.
        QByteArray readLine(int timeoutMs = 10000);
        // Everything until the client closes (or timeoutMs of silence).
        QByteArray readAll(int timeoutMs = 10000);

    private:
        int m_fd;
        QByteArray m_pending;
    };

    explicit ScriptedPeer(std::function<void(Connection &)> script);
    ~ScriptedPeer();

    [[nodiscard]] quint16 port() const { return m_port; }
    // Waits for the script to end.
    void join();

private:
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};
