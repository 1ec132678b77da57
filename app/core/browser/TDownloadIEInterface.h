#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class QTabWidget;
class QWidget;
class TFrameWebBrowser;

// The tabs of a browser window. Page 0 of the tab widget is the first tab,
// which holds the window's default frame and lives as long as the window;
// the tabs added after it (page k is added tab k) come from pages that open
// new windows and go when closed. Commands act on the tab shown.
class TDownloadIEInterface : public QObject
{
    Q_OBJECT
public:
    // The default frame becomes page 0, captioned "about:blank".
    TDownloadIEInterface(QTabWidget *pageControl, TFrameWebBrowser *defaultFrame, QObject *parent = nullptr);
    ~TDownloadIEInterface() override;

    // A new tab at the end, captioned "about:blank", with a blank page; the
    // tab shown stays shown.
    TFrameWebBrowser *AddTab();
    // Closes the added tab at that page index; page 0 is blanked instead.
    void CloseTab(int pageIndex);
    // The frame of the tab added last, nullptr when there is none.
    [[nodiscard]] TFrameWebBrowser *NewestBrowser() const;
    [[nodiscard]] QList<TFrameWebBrowser *> addedFrames() const { return m_frames; }

    // The frame of the tab shown.
    [[nodiscard]] TFrameWebBrowser *activeFrame() const;
    void Navigate(const QUrl &url);
    void GoBack();
    void GoForward();
    void Stop();
    void Refresh();
    // Loads the home page (about:blank while none is set).
    void GoHome();
    void setHomePage(const QUrl &url) { m_homePage = url; }
    [[nodiscard]] QUrl homePage() const { return m_homePage; }

    // Tag 0: the first tab's caption; otherwise the caption of the added tab
    // of that tag.
    void SetTabTitle(const QString &title, quintptr tag);

Q_SIGNALS:
    // A status text of one of the frames (a link under the mouse, a download).
    void statusText(const QString &text);

private:
    void hookFrame(TFrameWebBrowser *frame);
    void closeByTag(quintptr tag);

    QTabWidget *m_pageControl;
    TFrameWebBrowser *m_defaultFrame;
    QList<QWidget *> m_tabs;
    QList<TFrameWebBrowser *> m_frames;
    QUrl m_homePage;
};
