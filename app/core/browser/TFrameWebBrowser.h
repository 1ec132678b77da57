#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// One web view of the built-in browser. It reports the events of its page to
// whoever holds it: a page that opens a new window, a new title, a script
// closing its window. Pages get no bridge into the program; a download is
// saved only where the user says, and never opened.
//
// tag names the frame to its holder: 0 for the first tab of a browser
// window, otherwise the tab that holds the frame.
class TFrameWebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameWebBrowser(QWidget *parent = nullptr);
    ~TFrameWebBrowser() override;

    [[nodiscard]] QWebEngineView *browser() const { return m_view; }
    [[nodiscard]] QWebEnginePage *page() const;
    [[nodiscard]] quintptr tag() const { return m_tag; }
    void setTag(quintptr tag) { m_tag = tag; }

    // Gives the frame a page that opens a new window should be shown in;
    // nullptr refuses the new window.
    using NewWindowHandler = std::function<TFrameWebBrowser *()>;
    void setNewWindowHandler(NewWindowHandler handler) { m_newWindow = std::move(handler); }

    void Navigate(const QUrl &url);
    // No history or nothing loading is no error.
    void GoBack();
    void GoForward();
    void Stop();
    void Refresh();

    [[nodiscard]] QUrl url() const;
    [[nodiscard]] QString title() const;

    // The browsers' own web profile: off the record, apart from any other
    // web content of the program.
    static QWebEngineProfile *profile();

Q_SIGNALS:
    void titleChanged(const QString &title, quintptr tag);
    // The page's script asked to close its window.
    void closeRequested(quintptr tag);
    void urlChanged(const QUrl &url);
    void statusText(const QString &text);

private:
    friend class BrowserWebPage;
    TFrameWebBrowser *openNewWindow();
    void download(QWebEngineDownloadRequest *request);

    QWebEngineView *m_view;
    quintptr m_tag = 0;
    NewWindowHandler m_newWindow;
};
