#pragma once

#include <functional>

#include "mail/engine/MailTransferSink.h"
#include "platform/win/WindowHandle.h"

namespace mail {

class TAllBoxList;

// Applies a transfer run's reports to the mailboxes on the GUI thread, in
// the order they were made: a stored message joins its box, an index is
// saved, a sent outbox message moves into the sent box. Host notices are sent
// to the host window (dropped when there is none); the notice is freed after
// the host's handler has returned.
//
// Should a host's handler turn an event loop, the rest of the run (its end,
// which frees the worker and closes its window) waits until the handler has
// returned: nothing of the run goes while its notice is on the stack.
class MailBoxApplier : public MailTransferSink
{
public:
    MailBoxApplier(TAllBoxList &boxes, win::WindowHandle hostWindow);

    void messageStored(const StoredMessage &message) override;
    void saveIndex(const QString &boxPath) override;
    void outboxMessageSent(const QString &outboxPath, const QString &file, const QString &sentBoxPath) override;
    void hostNotice(std::shared_ptr<const MailNotice> notice) override;
    // From now on the host hears of nothing more (it is ending).
    void forgetHost() { m_host = 0; }

protected:
    // Runs the end of the run now, or, while a host notice is being handled,
    // once the handler has returned.
    void whenHostIsDone(std::function<void()> end);
    // Posts WM_MAILNOTICESDONE to the host when this run sent it a notice.
    void tellHostRunEnded();

private:
    TAllBoxList &m_boxes;
    win::WindowHandle m_host;
    int m_notifying = 0;
    bool m_notified = false;
    std::function<void()> m_afterNotice;
};

} // namespace mail
