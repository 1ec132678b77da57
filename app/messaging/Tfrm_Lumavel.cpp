/*
 * A registered child window that fills itself with a borderless browser frame and loads the
 * calendar page from the program folder the first time it is shown.
 */
#include "app/messaging/Tfrm_Lumavel.h"

#include <QUrl>
#include <QVBoxLayout>

#include "app/core/browser/TFrameWebBrowser.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/win/ProgramFolder.h"

TARVO_REGISTER_WINDOW(Tfrm_Lumavel)

Tfrm_Lumavel::Tfrm_Lumavel(QWidget *, int) : m_browser(new TFrameWebBrowser(this))
{
    setObjectName(QStringLiteral("frm_Lumavel"));
    setWindowTitle(QStringLiteral("万年历"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(760, 560);
}

void Tfrm_Lumavel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown limits navigation to the first show, so hiding and showing the window again does not
    // reload the page.
    if (m_shown)
        return;
    m_shown = true;
    // If the page is not resolved, the browser stays blank and no message is shown.
    if (const auto page = win::ProgramFolder::resolve(u"INIFile\\Lumavel.htm"))
        m_browser->Navigate(QUrl::fromLocalFile(*page));
}
