#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace mail {

class MailSource;
class TMailMessage;

// One leaf part of a message: its header values and where its encoded body
// lies in the message source. The body is not held: LoadData() reads it from
// the message (its source while that is in memory, else its file) and decodes
// it; FreeData() drops it again. Used by one thread at a time, like its
// message.
class TMimeMessage
{
public:
    explicit TMimeMessage(TMailMessage *message = nullptr);
    TMimeMessage(const TMimeMessage &) = delete;
    TMimeMessage &operator=(const TMimeMessage &) = delete;

    // Reads the header of the part source[first..last] and the extent of its
    // body. Stops after the content type when the part is a multipart (the
    // caller parses its inner parts). closedByDelimiter: a delimiter line
    // follows last, so last's line end belongs to the delimiter, not the body.
    void Parse(const MailSource &source, qsizetype first, qsizetype last, bool closedByDelimiter = true);

    // Reads and decodes the body; false (data left empty) when there is none
    // or it cannot be read.
    bool LoadData();
    // Decodes data by the transfer encoding (base64 up to its first invalid
    // byte, quoted-printable; anything else as it is).
    void Decode();
    // The same for bytes of a body in the given transfer encoding.
    static void DecodeTransfer(const QByteArray &transferEncoding, QByteArray &bytes);
    void FreeData();
    [[nodiscard]] const QByteArray &data() const { return m_data; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    // Replaces the data (the display step puts prepared HTML here).
    void setData(QByteArray data);

    // The encoded body as it stands in the message; nullopt when it cannot be
    // read. Forwarding copies these bytes unchanged.
    [[nodiscard]] std::optional<QByteArray> encodedBody() const;

    // Loads, writes the decoded body to path (created or replaced), frees.
    // A failure says "保存文件失败:" + path and gives false.
    bool SaveToFile(const QString &path);
    // Writes the part under its file name (unnamed HTML as "EmailTmp.htm";
    // any other unnamed part is not written) into its message's own folder
    // below cacheFolder (TMailMessage::CachePathFor), and gives the path, ""
    // when nothing was written. decodeFirst loads the body first; without it
    // the data set before is written.
    QString SaveToCache(bool decodeFirst, const QString &cacheFolder);

    // The charset parameter of the content type, lower case, unquoted.
    [[nodiscard]] QByteArray charset() const;

    // Header values: content type, transfer encoding and disposition lower
    // case with their parameters; the content id without "<" ">".
    [[nodiscard]] const QByteArray &contentType() const { return m_contentType; }
    [[nodiscard]] const QByteArray &transferEncoding() const { return m_transferEncoding; }
    [[nodiscard]] const QByteArray &disposition() const { return m_disposition; }
    [[nodiscard]] const QString &contentId() const { return m_contentId; }
    // The decoded file name reduced to a safe base name (SafeFileName).
    [[nodiscard]] const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = SafeFileName(name); }
    [[nodiscard]] const QString &savedPath() const { return m_savedPath; }
    [[nodiscard]] TMailMessage *message() const { return m_message; }
    void setMessage(TMailMessage *message) { m_message = message; }
    [[nodiscard]] qint64 bodyOffset() const { return m_bodyOffset; }
    [[nodiscard]] qint64 encodedLength() const { return m_encodedLength; }
    // 0 makes the body unreadable (executable parts of an HTML page).
    void setEncodedLength(qint64 length) { m_encodedLength = length; }

    // A name from a message reduced to something safe to use as a file name
    // and to show: its last path component (after "/", or after "\" when
    // the name is a Windows path such as "C:\dir\a.txt"; elsewhere a
    // backslash is kept as part of the name), control characters and
    // bidirectional controls (U+202A..U+202E, U+2066..U+2069, which could
    // show "exe.pdf" for a name ending in "fdp.exe") dropped, the other
    // characters files may not hold turned into "_", trimmed, at most 200
    // bytes (the extension kept). "", "." and ".." give "".
    [[nodiscard]] static QString SafeFileName(const QString &name);

private:
    TMailMessage *m_message = nullptr;
    QByteArray m_contentType;
    QByteArray m_transferEncoding;
    QByteArray m_disposition;
    QString m_contentId;
    QString m_fileName;
    QString m_savedPath;
    QByteArray m_data;
    bool m_loaded = false;
    qint64 m_bodyOffset = 0;
    qint64 m_encodedLength = 0;
};

} // namespace mail
