#pragma once

#include <QPointer>
#include <QWidget>

#include "mail/client/ComposeHook.h"

class AttachmentListView;
class MailCentreList;
class MailViewer;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
struct MailModuleState;

namespace mail {
class TMailMessage;
}

// One stored message in a window of its own: its header, its body, its
// attachments, and reply, reply to all, forward, previous and next through
// the mail centre's list, the HTML view, printing and delete. Made by the
// mail centre (its owner), which sets ShownMessage and SourceIndex; filled
// shortly after it is shown. The message belongs to its box.
class TFormShowMail : public QWidget
{
    Q_OBJECT

public:
    TFormShowMail(QWidget *owner, MailModuleState &state, MailCentreList *sourceList);

    mail::TMailMessage *ShownMessage = nullptr;
    QPointer<MailCentreList> SourceList;
    int SourceIndex = 0;

    // Shows ShownMessage (TimerFormShow's first tick).
    void FillWindow();
    void PreviousClick();
    void NextClick();
    void HtmlClick();
    void PrintClick();
    void DeleteClick();
    void Compose(ComposeKind kind, const QString &templateName);

    QLineEdit *EditFromAddress;
    QLineEdit *EditReceive;
    QLineEdit *EditDate;
    QLineEdit *EditSubject;
    QLabel *LabelPriority;
    MailViewer *CppWebBrowser;
    AttachmentListView *ListViewAttach;
    QToolButton *ToolButtonHTML;
    QMenu *PopupMenuReply;
    QMenu *PopupMenuReplyAll;
    QTimer *TimerFormShow;

private:
    // ShownMessage while a box still holds it; else null, told.
    mail::TMailMessage *shown();
    // Shows the list's row index; false when there is none.
    bool showRow(int index);
    void tell(const QString &text);
    QToolButton *addButton(const QString &caption, const char *name);

    MailModuleState &m_state;
};
