// GMime's reading of a message file, for the comparison tests. GMime's glib
// headers come before any Qt header (Qt defines "signals"), so this file is
// built without the precompiled header.
#ifdef HAVE_GMIME
#include <fcntl.h>
#include <gmime/gmime.h>
#endif

#include "MailCorpus.h"

namespace mailcorpus {

#ifdef HAVE_GMIME
namespace {

// GMime gives null for absent values, which becomes a null QString rather than an empty one.
QString text(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// Reads only the first entry of the list; a null name pointer skips the name. The address is set
// only when that entry is a mailbox rather than a group, otherwise the caller's string is left
// untouched.
void firstMailbox(InternetAddressList *list, QString *name, QString *address)
{
    if (!list || internet_address_list_length(list) == 0)
        return;
    InternetAddress *a = internet_address_list_get_address(list, 0);
    if (name)
        *name = text(internet_address_get_name(a));
    if (INTERNET_ADDRESS_IS_MAILBOX(a))
        *address = text(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
}

// Callback for g_mime_message_foreach. A leaf part with a filename is recorded as an attachment,
// and the first unnamed text/plain part becomes the body. r->body stays null until then, which is
// how later text parts are skipped, and an empty text still gives a non-null empty string.
void visit(GMimeObject *, GMimeObject *part, gpointer data)
{
    auto *r = static_cast<Reading *>(data);
    if (!GMIME_IS_PART(part))
        return;
    if (const char *name = g_mime_part_get_filename(GMIME_PART(part)))
        r->attachments.append(text(name));
    if (r->body.isNull() && GMIME_IS_TEXT_PART(part) && !g_mime_part_get_filename(GMIME_PART(part))) {
        GMimeContentType *type = g_mime_object_get_content_type(part);
        if (g_mime_content_type_is_type(type, "text", "plain")) {
            char *body = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
            r->body = body ? QString::fromUtf8(body) : QStringLiteral("");
            g_free(body);
        }
    }
}

} // namespace
#endif

// Without GMime, sets *available to false and returns an empty Reading. Otherwise it fills the
// sender, the Reply-To address, the subject, the plain body and the attachment names, or sets
// error if the file cannot be opened or parsed.
Reading gmimeReading(const QString &emlPath, bool *available)
{
    Reading r;
#ifndef HAVE_GMIME
    *available = false;
    Q_UNUSED(emlPath);
    return r;
#else
    *available = true;
    // g_mime_init runs once per process, through the static's one-time initialisation.
    static const bool initialised = [] {
        g_mime_init();
        return true;
    }();
    Q_UNUSED(initialised);
    GMimeStream *stream = g_mime_stream_fs_open(emlPath.toLocal8Bit().constData(), O_RDONLY, 0644, nullptr);
    if (!stream) {
        r.error = QStringLiteral("cannot open ") + emlPath;
        return r;
    }
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
    if (message) {
        firstMailbox(g_mime_message_get_from(message), &r.fromName, &r.fromAddress);
        firstMailbox(g_mime_message_get_reply_to(message), nullptr, &r.replyTo);
        r.subject = text(g_mime_message_get_subject(message));
        g_mime_message_foreach(message, visit, &r);
        g_object_unref(message);
    } else {
        r.error = QStringLiteral("GMime read no message");
    }
    // The parser and stream are released on both the message and no-message paths.
    g_object_unref(parser);
    g_object_unref(stream);
    return r;
#endif
}

} // namespace mailcorpus
