#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "mail/client/ComposeHook.h"
#include "mail/client/SignatureList.h"
#include "mail/engine/LoadedLibrary.h"
#include "mail/engine/ScrivaneBinding.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
struct ComposeRequest;
struct MailModuleState;
class TRichEdit2;

namespace mail {
class TMailBox;
class TMailMessage;
class TPostMail;
}

// The window in which one outgoing message is written: sender account,
// Reply-To, To, Cc, Bcc, subject, read receipt, priority, attachments and a
// text body. It sends the message through the send worker, or keeps it in
// the account's outbox "发件箱"; a sent message is filed in "已发邮件".
// The body is plain text in RichEdit2Body or HTML in the editor of the HTML
// editor library, made on the first switch to HTML; replies and forwards
// quote their source, templates and signatures go into either.
// Modeless, with a task-bar button of its own; it frees itself when closed.
class TFormSendMail : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSendMail(MailModuleState &state, QWidget *owner = nullptr);
    ~TFormSendMail() override;

    // Makes and shows a compose window: recipients (trimmed) become the To
    // text with a trailing ","; the request lines add recipients ("mailto:")
    // and files to attach. A source message is expected parsed.
    static TFormSendMail *OpenCompose(MailModuleState &state, ComposeKind kind, mail::TMailMessage *source,
                                      const QString &templateName, const QString &recipients, const QString &request);
    static TFormSendMail *OpenCompose(MailModuleState &state, ComposeKind kind, mail::TMailMessage *source,
                                      const QString &templateName, const ComposeRequest &request);
    // The host's compose window (the SendMail export): a new message with
    // the subject, To and Bcc (trimmed; its row shown when not empty) and
    // the template named by mode; listed in ComposeWindows.
    static TFormSendMail *SendMail(MailModuleState &state, const QString &to, const QString &bcc,
                                   const QString &subject, const QString &mode);

    // Shows or hides the Reply-To and Bcc rows (the "邮件头" menu).
    void ShowReplyRow(bool show);
    // Shows the window centred over the window it was opened from.
    void showCentred();
    void ShowBccRow(bool show);

    // Fills the outgoing message from the window; false (with the reason
    // told) leaves everything as it was.
    bool BuildPostMail();
    // Keeps the message in the account's outbox; false when it could not be
    // built or written.
    bool SaveToOutbox();

    // HTML mode: the editor (loaded on first use) in place of the text
    // control, the window maximised. Without the library no body shows, and
    // the hidden text control keeps (and sends) what it holds.
    void ShowHtmlBody();
    void ShowTextBody();
    // Puts the quotation of SourceMessage into the body: through the
    // template TemplateName when there is one, as HTML when the source has
    // an HTML part, else as text.
    void QuoteSource();
    // Puts the template name ("Template" folder: ".htm", ".html" or ".txt")
    // into the body with the current content: a text template after
    // currentText, an HTML one with htmlHeader and the current content before
    // its closing body tag. A missing or empty file leaves the body.
    void ApplyTemplate(const QString &name, const QString &htmlHeader, const QString &currentHtml,
                       const QString &currentText);
    // The signature items of PopupMenuSigna, the last signature first.
    void BuildSignatureMenu();

    QString Account;
    ComposeKind Kind = ComposeNew;
    QString TemplateName;
    QStringList RequestFiles;
    mail::TMailMessage *SourceMessage = nullptr;
    // The HTML editor while it exists; the library outlives the editor.
    mail::LoadedLibrary EditorLibrary;
    mail::ScrivaneForm EditorForm = 0;

    [[nodiscard]] mail::TPostMail &PostMail() const { return *m_postMail; }
    [[nodiscard]] mail::TMailMessage *OutboxMessage() const { return m_outboxMessage; }
    [[nodiscard]] const QString &SignatureBlock() const { return m_signatureBlock; }

    // The send worker's report of a successful send (WM_SENDDONE).
    Q_INVOKABLE void OnSendDone();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void FormShow();
    void LayoutHeaderRows();
    void LoadSourceMessage();
    void ListSourceAttachments();
    void SpeedButtonSendmailClick();
    void ToolButtonSaveClick();
    void SpeedButtonAttachClick();
    void NAttachDelClick();
    void NOpenClick();
    void ButtonSelectAddressClick();
    void ComboBoxToAddressExit();
    // The address of the first entry of the To box, empty without one.
    [[nodiscard]] QString FirstToAddress() const;
    // The completion in a recipient box: true when the key was consumed.
    bool RecipientKeyPress(QComboBox *box, const QString &typed);
    void RecipientKeyDown(QComboBox *box);
    void AfterSent();
    bool bodyModified() const;
    void clearModified();
    // The account whose address the From box shows, empty when none.
    [[nodiscard]] QString fromAccount() const;
    [[nodiscard]] bool editorShown() const;
    // The source message, null once it left its box (deleted or moved).
    [[nodiscard]] mail::TMailMessage *source() const;
    // The text control's text with CR LF line breaks.
    [[nodiscard]] QString textBody() const;
    bool QuoteAsHtml(QString header);
    void QuoteAsText(const QString &header);
    void ShowSourceBody();
    void ToolButtonHTMLClick(bool down);
    void LoadTemplateClick(const QString &name, bool textTemplate);
    void NSignaClick(const QString &name);
    void ToolButtonSignaClick();
    void addRecipientItem(const QString &address);

    MailModuleState &m_state;
    std::shared_ptr<mail::TPostMail> m_postMail;
    QStringList m_accountNames;
    bool m_sourceInBox = false; // SourceMessage belonged to a box when shown
    mail::TMailMessage *m_outboxMessage = nullptr;
    SignatureList m_signatures;
    QString m_signatureBlock;
    bool m_shown = false;

    QToolBar *ToolBar1;
    QToolButton *ToolButtonSendmail;
    QToolButton *ToolButton4;
    QToolButton *ToolButtonSave;
    QToolButton *ToolButton5;
    QToolButton *ToolButtonSigna;
    QToolButton *ToolButtonHTML;
    QToolButton *ToolButton1;
    QWidget *PanelHead;
    QLabel *LabelFrom;
    QComboBox *ComboBoxFromAddress;
    QLabel *LabelReply;
    QLineEdit *EditReplyAddress;
    QToolButton *SpeedButtonTo;
    QComboBox *ComboBoxToAddress;
    QToolButton *SpeedButtonCc;
    QComboBox *ComboBoxCc;
    QToolButton *SpeedButtonBcc;
    QComboBox *ComboBoxBcc;
    QLabel *LabelSubject;
    QLineEdit *EditSubject;
    QWidget *PanelHeadRight;
    QCheckBox *CheckBoxReply;
    QComboBox *ComboBoxPriority;
    QWidget *PanelContent;
    TRichEdit2 *RichEdit2Body;
    QWidget *EditorHost;
    QListWidget *ListViewAttach;
    QStatusBar *StatusBar1;
    QMenu *PopupMenuHead;
    QAction *NReplyTo;
    QAction *NBcc;
    QMenu *PopupMenuAttach;
    QMenu *PopupMenuSigna;
    QMenu *PopupMenuBody;
    QMenu *PopupMenuTemplate;
    QList<QWidget *> m_headerCaptions;
    QList<QWidget *> m_headerEdits;
};
