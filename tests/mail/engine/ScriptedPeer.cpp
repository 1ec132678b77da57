/*
 * Loopback helpers for the transfer tests. listenOnLoopback binds to port 0, so the system picks a
 * free port, which is then read back with getsockname. ScriptedPeer accepts one client on its own
 * thread and runs the script on it. Connection keeps unread bytes in m_pending, so readLine and
 * readAll share them. WireTap accepts one client, connects it to the target port and relays both
 * ways, polling every 100 ms so the stop flag is seen, and keeps what the client sent under a
 * mutex.
 */
#include "ScriptedPeer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int listenOnLoopback(quint16 &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(fd, 4);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

void ScriptedPeer::Connection::send(QByteArrayView bytes)
{
    trySend(bytes);
}

bool ScriptedPeer::Connection::trySend(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        // MSG_NOSIGNAL turns a closed client into an error result instead of a SIGPIPE that would
        // end the test process.
        const ssize_t n = ::send(m_fd, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        // send may take only part of the bytes, so the rest is sent on the next pass.
        bytes = bytes.sliced(n);
    }
    return true;
}

QByteArray ScriptedPeer::Connection::readLine(int timeoutMs)
{
    for (;;) {
        // A line keeps its "\n"; bytes after it stay in m_pending for the next read.
        const qsizetype nl = m_pending.indexOf('\n');
        if (nl >= 0) {
            const QByteArray line = m_pending.left(nl + 1);
            m_pending.remove(0, nl + 1);
            return line;
        }
        pollfd p{m_fd, POLLIN, 0};
        // On timeout or error an empty line is returned, and a partial line stays in m_pending.
        if (::poll(&p, 1, timeoutMs) <= 0)
            return {};
        char buffer[65536];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        m_pending.append(buffer, n);
    }
}

QByteArray ScriptedPeer::Connection::readAll(int timeoutMs)
{
    // Bytes already buffered by readLine come first, so none are lost.
    QByteArray all = std::exchange(m_pending, {});
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return all;
        char buffer[65536];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return all;
        all.append(buffer, n);
    }
}

ScriptedPeer::ScriptedPeer(std::function<void(Connection &)> script)
{
    m_listener = listenOnLoopback(m_port);
    // The thread uses this object, so the destructor joins it before closing the listener.
    m_thread = std::thread([this, script = std::move(script)] {
        pollfd p{m_listener, POLLIN, 0};
        // With no client within 30 seconds, the thread ends without running the script.
        if (::poll(&p, 1, 30000) <= 0)
            return;
        const int fd = ::accept(m_listener, nullptr, nullptr);
        if (fd < 0)
            return;
        Connection connection(fd);
        script(connection);
        ::close(fd);
    });
}

ScriptedPeer::~ScriptedPeer()
{
    // Joining first means the thread has finished with m_listener before it is closed.
    join();
    ::close(m_listener);
}

void ScriptedPeer::join()
{
    if (m_thread.joinable())
        m_thread.join();
}


WireTap::WireTap(quint16 target)
{
    m_listener = listenOnLoopback(m_port);
    m_thread = std::thread([this, target] {
        pollfd p{m_listener, POLLIN, 0};
        // Short poll timeouts let the destructor's stop flag end the wait for a client.
        while (!m_stop.load() && ::poll(&p, 1, 100) == 0) {
        }
        const int client = m_stop.load() ? -1 : ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(target);
        if (::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            pollfd both[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            bool open = true;
            while (open && !m_stop.load()) {
                // A timeout or an error only leads back to the stop check.
                if (::poll(both, 2, 100) <= 0)
                    continue;
                for (int i = 0; i < 2 && open; ++i) {
                    if (!both[i].revents)
                        continue;
                    char buffer[65536];
                    const ssize_t n = ::recv(both[i].fd, buffer, sizeof buffer, 0);
                    if (n <= 0) {
                        open = false;
                        break;
                    }
                    // Only client-to-server bytes are recorded; server replies are relayed without
                    // being kept.
                    if (i == 0) {
                        std::lock_guard lock(m_mutex);
                        m_fromClient.append(buffer, n);
                    }
                    // A temporary Connection around the other socket reuses trySend; it has no
                    // destructor here, so the socket stays open. A failed send ends nothing by
                    // itself, but the next recv on that side ends the relay.
                    ScriptedPeer::Connection(both[1 - i].fd).trySend(QByteArrayView(buffer, n));
                }
            }
        }
        ::close(server);
        ::close(client);
    });
}

WireTap::~WireTap()
{
    // The flag is set before joining; the thread sees it within about one 100 ms poll.
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

QByteArray WireTap::fromClient() const
{
    std::lock_guard lock(m_mutex);
    // A copy is taken under the lock, since the relay thread may still be appending.
    return m_fromClient;
}
