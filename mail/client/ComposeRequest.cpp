/*
 * Reads a compose request that another process has left as GBK text in named shared memory, parses
 * its lines into recipients and files, and passes the result to one replaceable handler.
 * HandleSharedCompose runs these steps in order: read the memory, check that a handler is set,
 * parse, then call.
 */
#include "mail/client/ComposeRequest.h"

#include "platform/win/Gbk.h"
#include "platform/win/SharedMemory.h"

#include <utility>

namespace {

ComposeRequest::Handler &handler()
{
    static ComposeRequest::Handler h;
    return h;
}

bool startsWithMailto(QStringView line)
{
    return line.startsWith(u"mailto:", Qt::CaseInsensitive);
}

} // namespace

void ComposeRequest::readLines(QStringView text)
{
    const QList<QStringView> lines = text.trimmed().split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (!startsWithMailto(line)) {
            files.append(line.toString());
            continue;
        }
        // 7 is the length of "mailto:". When nothing follows it, the next line is taken as the
        // address, and i moves past that line so it is not also read as a file.
        QStringView address = line.sliced(7).trimmed();
        if (address.isEmpty() && i + 1 < lines.size())
            address = lines[++i].trimmed();
        // A "mailto:" with no address adds nothing (a lone "," would stand
        // for an empty recipient).
        if (!address.isEmpty())
            to += address + u',';
    }
}

std::optional<QString> ComposeRequest::readSharedMemory(const QString &name)
{
    win::SharedMemory memory(name, kMemorySize);
    if (!memory.open())
        return std::nullopt;
    QByteArray bytes = memory.read(0, kMemorySize);
    memory.close();
    // Only bytes before the first zero are decoded; a block with no zero keeps all kMemorySize
    // bytes.
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return win::Gbk::toUnicode(bytes);
}

ComposeRequest::Handler ComposeRequest::setHandler(Handler h)
{
    return std::exchange(handler(), std::move(h));
}

void ComposeRequest::HandleSharedCompose(const QString &name)
{
    const std::optional<QString> text = readSharedMemory(name);
    if (!text || !handler())
        return;
    ComposeRequest request;
    request.readLines(*text);
    handler()(request);
}
