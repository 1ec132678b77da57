#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QStackedLayout;
class QTextBrowser;
class QToolButton;

namespace db {
class DataSet;
}

// The content of a contact record (LINKCONTEXT): a memo for plain text and a
// browser for HTML (BODYTYPE 1) in one place, and the view toggle (pressed:
// the browser). The browser shows the content from memory, without scripts
// and without loading anything, remote or local. Typing in the memo writes
// the content back while the record is being edited.
class ContactContent : public QWidget
{
    Q_OBJECT
public:
    explicit ContactContent(QWidget *parent = nullptr);

    // The records followed (not owned). With `memoWhileEditing` a record being
    // edited or inserted always shows in the memo.
    void setDataSet(db::DataSet *records, bool memoWhileEditing);

    // The view by the record: an HTML record in the browser, any other in the
    // memo; nothing changes for an empty list.
    void refresh();
    void showMemo();
    [[nodiscard]] bool showsBrowser() const;

    QPlainTextEdit *DBMemo1;
    QTextBrowser *WbMemo;
    QToolButton *btnView;

private:
    void toggled(bool pressed);
    void showBrowser();
    void followRecord();
    void memoEdited();
    [[nodiscard]] bool hasRecord() const;
    [[nodiscard]] bool editing() const;
    void syncToggle();

    QStackedLayout *m_views;
    QPointer<db::DataSet> m_records;
    bool m_memoWhileEditing = false;
};
