/*
 * Wraps a QWebEngineView whose page is a BrowserWebPage tied to this frame; all pages share one
 * profile that is made on first use. The page's events become the frame's signals, with titles and
 * close requests stamped with the frame's tag. New windows go through the holder's handler by way
 * of openNewWindow. A download asked for by any page of the profile is routed back to the frame
 * whose page started it, which asks the user where to save it.
 */
#include "app/core/browser/TFrameWebBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "app/core/browser/WebEngineStart.h"
#include "platform/ui/DialogService.h"

// The page of a frame: a new window the page opens is shown in the page its
// frame's holder gives.
class BrowserWebPage : public QWebEnginePage
{
public:
    // The page is parented to the frame and uses the shared profile, so profile() is created
    // before the first page.
    BrowserWebPage(TFrameWebBrowser *frame)
        : QWebEnginePage(TFrameWebBrowser::profile(), frame), m_frame(frame)
    {
    }

    [[nodiscard]] TFrameWebBrowser *frame() const { return m_frame; }

protected:
    QWebEnginePage *createWindow(WebWindowType) override
    {
        TFrameWebBrowser *target = m_frame->openNewWindow();
        // Returning nullptr makes the engine refuse the new window.
        return target ? target->page() : nullptr;
    }

private:
    TFrameWebBrowser *m_frame;
};

QWebEngineProfile *TFrameWebBrowser::profile()
{
    // The QPointer turns null if the profile is deleted, and a later call then makes a new one.
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        // Connected once, when the profile is made; a download from a page of any other type is
        // cancelled.
        QObject::connect(profile, &QWebEngineProfile::downloadRequested, [](QWebEngineDownloadRequest *request) {
            if (auto *page = dynamic_cast<BrowserWebPage *>(request->page()))
                page->frame()->download(request);
            else
                request->cancel();
        });
    }
    return profile;
}

// The engine ends the process where it cannot start: that is told first.
TFrameWebBrowser::TFrameWebBrowser(QWidget *parent)
    : QWidget(parent), m_view((WebEngineStart::ensureUsable(), new QWebEngineView(this)))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    auto *page = new BrowserWebPage(this);
    m_view->setPage(page);
    // Each title carries the tag so the holder knows which tab to caption.
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString &title) { Q_EMIT titleChanged(title, m_tag); });
    connect(page, &QWebEnginePage::urlChanged, this, &TFrameWebBrowser::urlChanged);
    connect(page, &QWebEnginePage::linkHovered, this, &TFrameWebBrowser::statusText);
    // A script closing its window reaches the holder as a close request for this tag.
    connect(page, &QWebEnginePage::windowCloseRequested, this, [this] { Q_EMIT closeRequested(m_tag); });
}

TFrameWebBrowser::~TFrameWebBrowser()
{
    // The page goes before its view.
    delete m_view->page();
}

QWebEnginePage *TFrameWebBrowser::page() const
{
    return m_view->page();
}

void TFrameWebBrowser::Navigate(const QUrl &url)
{
    m_view->load(url);
}

void TFrameWebBrowser::GoBack()
{
    m_view->back();
}

void TFrameWebBrowser::GoForward()
{
    m_view->forward();
}

void TFrameWebBrowser::Stop()
{
    m_view->stop();
}

void TFrameWebBrowser::Refresh()
{
    m_view->reload();
}

QUrl TFrameWebBrowser::url() const
{
    return m_view->url();
}

QString TFrameWebBrowser::title() const
{
    return m_view->title();
}

TFrameWebBrowser *TFrameWebBrowser::openNewWindow()
{
    // With no handler set, every new window is refused.
    return m_newWindow ? m_newWindow() : nullptr;
}

void TFrameWebBrowser::download(QWebEngineDownloadRequest *request)
{
    // Only the file-name part of the suggested name is kept, dropping any folder part it has.
    const QString name = QFileInfo(request->suggestedFileName()).fileName();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The dialog starts in the user's download folder with the suggested name filled in.
    const QString path = ui::dialogs().saveFileName(window(), QStringLiteral("保存下载的文件"),
                                                    QStringLiteral("所有文件|*.*"), QDir(folder).filePath(name));
    // Cancelling the dialog cancels the download.
    if (path.isEmpty()) {
        request->cancel();
        return;
    }
    const QFileInfo target(path);
    // The chosen path is split because the request takes folder and file name apart.
    request->setDownloadDirectory(target.absolutePath());
    request->setDownloadFileName(target.fileName());
    connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, request, path] {
        if (!request->isFinished())
            return;
        // Any end but DownloadCompleted is reported as not complete.
        Q_EMIT statusText(request->state() == QWebEngineDownloadRequest::DownloadCompleted
                                    ? QStringLiteral("下载完成：") + QDir::toNativeSeparators(path)
                                    : QStringLiteral("下载未完成：") + QDir::toNativeSeparators(path));
    });
    // The request is accepted only once its target and finish handler are set.
    request->accept();
    Q_EMIT statusText(QStringLiteral("正在下载：") + QDir::toNativeSeparators(path));
}
