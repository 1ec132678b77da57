#pragma once

#include <QByteArray>
#include <QString>

namespace win {

// Named memory that processes of the same user share, in place of Windows'
// named file mappings backed by the paging file ("TambrelMapFile").
//
// Built on POSIX shared memory: the object is named "/<name>-<uid>", so two
// users of one machine never meet, and it is created readable and writable by
// its owner only. An object of that name owned by somebody else is refused, so
// another user cannot plant content for us. New memory reads as zero bytes.
// Unlike a Windows mapping, the object outlives the last process that closes
// it (until remove() or the end of the session), so a writer may close its
// handle as soon as it has written.
//
// There is no lock: a writer fills the memory and then tells the reader with a
// window message, as on Windows.
class SharedMemory
{
public:
    SharedMemory(const QString &name, qsizetype size);
    ~SharedMemory();
    SharedMemory(const SharedMemory &) = delete;
    SharedMemory &operator=(const SharedMemory &) = delete;

    // Creates the memory or opens the existing one; false on failure, with the
    // reason in errorString().
    bool open();
    void close();
    [[nodiscard]] bool isOpen() const { return m_data != nullptr; }
    [[nodiscard]] qsizetype size() const { return m_size; }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString errorString() const { return m_error; }

    // Bytes from offset, count of them (-1: up to the end); empty when closed.
    [[nodiscard]] QByteArray read(qsizetype offset = 0, qsizetype count = -1) const;
    // Writes the bytes at offset; false when closed or when they do not fit.
    bool write(const QByteArray &bytes, qsizetype offset = 0);

    // Deletes the named object of this user (its content is gone once every
    // process has closed it).
    static bool remove(const QString &name);

private:
    QString m_name;
    qsizetype m_size;
    char *m_data = nullptr;
    QString m_error;
};

} // namespace win
