#pragma once

// The record the e-mail library hands to the host window with its notices
// WM_MAILSENT (0x401, a mail was sent) and WM_MAILRECEIVED (0x402, a mail was
// stored): wParam holds the record's address, lParam is 0. Part of the
// library's interface to its host, so it uses no Qt or library type.
//
// Every word is pointer-sized (word i at byte offset 8·i on 64-bit Linux).
// Texts are zero-terminated GBK, a character GBK lacks in GB18030's four-byte
// form (win::GbkPlus::fromUnicode), never null except word 3 of a received
// notice. The record and everything it points to belong to the library and
// stay valid until the host's handler returns; the host copies what it keeps
// and frees nothing. When a transfer run that sent notices has ended, the
// library posts the host WM_MAILNOTICESDONE (0x40A, no parameters).

#include <cstddef>
#include <cstdint>

// One decoded attachment of a received mail.
struct MailNoticeItem
{
    const char *data;
    std::intptr_t length; // bytes at data
};

// The decoded attachments of a received mail, in the order of word 6's lines.
struct MailNoticeList
{
    void *unused;
    const MailNoticeItem *const *items; // count pointers to items
    std::intptr_t count;
};

struct MailNoticeRecord
{
    const char *fromAddress;     // 0: the sender's address
    const char *fromName;        // 1: the sender's display name
    // 2: received: To "," CC; sent: To "," CC "," BCC, the addresses the
    // server took (a refused one is left out); one trailing "," removed. A
    // reader splits at commas outside double quotes and angle brackets and
    // takes the address in angle brackets, so that an item in comma-text
    // quotes or a quoted display name ("Li, Ming" <lm@example.com>) stays one.
    const char *recipients;
    // 3: sent: the address book's name of each recipient of word 2 followed by
    // ",", one trailing "," removed; received: null
    const char *recipientNames;
    const char *subject;         // 4
    const char *date;            // 5: "YYYY-MM-DD HH:NN:SS"
    // 6: received: the attachments' file names; sent: the attachment paths,
    // then the cache copies of forwarded parts; each followed by CR LF
    const char *attachments;
    const char *body;            // 7: the HTML body when there is one, else the text
    std::intptr_t bodyLength;    // 8: bytes of word 7
    std::intptr_t bodyKind;      // 9: 1 HTML, 0 plain text
    // 10: HTML only: the cache paths of the pictures of the page, each
    // followed by CR LF; "" for plain text
    const char *picturePaths;
    const MailNoticeList *attachmentData; // 11: received only; null when sent
};

static_assert(sizeof(void *) != 8 || sizeof(MailNoticeRecord) == 96, "twelve 8-byte words");
static_assert(sizeof(void *) != 8 || offsetof(MailNoticeRecord, attachmentData) == 88, "word 11 at 88");
static_assert(sizeof(void *) != 8 || (sizeof(MailNoticeList) == 24 && sizeof(MailNoticeItem) == 16),
              "list of three words, item of two");
