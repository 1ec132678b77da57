#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Message sources for the mail window tests.
namespace testmessages {

struct Part
{
    QByteArray name;
    QByteArray contentType;
    QByteArray data;
};

// A small valid PNG picture.
[[nodiscard]] QByteArray pngBytes();

// A message with subject, a text body (none when empty), an HTML body (none
// when empty) and attachments, as its file holds it (CR LF). extraHeader
// lines (each ending CR LF) go into the header.
[[nodiscard]] QByteArray message(const QByteArray &subject, const QByteArray &text, const QByteArray &html = {},
                                 const QList<Part> &attachments = {}, const QByteArray &extraHeader = {});

} // namespace testmessages
