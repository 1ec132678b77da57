#pragma once

#include <QObject>
#include <QString>

class Tfrm_XD0001;
struct MailNoticeRecord;

// The main window's handlers of the traffic notices: the e-mail library's
// WM_MAILSENT and WM_MAILRECEIVED, and the SMS gateway's WM_SMSARRIVED.
// Every mail sent or received is filed as a contact record (BAS_LINKREC)
// with its attachments (BAS_FJDTL) for the trader whose address matches;
// every SMS waiting at the gateway is stored in the SMS inbox with a contact
// record and announced by a popup while the tray icon blinks.
//
// The handlers write nothing while no account set is open (waiting SMS stay
// at the gateway). A database error is told and the handler goes on with the
// next item. Texts are cut to their columns, so a long subject, address or
// message is stored cut, never lost.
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
    // Takes every waiting SMS in turn: stores it and shows its popup, the
    // next one after the popup closes. An arrival announced meanwhile is
    // left to this loop; one announced while a mail notice is being filed
    // is handled after it.
    void WMSmsArrived();

    [[nodiscard]] bool isFetchingSms() const { return m_fetchingSms; }

private:
    struct ArrivedSms;
    bool takeSms(ArrivedSms &sms);
    void storeSms(ArrivedSms &sms);
    void showPopup(const ArrivedSms &sms);
    // Runs a mail handler; an SMS arrival that came meanwhile is posted again.
    template<typename Handler>
    void fileMail(Handler handler);

    Tfrm_XD0001 &m_main;
    bool m_fetchingSms = false;
    bool m_filingMail = false;
    bool m_smsWaiting = false;
};
