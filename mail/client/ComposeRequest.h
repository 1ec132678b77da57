#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// A request to open a compose window: recipients, and files to attach.
//
// Another program of the same user asks by writing the request text (GBK,
// zero-terminated) into the named memory "TambrelMapFile" and posting
// WM_SHAREDCOMPOSE to the mail centre window, whose handler calls
// HandleSharedCompose(). Both the memory and the message channel are the
// user's own (win::SharedMemory, win::SingleInstance), since a request names
// files that the compose window attaches.
//
// Request text: trimmed and cut into lines (CR LF or LF); every line is
// trimmed and empty ones are skipped. A line beginning "mailto:" (any case)
// adds the rest of the line as a recipient, or, when that is empty, the next
// line; any other line is the full path of a file to attach.
struct ComposeRequest
{
    static constexpr char kMemoryName[] = "TambrelMapFile";
    static constexpr qsizetype kMemorySize = 1000;

    // The To text: every recipient followed by ",".
    QString to;
    QStringList files;

    // Adds the recipients and files of a request text to this request (the
    // compose window first puts its own recipients into to).
    void readLines(QStringView text);

    // The request text in the named memory, up to its first zero byte and
    // never beyond kMemorySize bytes; nullopt when the memory cannot be
    // created, opened or mapped.
    [[nodiscard]] static std::optional<QString> readSharedMemory(const QString &name = QLatin1String(kMemoryName));

    // What opens the compose window of a request from outside: a new message
    // with no template and the request's recipients and files.
    using Handler = std::function<void(const ComposeRequest &)>;
    // Replaces the handler (an empty one ignores requests); returns the one
    // before.
    static Handler setHandler(Handler handler);

    // The WM_SHAREDCOMPOSE handler: reads the memory and hands the request to
    // the handler; a memory that cannot be read is ignored.
    static void HandleSharedCompose(const QString &name = QLatin1String(kMemoryName));
};
