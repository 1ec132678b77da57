#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;
class QTimeEdit;
class SmsConnectPanel;

namespace db {
class DataSet;
}

// The SMS compose window ("发送短信", modal): phrase library, text with the
// operator's signature, recipient list, optional send time; saves the message
// as a draft and sends it to every recipient through the gateway, leaving a
// contact record for each accepted one, a send-log row and a status on each
// recipient.
class Tfrm_sendsms : public QDialog
{
    Q_OBJECT
public:
    // A recipient row: name, mobile number, gateway status code and text.
    struct Recipient
    {
        QString name;
        QString moveNo;
        int statusId = 0;
        bool hasStatusId = false;
        QString status;
        int traderId = 0; // the trader it was picked from; 0: found by its number
    };

    // Why a number cannot be sent to ("手机号码至少为11位!", ...); empty
    // when it can.
    [[nodiscard]] static QString NumberProblem(const QString &number);

    explicit Tfrm_sendsms(QWidget *owner = nullptr);

    // Openers' steps: a new message (with a text), a message kept in the
    // database shown unchanged (its recipients read by its key), a recipient.
    void newMessage(const QString &text = {});
    void loadMessage(int id);
    void addRecipient(const QString &moveNo, const QString &name = {}, const QString &status = {},
                      int traderId = 0);

    // False with a message when there is no recipient or no text.
    bool ValidateSms();
    // Saves the message under a new key as a draft; false when refused.
    bool act_saveExecute();
    // Saves, then sends to every recipient, the gateway's calls on a worker
    // under a progress window that can stop the run between two recipients.
    // What was sent is filed as sent; the recipients it did not reach stay
    // in a draft, which the window then holds.
    void act_sendExecute();
    void act_addExecute();
    // "添加": the number of the number box as a new recipient.
    void btnAddClick();
    // Puts the current phrase into the text.
    void insertPhrase();
    // Reads the phrases of a group (all groups when empty).
    void loadPhrases(const QString &group = {});

    [[nodiscard]] int messageId() const { return m_id; }
    [[nodiscard]] const QList<Recipient> &recipients() const { return m_recipients; }
    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] QString statusText() const;

    QAction *act_send;
    QAction *act_add;
    QAction *act_save;
    QTabWidget *pcPhrase;
    QTableWidget *gridPhrase;
    QPlainTextEdit *DBMemo2;
    QCheckBox *chkTimer;
    QDateEdit *dtpDate;
    QTimeEdit *dtpTime;
    QLabel *lblSign;
    QLineEdit *Edit2;
    QTableWidget *gridList;
    QLabel *lblCount;
    QLabel *st;
    SmsConnectPanel *pnlConnect;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildPhrasePanel(QWidget *parent);
    void loadSign();
    void showRecipients();
    void setStatus(const QString &text);
    void markEdited();
    // Writes the contact record of an accepted message.
    void writeContactRecord(const Recipient &recipient, const QString &text);
    void setRecipientStatus(int row, int messageId, qint16 code);
    // Files the recipients of rows that were not reached under a new draft
    // of the same text, the rest staying with the sent message; the window
    // then holds the draft.
    void keepUnsentAsDraft(const QList<int> &unsentRows);
    // True when the window may close (asks to save an edited message).
    bool canClose();

    int m_id = 0; // 0: not saved yet
    QString m_text;
    bool m_timed = false;
    QDateTime m_timer;
    QList<Recipient> m_recipients;
    bool m_editing = false;
    bool m_loading = false;
    bool m_shown = false;
    bool m_closing = false;

    // The operator's SMS_SIGN row.
    QString m_signName;
    QString m_serverNo;
    QString m_subServerNo;
    bool m_hasSubServerNo = false;
};

// Openers of the compose window, each modal and freed before it returns.
// With a data set of the SMS centre (its current row) by mode: 1 a new
// message, 2 a reply to the row's number, 3 a forward of the row's text, 4
// the row's message shown unchanged; without one a new message.
void ShowSendSms(db::DataSet *dataSet, int mode);
// 5: a new message with the text; 6: a new message to the text as a number.
void ShowSendSmsText(const QString &text, int mode);
// A new message with one recipient per phone, named by the same index of the
// names, status "未发送".
void ShowSendSmsToList(const QStringList &phones, const QStringList &names);
// A new message to the recipients, status "未发送".
void ShowSendSmsToRecipients(const QList<Tfrm_sendsms::Recipient> &recipients);
