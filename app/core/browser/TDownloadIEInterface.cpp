/*
 * Keeps the tabs of a browser window in step with two parallel lists: m_tabs holds each added
 * tab's sheet and m_frames its frame, both in the order the tabs were added, so added tab k is
 * page k+1 of the tab widget and index k of both lists. Each frame is tagged, 0 for the default
 * frame and the address of its sheet otherwise. Each frame is also hooked to this object, so its
 * title, close request and status text come back here and are matched to a page by that tag. A
 * page that opens a new window gets a tab through AddTab, by way of the frame's new-window
 * handler.
 */
#include "app/core/browser/TDownloadIEInterface.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "app/core/browser/TFrameWebBrowser.h"

namespace {

const QString BlankCaption = QStringLiteral("about:blank");

QUrl blank()
{
    return QUrl(QStringLiteral("about:blank"));
}

} // namespace

TDownloadIEInterface::TDownloadIEInterface(QTabWidget *pageControl, TFrameWebBrowser *defaultFrame, QObject *parent)
    : QObject(parent), m_pageControl(pageControl), m_defaultFrame(defaultFrame)
{
    // Tag 0 marks the default frame, which SetTabTitle and closeByTag treat as page 0.
    m_defaultFrame->setTag(0);
    m_pageControl->addTab(m_defaultFrame, BlankCaption);
    hookFrame(m_defaultFrame);
}

TDownloadIEInterface::~TDownloadIEInterface() = default;

void TDownloadIEInterface::hookFrame(TFrameWebBrowser *frame)
{
    connect(frame, &TFrameWebBrowser::titleChanged, this, &TDownloadIEInterface::SetTabTitle);
    connect(frame, &TFrameWebBrowser::closeRequested, this, &TDownloadIEInterface::closeByTag);
    connect(frame, &TFrameWebBrowser::statusText, this, &TDownloadIEInterface::statusText);
    // The handler adds a tab and hands its frame to the page that asked for a new window.
    frame->setNewWindowHandler([this] { return AddTab(); });
}

TFrameWebBrowser *TDownloadIEInterface::AddTab()
{
    auto *sheet = new QWidget;
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new TFrameWebBrowser(sheet);
    layout->addWidget(frame);
    // The sheet's address is the tag, distinct while the sheet lives; closeByTag and SetTabTitle
    // find the tab again by it.
    frame->setTag(reinterpret_cast<quintptr>(sheet));
    hookFrame(frame);
    m_tabs.append(sheet);
    m_frames.append(frame);
    m_pageControl->addTab(sheet, BlankCaption);
    return frame;
}

void TDownloadIEInterface::CloseTab(int pageIndex)
{
    if (pageIndex == 0) {
        m_defaultFrame->Navigate(blank());
        return;
    }
    // Page index 3, for example, is added tab 2, at index 2 of both lists; an index past their end
    // is ignored.
    const int k = pageIndex - 1;
    if (k < 0 || k >= m_tabs.size())
        return;
    QWidget *sheet = m_tabs.takeAt(k);
    // Both lists lose the same index so they stay parallel.
    m_frames.removeAt(k);
    m_pageControl->removeTab(pageIndex);
    // The close may come from the frame's own page: it goes once that call
    // has returned.
    sheet->hide();
    // Deleting the sheet also deletes the frame, which is its child.
    sheet->deleteLater();
}

void TDownloadIEInterface::closeByTag(quintptr tag)
{
    if (tag == 0) {
        CloseTab(0);
        return;
    }
    // Added tab k is page k+1.
    for (int k = 0; k < m_tabs.size(); ++k)
        if (reinterpret_cast<quintptr>(m_tabs[k]) == tag)
            CloseTab(k + 1);
}

TFrameWebBrowser *TDownloadIEInterface::NewestBrowser() const
{
    return m_frames.isEmpty() ? nullptr : m_frames.last();
}

TFrameWebBrowser *TDownloadIEInterface::activeFrame() const
{
    // Page 0 gives k = -1, and no page shown (currentIndex -1) gives k = -2; both fall back to the
    // default frame.
    const int k = m_pageControl->currentIndex() - 1;
    return k >= 0 && k < m_frames.size() ? m_frames[k] : m_defaultFrame;
}

void TDownloadIEInterface::Navigate(const QUrl &url)
{
    activeFrame()->Navigate(url);
}

void TDownloadIEInterface::GoBack()
{
    activeFrame()->GoBack();
}

void TDownloadIEInterface::GoForward()
{
    activeFrame()->GoForward();
}

void TDownloadIEInterface::Stop()
{
    activeFrame()->Stop();
}

void TDownloadIEInterface::Refresh()
{
    activeFrame()->Refresh();
}

void TDownloadIEInterface::GoHome()
{
    activeFrame()->Navigate(m_homePage.isEmpty() ? blank() : m_homePage);
}

void TDownloadIEInterface::SetTabTitle(const QString &title, quintptr tag)
{
    // A tab caption would take "&" as the mark of a shortcut key.
    QString caption = title;
    // "A & B" becomes "A && B", which the tab shows as "A & B".
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (tag == 0) {
        m_pageControl->setTabText(0, caption);
        return;
    }
    for (int k = 0; k < m_tabs.size(); ++k)
        if (reinterpret_cast<quintptr>(m_tabs[k]) == tag)
            m_pageControl->setTabText(k + 1, caption);
}
