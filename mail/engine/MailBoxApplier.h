#pragma once

#include "mail/engine/MailTransferSink.h"
#include "platform/win/WindowHandle.h"

namespace mail {

class TAllBoxList;

// Applies a transfer run's reports to the mailboxes on the GUI thread, in
// the order they were made: a stored message joins its box, an index is
// saved, a sent outbox message moves into the sent box. Host notices are sent
// to the host window (dropped when there is none); the notice is freed after
// the host's handler has returned.
class MailBoxApplier : public MailTransferSink
{
public:
    MailBoxApplier(TAllBoxList &boxes, win::WindowHandle hostWindow);

    void messageStored(const StoredMessage &message) override;
    void saveIndex(const QString &boxPath) override;
    void outboxMessageSent(const QString &outboxPath, const QString &file, const QString &sentBoxPath) override;
    void hostNotice(std::shared_ptr<const MailNotice> notice) override;

private:
    TAllBoxList &m_boxes;
    win::WindowHandle m_host;
};

} // namespace mail
