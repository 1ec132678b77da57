/*
 * Shows an OK information box through the dialog service, on the application's thread.
 */
#include "mail/engine/MailMessageBox.h"

#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace mail {
namespace {

void show(const QString &caption, const QString &text)
{
    ui::dialogs().messageBox(nullptr, caption, text, ui::DialogService::OkOnly, ui::DialogService::Icon::Information);
}

} // namespace

void ShowMailMessage(const QString &caption, const QString &text)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object nothing is shown.
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        show(caption, text);
    else
        QMetaObject::invokeMethod(app, [caption, text] { show(caption, text); }, Qt::QueuedConnection);
}

} // namespace mail
