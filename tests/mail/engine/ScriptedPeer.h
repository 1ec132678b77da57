#pragma once

#include <QByteArray>

#include <atomic>
#include <functional>
#include <mutex>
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
        // Like send; false once the client has gone.
        bool trySend(QByteArrayView bytes);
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

// A relay on an ephemeral port of 127.0.0.1 to a server on another port,
// for the first client that connects: what the client sends is kept, to
// show what went over the wire.
class WireTap
{
public:
    explicit WireTap(quint16 target);
    ~WireTap();

    [[nodiscard]] quint16 port() const { return m_port; }
    // The bytes the client sent so far.
    [[nodiscard]] QByteArray fromClient() const;

private:
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic_bool m_stop{false};
    mutable std::mutex m_mutex;
    QByteArray m_fromClient;
    std::thread m_thread;
};
