#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;
class Tfrm_XD0001;
struct MailNoticeRecord;

// The main window's handlers of the traffic notices: the e-mail library's
// WM_MAILSENT and WM_MAILRECEIVED, and the SMS gateway's WM_SMSARRIVED.
// Every mail sent or received is filed as a contact record (BAS_LINKREC)
// with its attachments (BAS_FJDTL) for the trader whose address matches;
// every SMS waiting at the gateway is stored in the SMS inbox with a contact
// record and announced by a popup while the tray icon blinks.
//
// The mail handlers run inside the mail library's transfer run and never
// turn an event loop: what they cannot file (a database error, no account
// set open, a file gone) is logged, and told once in one box when the run
// has ended (WM_MAILNOTICESDONE); each goes on with the next item.
//
// SMS that arrive while no operator is logged in to an open account set are
// kept in a file of the user's (SpoolPath, readable by the owner only) and
// stored, oldest first, under the operator who logs in, once the login has
// closed, also after the program was closed meanwhile. A database error of an
// SMS is told and the handler goes on with the next item. Texts are cut to
// their columns, so a long subject, address or message is stored cut, never
// lost.
class MailSmsNotices : public QObject
{
    Q_OBJECT
public:
    // Installs the three handlers on the main window, which owns this.
    explicit MailSmsNotices(Tfrm_XD0001 &main);

    // One record per recipient, each with every attached file.
    void WMMailSent(const MailNoticeRecord &record);
    // One record for the mail with its decoded attachments.
    void WMMailReceived(const MailNoticeRecord &record);
    // WM_MAILNOTICESDONE: a transfer run that sent notices has ended; what
    // could not be filed is told now, from the event loop.
    void WMMailNoticesDone();
    // Takes every waiting SMS in turn: stores it and shows its popup, the
    // next one after the popup closes. An arrival announced meanwhile is
    // left to this loop; one announced while a mail notice is being filed
    // is handled after it.
    void WMSmsArrived();

    [[nodiscard]] bool isFetchingSms() const { return m_fetchingSms; }
    // The file of the SMS kept while no account set was open.
    [[nodiscard]] static QString SpoolPath();

private:
    // Runs the database work of a mail notice; a failure is noted for the
    // box after the run; false then.
    bool fileQuietly(const QString &mail, const std::function<void()> &work);
    void noteFailure(const QString &mail, const QString &why);
    void tellFailures();

    struct ArrivedSms;
    bool takeSms(ArrivedSms &sms);
    void storeSms(ArrivedSms &sms);
    void showPopup(const ArrivedSms &sms);
    // Takes the SMS waiting at the gateway into the spool file.
    void spoolWaitingSms();
    [[nodiscard]] static QList<ArrivedSms> readSpool();
    // Rewrites the spool with what it still holds; removes it when empty.
    static bool writeSpool(const QList<ArrivedSms> &kept);
    // Looks now and then whether an account set has opened for the spool.
    void watchSpool();
    // Runs a mail handler; an SMS arrival that came meanwhile is posted again.
    template<typename Handler>
    void fileMail(Handler handler);

    Tfrm_XD0001 &m_main;
    bool m_fetchingSms = false;
    bool m_filingMail = false;
    bool m_smsWaiting = false;
    QTimer *m_spoolWatch = nullptr;
    QStringList m_failures; // mail not filed since the last box
};
