/*
 * Applies a transfer run's reports to the mailboxes, each box looked up by path in the box list. A
 * stored message is matched to a listed message by its absolute file path, or added from its
 * header, and then takes the server's id, size and attachment flag. Host notices go out through a
 * blocking send. m_notifying counts the handlers still running, so that the run's end, handed to
 * whenHostIsDone, is held back until the outermost handler has returned. tellHostRunEnded then
 * posts the closing message only when this run sent at least one notice.
 */
#include "mail/engine/MailBoxApplier.h"

#include "mail/engine/MailNotice.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "platform/win/WindowMessages.h"

#include <QFileInfo>

#include <utility>

namespace mail {
namespace {

// Compares absolute paths, so a relative and an absolute spelling of one file match; returns the
// match with the highest index, or null when none matches.
TMailMessage *messageWithFile(const TMailBox &box, const QString &file)
{
    const QString wanted = QFileInfo(file).absoluteFilePath();
    for (qsizetype i = box.count() - 1; i >= 0; --i)
        if (QFileInfo(box.MessageAt(i)->file()).absoluteFilePath() == wanted)
            return box.MessageAt(i);
    return nullptr;
}

} // namespace

MailBoxApplier::MailBoxApplier(TAllBoxList &boxes, win::WindowHandle hostWindow) : m_boxes(boxes), m_host(hostWindow)
{
}

void MailBoxApplier::messageStored(const StoredMessage &stored)
{
    // stored.boxPath must name a box that GetBox returns, since the result is dereferenced here.
    TMailBox *box = m_boxes.GetBox(stored.boxPath);
    // A box loaded for the first time just now has listed the new file
    // already, without its server id.
    TMailMessage *message = messageWithFile(*box, stored.file);
    // Either way the server-side fields below are set on the message that lists the file.
    if (!message) {
        auto added = std::make_unique<TMailMessage>();
        added->LoadHeader(stored.file);
        message = box->AddMessage(std::move(added));
    }
    message->setUid(stored.uid);
    message->setSize(stored.size);
    message->setHasAttachment(stored.hasAttachment);
    // The box is only marked here; writing its index is left to the saveIndex report.
    box->setDirty();
}

void MailBoxApplier::saveIndex(const QString &boxPath)
{
    m_boxes.GetBox(boxPath)->SaveIndex();
}

void MailBoxApplier::outboxMessageSent(const QString &outboxPath, const QString &file, const QString &sentBoxPath)
{
    TMailBox *outbox = m_boxes.GetBox(outboxPath);
    // A file the outbox does not list leaves both boxes unchanged.
    if (TMailMessage *message = messageWithFile(*outbox, file))
        TMailBox::MoveMessage(outbox, message, m_boxes.GetBox(sentBoxPath));
}

void MailBoxApplier::hostNotice(std::shared_ptr<const MailNotice> notice)
{
    if (!notice || !m_host)
        return;
    m_notified = true;
    // A handler that turns an event loop can receive a further notice; only when the outermost
    // handler returns does the count reach zero.
    ++m_notifying;
    win::sendMessage(m_host, notice->message(), quintptr(notice->record()), 0);
    // std::exchange empties m_afterNotice before the call, so an end stored during that call is
    // not lost and the old one cannot run twice.
    if (--m_notifying == 0 && m_afterNotice)
        std::exchange(m_afterNotice, {})();
}

void MailBoxApplier::whenHostIsDone(std::function<void()> end)
{
    // Only the latest end given while a handler runs is kept.
    if (m_notifying > 0)
        m_afterNotice = std::move(end);
    else
        end();
}

void MailBoxApplier::tellHostRunEnded()
{
    // Posted rather than sent, so it waits in the host's queue instead of running inside this
    // call; the flag is reset for the next run.
    if (m_notified && m_host)
        win::postMessage(m_host, win::WM_MAILNOTICESDONE);
    m_notified = false;
}

} // namespace mail
