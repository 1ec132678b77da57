#pragma once

#include <QUrl>
#include <QWidget>

class QAction;
class QComboBox;
class QStatusBar;
class QTabWidget;
class TDownloadIEInterface;
class TFrameWebBrowser;

// The built-in browser, a child window of the main window: a tool bar, an
// address box, tabs and a status bar. The first tab shows the preset page of
// the window's id (the menu item that opened it); pages that open new
// windows get tabs of their own behind it.
//
// The preset pages and the home page are settings in "INIFile\Browser.ini":
// section BrowserPage, keys "1" to "11"; section Browser, key HomePage (when
// empty, the window's preset page).
class TFormMain : public QWidget
{
    Q_OBJECT
public:
    TFormMain(QWidget *owner, int id);
    ~TFormMain() override;

    [[nodiscard]] TDownloadIEInterface *tabs() const { return m_tabs; }
    [[nodiscard]] TFrameWebBrowser *defaultFrame() const { return m_defaultFrame; }
    [[nodiscard]] QTabWidget *pageControl() const { return m_pageControl; }
    [[nodiscard]] QComboBox *addressBox() const { return m_address; }
    [[nodiscard]] QStatusBar *statusBar() const { return m_statusBar; }
    // "后退", "前进", "刷新", "停止", "主页", and the tab menu's "关闭(&C)".
    [[nodiscard]] QAction *action(const QString &caption) const;

    // The address set for a preset page id; empty for an id without one.
    [[nodiscard]] static QUrl PresetPage(int id);
    [[nodiscard]] static QUrl HomePage();

    // Loads the typed address in the tab shown (the address box's Enter).
    void NavigateTyped(const QString &text);
    // The tab menu's "关闭(&C)": blanks the first tab, closes an added one.
    void CloseActiveTab();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addTool(const QString &caption, void (TDownloadIEInterface::*command)());

    TFrameWebBrowser *m_defaultFrame;
    QTabWidget *m_pageControl;
    TDownloadIEInterface *m_tabs;
    QComboBox *m_address;
    QStatusBar *m_statusBar;
    QList<QAction *> m_actions;
};
