/*
 * Holds the one table of e-mail library entry points and turns a compose request into GBK texts
 * passed to it with the main window's handle.
 */
#include "app/core/mainwindow/VelloqApi.h"

#include "app/core/kit/AppContext.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "platform/win/Gbk.h"

VelloqApi &velloq()
{
    // Made on the first call and shared after it, so a test that replaces a pointer changes every
    // later call.
    static VelloqApi api;
    return api;
}

void SendMailTo(const QString &to, const QString &bcc, const QString &, const QString &subject,
                const QString &templateCode)
{
    const Tfrm_XD0001 *main = Tfrm_XD0001::current();
    // The byte arrays live until the call returns, which the library needs because it receives
    // pointers into them.
    const QByteArray toText = win::Gbk::fromUnicode(to);
    const QByteArray bccText = win::Gbk::fromUnicode(bcc);
    const QByteArray subjectText = win::Gbk::fromUnicode(subject);
    // Example: "L0000001" passes "biaojia"; any other code passes an empty text.
    const QByteArray mode = templateCode == QLatin1String("L0000001") ? QByteArrayLiteral("biaojia") : QByteArray();
    // Without a main window the handle passed is 0.
    velloq().SendMail(main ? main->messageHandle() : 0, toText.constData(), bccText.constData(),
                      subjectText.constData(), mode.constData());
}
