/*
 * Builds message sources for the mail window tests: a small PNG, and a multipart/mixed message
 * with CR LF line ends. Its body parts depend on which of the text and HTML bodies are given, and
 * each attachment follows as its own base64 part. Every part is opened with the MIX boundary, and
 * the message ends with the closing boundary.
 */
#include "TestMessages.h"

#include <QBuffer>
#include <QImage>

namespace testmessages {

// Paints a 4 × 4 red image and saves it as PNG through a QBuffer straight into the returned array.
QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray message(const QByteArray &subject, const QByteArray &text, const QByteArray &html,
                   const QList<Part> &attachments, const QByteArray &extraHeader)
{
    // The sender's name and the subject go out as UTF-8 base64 encoded-words. extraHeader goes in
    // before Content-Type, so its lines must end in CR LF, and the empty line closes the header.
    QByteArray out = "From: =?utf-8?B?" + QByteArray("张三").toBase64() + "?= <zhang@example.com>\r\n"
                     "To: li@example.com\r\n"
                     "Subject: =?utf-8?B?" + subject.toBase64() + "?=\r\n"
                     "Date: Mon, 14 Dec 2026 09:30:00 +0800\r\n"
                     "MIME-Version: 1.0\r\n" + extraHeader +
                     "Content-Type: multipart/mixed; boundary=\"MIX\"\r\n\r\n";
    // With both bodies, a nested multipart/alternative holds the text part and then the HTML part,
    // and it is closed by its own ALT end boundary.
    if (!text.isEmpty() && !html.isEmpty()) {
        out += "--MIX\r\nContent-Type: multipart/alternative; boundary=\"ALT\"\r\n\r\n"
               "--ALT\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + text + "\r\n"
               "--ALT\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + html + "\r\n--ALT--\r\n";
    } else if (!text.isEmpty()) {
        out += "--MIX\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + text + "\r\n";
    } else if (!html.isEmpty()) {
        out += "--MIX\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + html + "\r\n";
    }
    // Each attachment's name goes between quotes as it stands, in both Content-Type and
    // Content-Disposition.
    for (const Part &part : attachments) {
        out += "--MIX\r\nContent-Type: " + part.contentType + "; name=\"" + part.name + "\"\r\n"
               "Content-Transfer-Encoding: base64\r\n"
               "Content-Disposition: attachment; filename=\"" + part.name + "\"\r\n\r\n"
               + part.data.toBase64() + "\r\n";
    }
    // The closing boundary ends the message even when it has no body and no attachments.
    return out + "--MIX--\r\n";
}

} // namespace testmessages
