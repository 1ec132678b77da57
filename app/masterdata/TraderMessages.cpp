/*
 * Opens mail or SMS composition for the current trader, or for every row of a trader data set,
 * from EMAIL, PHONE and CONTACTOR. The single-row paths warn and stop on a blank value; the list
 * paths skip blank rows.
 */
#include "app/masterdata/TraderMessages.h"

#include <QStringList>

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/SmsToListHook.h"
#include "app/core/mainwindow/VelloqApi.h"
#include "platform/db/DataSet.h"

namespace {

void warn(const QString &text)
{
    AppMessageBox(text, QStringLiteral("警告"), ui::DialogService::OkOnly, ui::DialogService::Icon::Information);
}

// Empty when the set is closed or is an empty browse set; a row being inserted into an empty set
// is still read. Values are trimmed, so blanks count as empty.
QString currentText(const db::DataSet &traders, QStringView field)
{
    if (!traders.isActive() || (traders.isEmpty() && traders.state() == db::DataSet::State::Browse))
        return {};
    return traders.value(field).toString().trimmed();
}

} // namespace

void TraderMessages::mailCurrent(const db::DataSet &traders, const QString &templateCode)
{
    const QString address = currentText(traders, u"EMAIL");
    if (address.isEmpty()) {
        warn(QStringLiteral("当前往来单位尚没有Email..."));
        return;
    }
    SendMailTo(address, QString(), QString(), QString(), templateCode);
}

void TraderMessages::smsCurrent(const db::DataSet &traders)
{
    const QString phone = currentText(traders, u"PHONE");
    if (phone.isEmpty()) {
        warn(QStringLiteral("当前联系人没有手机号码..."));
        return;
    }
    SmsToListHook::ShowSendSmsToList({phone}, {traders.value(u"CONTACTOR").toString()});
}

void TraderMessages::mailAll(db::DataSet &traders)
{
    if (!traders.isActive() || traders.isEmpty())
        return;
    // fetchAll runs first so that rowCount also covers the rows not yet fetched.
    traders.fetchAll();
    const int field = traders.fieldIndex(u"EMAIL");
    QStringList addresses;
    for (int row = 0; row < traders.rowCount(); ++row) {
        const QString address = traders.value(row, field).toString().trimmed();
        if (!address.isEmpty())
            addresses << address;
    }
    // Example: addresses A and B give bcc "A,B" and to "A", while a single A gives an empty to.
    // With rows but no address, both are empty and the window still opens.
    const QString bcc = addresses.join(u',');
    // One address goes as a blind copy only; with several the first one is
    // also the recipient.
    const QString to = bcc.contains(u',') ? bcc.section(u',', 0, 0) : QString();
    SendMailTo(to, bcc, QString(), QString(), QString());
}

void TraderMessages::smsAll(db::DataSet &traders)
{
    if (!traders.isActive() || traders.isEmpty())
        return;
    traders.fetchAll();
    const int phoneField = traders.fieldIndex(u"PHONE");
    const int nameField = traders.fieldIndex(u"CONTACTOR");
    QStringList phones;
    QStringList names;
    for (int row = 0; row < traders.rowCount(); ++row) {
        const QString phone = traders.value(row, phoneField).toString().trimmed();
        if (phone.isEmpty())
            continue;
        phones << phone;
        // A name is added only beside a phone, so both lists stay aligned by index; the name is
        // not trimmed.
        names << traders.value(row, nameField).toString();
    }
    SmsToListHook::ShowSendSmsToList(phones, names);
}
