#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/core/kit/OpenerHooks.h"

class QAction;
class QMenu;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class RowCountLabel;

namespace db {
class DataSet;
class DataSetModel;
} // namespace db
namespace grid {
class DataGrid;
}

// The SMS centre: the logged-in operator's messages by box (unread,
// received, drafts, sent) and the send log, each on a page with its own
// tool bar, grid and pop-up menu; opens the compose window to write,
// forward, reply to or review a message.
class Tfrm_smsMain : public QWidget, public OperatorWindow
{
    Q_OBJECT
public:
    // The pages of the notebook.
    enum Page { InboxPage, DraftPage, SentPage, LogPage };
    // The boxes of the navigation bar.
    enum Box { Unread, Inbox, Drafts, Sent, SendLog };

    Tfrm_smsMain(QWidget *owner, int id);
    ~Tfrm_smsMain() override;

    // Runs a box: its select, reopened, and its page shown.
    void openBox(Box box);
    [[nodiscard]] Box currentBox() const { return m_box; }
    [[nodiscard]] db::DataSet &dataSet(Page page) const;
    [[nodiscard]] grid::DataGrid *grid(Page page) const;
    [[nodiscard]] QString pageTitle() const;

    // Commands of the pages.
    void readMessage();                 // "阅读"
    void deleteRow(Page page);          // "删除"
    void refresh(Page page);            // "刷新"
    void forwardReceived();             // "转发" of the inbox
    void replyReceived();               // "回复" of the inbox
    void compose(Page page, int mode);  // "查看" 4, "写短信" 1, "转发" 3, "回复" 2
    void clearLog();                    // "清空日誌"
    void exportPage(Page page, bool excel);
    void showSettings();                // "个人信息设置"

    // Another operator sees his own messages: the box shown is read again
    // for him, the other pages when they are next shown or refreshed.
    void operatorChanged() override;

private:
    struct PageWidgets;
    void buildPage(Page page);
    void buildNavigation();
    QAction *addCommand(Page page, const QString &caption, const std::function<void()> &work, bool toolBar = true);
    [[nodiscard]] Page currentPage() const;
    // The status bar counts the rows of the page shown.
    void updateCount();

    QTreeWidget *m_navigation;
    QStackedWidget *m_pages;
    RowCountLabel *m_status;
    std::unique_ptr<db::DataSet> m_opters;
    QList<PageWidgets *> m_pageWidgets;
    Box m_box = Unread;
};
