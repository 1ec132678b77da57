#pragma once

#include <QString>

namespace db {
class DataSet;
}

// Mail and SMS to traders, from the rows of a data set of BAS_COMPANY (the
// trader list, the trader dialog). Mail goes to the e-mail library's compose
// window (SendMailTo), SMS to the SMS compose window (SmsToListHook). A
// trader without an address or mobile number gets a warning and nothing
// opens.
class TraderMessages
{
public:
    // The template codes of SendMailTo: an ordinary mail, a quotation.
    static constexpr const char16_t *PlainMail = u"L0000002";
    static constexpr const char16_t *Quotation = u"L0000001";

    // "发邮件" / "邮件报价": to the current trader's EMAIL, no blind copies.
    static void mailCurrent(const db::DataSet &traders, const QString &templateCode);
    // "发短信": to the current trader's PHONE under its CONTACTOR.
    static void smsCurrent(const db::DataSet &traders);
    // "邮件群发": every non-empty address of the rows shown, as blind copies;
    // the first one is also the recipient when there are several. Nothing
    // for an empty list.
    static void mailAll(db::DataSet &traders);
    // "短信群发": every row shown with a mobile number, with its contact name;
    // the window opens also when no row has one.
    static void smsAll(db::DataSet &traders);
};
