/*
 * Gives named memory on POSIX shared memory. open() creates or opens the object named after the
 * caller's name and the user id, refuses it unless this user owns it and others have no access,
 * grows it to the wanted size and maps it. It then closes the descriptor, since the mapping stays
 * valid without it. read() and write() copy bytes within the mapping, bounded by the size given at
 * construction; close() unmaps, and remove() unlinks the name without touching any mapping.
 */
#include "platform/win/SharedMemory.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

// Example: "grid" with uid 1000 gives "/grid-1000"; a slash inside the name would add a second
// one, which is why open() refuses such names.
QByteArray systemName(const QString &name)
{
    return '/' + name.toUtf8() + '-' + QByteArray::number(::getuid());
}

QString systemError(const char *what)
{
    return QLatin1String(what) + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

SharedMemory::SharedMemory(const QString &name, qsizetype size) : m_name(name), m_size(size) {}

SharedMemory::~SharedMemory()
{
    close();
}

bool SharedMemory::open()
{
    if (isOpen())
        return true;
    m_error.clear();
    if (m_name.isEmpty() || m_name.contains(QLatin1Char('/')) || m_size <= 0) {
        m_error = QStringLiteral("invalid shared memory name or size");
        return false;
    }
    const int fd = ::shm_open(systemName(m_name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        m_error = systemError("shm_open");
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok)
        m_error = systemError("fstat");
    else if (info.st_uid != ::getuid() || (info.st_mode & (S_IRWXG | S_IRWXO))) {
        m_error = QStringLiteral("shared memory %1 belongs to another user or is open to others").arg(m_name);
        ok = false;
    } else if (info.st_size < m_size && ::ftruncate(fd, m_size) != 0) {
        m_error = systemError("ftruncate");
        ok = false;
    }
    if (ok) {
        void *data = ::mmap(nullptr, size_t(m_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (data == MAP_FAILED)
            m_error = systemError("mmap");
        else
            m_data = static_cast<char *>(data);
    }
    ::close(fd);
    return isOpen();
}

void SharedMemory::close()
{
    if (m_data)
        ::munmap(m_data, size_t(m_size));
    m_data = nullptr;
}

QByteArray SharedMemory::read(qsizetype offset, qsizetype count) const
{
    if (!m_data || offset < 0 || offset > m_size)
        return {};
    // Example: with size 100, read(90, 50) clips count to 10, and read(100) gives an empty array.
    if (count < 0 || count > m_size - offset)
        count = m_size - offset;
    return QByteArray(m_data + offset, count);
}

bool SharedMemory::write(const QByteArray &bytes, qsizetype offset)
{
    if (!m_data || offset < 0 || offset > m_size || bytes.size() > m_size - offset)
        return false;
    std::memcpy(m_data + offset, bytes.constData(), size_t(bytes.size()));
    return true;
}

bool SharedMemory::remove(const QString &name)
{
    return ::shm_unlink(systemName(name).constData()) == 0;
}

} // namespace win
