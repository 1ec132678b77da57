#include "app/core/mainwindow/MailSmsNotices.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include <cstring>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/AppError.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/MailNoticeReader.h"
#include "app/core/mainwindow/TaskbarEdge.h"
#include "app/core/mainwindow/Tfrm_InifoHint.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "mail/engine/MailNoticeRecord.h"
#include "mail/engine/RecipientList.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sms/SmsSdk.h"
#include "platform/win/Gbk.h"
#include "platform/win/GbkPlus.h"
#include "platform/win/WindowMessages.h"

namespace {

// Column sizes (characters) of what the handlers write.
constexpr int kTitleColumn = 512;
constexpr int kMailOrTelColumn = 64;
constexpr int kLinkManColumn = 32;
constexpr int kPathColumn = 200;
constexpr int kMessageTextColumn = 255;
constexpr int kSendNoColumn = 32;
constexpr int kMoveNoColumn = 16;
constexpr int kNameColumn = 16;
// The trader's columns an address is looked up in.
constexpr int kEmailColumn = 64;
constexpr int kPhoneColumn = 32;

// Contact methods of the records written here; the purpose is always 11.
constexpr int kMailSent = 1;
constexpr int kMailReceived = 11;
constexpr int kSmsReceived = 31;
// SMS_BOX.KIND of a message that arrived and is unread.
constexpr int kArrivedUnread = 7;

Tfrm_Base0003 *openAccountSet()
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    return dm && dm->isAccountSetOpen() ? dm : nullptr;
}

// An SMS belongs to the operator logged in: until somebody has logged in to
// the open account set, arrivals are kept in the spool.
bool readyForSms()
{
    return openAccountSet() && appContext().logInfo().OpId != 0;
}

// The text cut to a column of n characters, never inside a character.
QString fitColumn(const QString &text, qsizetype n)
{
    if (text.size() <= n)
        return text;
    QString cut = text.left(qMax<qsizetype>(n, 0));
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

struct Trader
{
    int id = 0; // 0 is the template's "no trader" row
    QString contact;
};

// The trader whose mobile number (column "PHONE") equals the value; the
// lowest key where several do.
Trader findTrader(Tfrm_Base0003 &dm, const QString &column, int columnLength, const QString &value)
{
    Trader trader;
    // An empty value names nobody; a longer one than the column holds
    // equals no stored value.
    if (value.isEmpty() || value.size() > columnLength)
        return trader;
    Tfrm_Base0003::ReadRows(dm.trSpeedRead(),
                            QStringLiteral("select first 1 TRADERID, CONTACTOR from BAS_COMPANY where ") + column
                                + QStringLiteral("=? order by TRADERID"),
                            {value}, [&](db::Statement &row) {
                                trader.id = row.value(0).toInt();
                                trader.contact = row.value(1).toString();
                            });
    return trader;
}

// The trader a mail address belongs to: the first, by key, whose e-mail field
// is that address or, read as a recipient list ("a@x.com、b@y.com"), holds
// it; addresses compare without case.
Trader findMailTrader(Tfrm_Base0003 &dm, const QString &address)
{
    Trader trader;
    if (address.isEmpty() || address.size() > kEmailColumn)
        return trader;
    bool found = false;
    Tfrm_Base0003::ReadRows(dm.trSpeedRead(),
                            QStringLiteral("select TRADERID, CONTACTOR, EMAIL from BAS_COMPANY where EMAIL containing ? "
                                           "order by TRADERID"),
                            {address}, [&](db::Statement &row) {
                                if (found)
                                    return;
                                for (const QString &entry : mail::SplitRecipients(row.value(2).toString())) {
                                    if (MailNoticeReader::AddressOf(entry).compare(address, Qt::CaseInsensitive) == 0) {
                                        found = true;
                                        trader.id = row.value(0).toInt();
                                        trader.contact = row.value(1).toString();
                                        return;
                                    }
                                }
                            });
    return trader;
}

struct ContactRecord
{
    Trader trader;
    int method = 0;
    QString title;
    QByteArray context; // GBK
    int bodyType = 0;
    QString mailOrTel;
};

// Writes the record under a new key of its own and returns the key; throws
// what the database throws.
int storeContactRecord(Tfrm_Base0003 &dm, const ContactRecord &r)
{
    const int key = dm.GetNewKey(QString(), QStringLiteral("BAS_LINKREC"));
    dm.RunSQL(QStringLiteral("insert into BAS_LINKREC (LINKRECID, TRADERID, LINKFSID, LINKKINDID, BILLDATE, TITLE, "
                             "LINKCONTEXT, EMPID, BODYTYPE, LINKMAN, MAILORTEL) values (?,?,?,11,?,?,?,?,?,?,?)"),
              {key, r.trader.id, r.method, QDateTime::currentDateTime(), fitColumn(r.title, kTitleColumn), r.context,
               appContext().logInfo().OpId, r.bodyType, fitColumn(r.trader.contact, kLinkManColumn),
               fitColumn(r.mailOrTel, kMailOrTelColumn)});
    return key;
}

// The name without its folder.
QString baseName(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// From the last "." on ("a.b.pdf" gives ".pdf"), empty without one.
QString extension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// A received name that no file could bear becomes a number below 10000
// with the name's extension.
QString usableName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name)
        if (forbidden.contains(c))
            return QString::number(QRandomGenerator::global()->bounded(10000)) + extension(name);
    return name;
}

// The record's attachments are keyed by their names: a name already used
// gets " (2)", " (3)", ... before its extension, as a file manager names a
// second copy; every name fits its column.
QString distinctName(const QString &name, const QStringList &used)
{
    QString ext = extension(name);
    if (ext.size() > 16)
        ext.clear();
    const QString stem = name.left(name.size() - ext.size());
    for (int n = 1;; ++n) {
        const QString mark = n == 1 ? QString() : QStringLiteral(" (%1)").arg(n);
        const QString candidate = fitColumn(stem, kPathColumn - ext.size() - mark.size()) + mark + ext;
        if (!used.contains(candidate))
            return candidate;
    }
}

void storeAttachment(Tfrm_Base0003 &dm, int key, const QString &stored, const QByteArray &bytes)
{
    dm.RunSQL(QStringLiteral("insert into BAS_FJDTL (LINKRECID, FJPATH, FJCONTENT) values (?,?,?)"),
              {key, stored, bytes});
}

// A text the gateway wrote into a buffer: up to its end or its first zero
// byte, trimmed. A character GBK lacks comes in GB18030's four-byte form.
QString bufferText(const char *buffer, size_t size)
{
    return win::GbkPlus::toUnicode(QByteArrayView(buffer, qsizetype(strnlen(buffer, size)))).trimmed();
}

// The folder of the SMS spool, made readable by the owner only: the spool
// holds message texts and numbers.
bool makePrivateFolder(const QString &folder)
{
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    return QDir().mkpath(folder) && QFile::setPermissions(folder, ownerOnly);
}

} // namespace

struct MailSmsNotices::ArrivedSms
{
    QString phone;
    QString sendNo;
    QString text;
    QString sendTime;
    Trader trader;
    int smsId = 0;
};

MailSmsNotices::MailSmsNotices(Tfrm_XD0001 &main) : QObject(&main), m_main(main)
{
    main.setMessageHandler(win::WM_MAILSENT, [this](quintptr record, qintptr) -> qintptr {
        if (record)
            fileMail([&] { WMMailSent(*reinterpret_cast<const MailNoticeRecord *>(record)); });
        return 0;
    });
    main.setMessageHandler(win::WM_MAILRECEIVED, [this](quintptr record, qintptr) -> qintptr {
        if (record)
            fileMail([&] { WMMailReceived(*reinterpret_cast<const MailNoticeRecord *>(record)); });
        return 0;
    });
    main.setMessageHandler(win::WM_MAILNOTICESDONE, [this](quintptr, qintptr) -> qintptr {
        WMMailNoticesDone();
        return 0;
    });
    main.setMessageHandler(win::WM_SMSARRIVED, [this](quintptr, qintptr) -> qintptr {
        WMSmsArrived();
        return 0;
    });
    if (QFile::exists(SpoolPath()))
        watchSpool();
}

QString MailSmsNotices::SpoolPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("sms-inbox.json"));
}

QList<MailSmsNotices::ArrivedSms> MailSmsNotices::readSpool()
{
    QList<ArrivedSms> kept;
    QFile file(SpoolPath());
    if (!file.open(QIODevice::ReadOnly))
        return kept;
    for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject o = v.toObject();
        ArrivedSms sms;
        sms.phone = o.value(u"phone").toString();
        sms.sendNo = o.value(u"sendNo").toString();
        sms.text = o.value(u"text").toString();
        sms.sendTime = o.value(u"sendTime").toString();
        kept.append(sms);
    }
    return kept;
}

bool MailSmsNotices::writeSpool(const QList<ArrivedSms> &kept)
{
    if (kept.isEmpty())
        return !QFile::exists(SpoolPath()) || QFile::remove(SpoolPath());
    QJsonArray list;
    for (const ArrivedSms &k : kept)
        list.append(QJsonObject{{QStringLiteral("phone"), k.phone},
                                {QStringLiteral("sendNo"), k.sendNo},
                                {QStringLiteral("text"), k.text},
                                {QStringLiteral("sendTime"), k.sendTime}});
    QSaveFile file(SpoolPath());
    if (makePrivateFolder(QFileInfo(SpoolPath()).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.write(QJsonDocument(list).toJson()) >= 0 && file.commit())
        return true;
    AppMessageBox(QStringLiteral("收到的短信无法保存到“%1”：%2").arg(SpoolPath(), file.errorString()));
    return false;
}

void MailSmsNotices::spoolWaitingSms()
{
    QList<ArrivedSms> kept = readSpool();
    const qsizetype before = kept.size();
    ArrivedSms sms;
    while (takeSms(sms))
        kept.append(sms);
    if (kept.size() != before)
        writeSpool(kept);
    watchSpool();
}

void MailSmsNotices::watchSpool()
{
    if (!m_spoolWatch) {
        m_spoolWatch = new QTimer(this);
        m_spoolWatch->setInterval(2000);
        connect(m_spoolWatch, &QTimer::timeout, this, [this] {
            // Stored under the operator who logs in, once no login or other
            // dialog waits for him.
            if (!readyForSms() || QApplication::activeModalWidget())
                return;
            m_spoolWatch->stop();
            win::postMessage(m_main.messageHandle(), win::WM_SMSARRIVED);
        });
    }
    m_spoolWatch->start();
}

template<typename Handler>
void MailSmsNotices::fileMail(Handler handler)
{
    const bool outer = !m_filingMail;
    m_filingMail = true;
    handler();
    if (!outer)
        return;
    m_filingMail = false;
    if (m_smsWaiting) {
        m_smsWaiting = false;
        win::postMessage(m_main.messageHandle(), win::WM_SMSARRIVED);
    }
}

bool MailSmsNotices::fileQuietly(const QString &mail, const std::function<void()> &work)
{
    QString why;
    try {
        work();
        return true;
    } catch (const db::DbError &e) {
        if (e.isLostConnection())
            return false; // told by the data module, which ends the program
        why = DbErrorPresenter::text(e).value_or(e.message());
    } catch (const AppError &e) {
        why = e.text();
    }
    noteFailure(mail, why);
    return false;
}

void MailSmsNotices::noteFailure(const QString &mail, const QString &why)
{
    qWarning("Mail notice not filed: %s: %s", qPrintable(mail), qPrintable(why));
    m_failures.append(mail + QStringLiteral("：") + why);
}

void MailSmsNotices::WMMailNoticesDone()
{
    // Told from the event loop itself: nothing of the run is on the stack.
    if (!m_failures.isEmpty())
        QTimer::singleShot(0, this, [this] { tellFailures(); });
}

void MailSmsNotices::tellFailures()
{
    if (m_failures.isEmpty() || appContext().isEnding())
        return;
    constexpr qsizetype kShown = 10;
    QStringList failures = std::exchange(m_failures, {});
    failures.removeDuplicates();
    QString text = QStringLiteral("以下邮件没有存入联系记录：\n") + failures.first(qMin(failures.size(), kShown)).join(u'\n');
    if (failures.size() > kShown)
        text += QStringLiteral("\n……共%1项").arg(failures.size());
    AppMessageBox(text);
}

void MailSmsNotices::WMMailSent(const MailNoticeRecord &record)
{
    const MailNoticeReader notice(record);
    const QString subject = notice.subject();
    const QString mail = QStringLiteral("发出的邮件“") + subject + QStringLiteral("”");
    Tfrm_Base0003 *dm = openAccountSet();
    if (!dm) {
        noteFailure(mail, QStringLiteral("没有打开的账套"));
        return;
    }
    const QStringList recipients = notice.recipientAddresses();
    QStringList paths;
    for (const QString &line : notice.attachmentLines())
        if (!line.trimmed().isEmpty())
            paths.append(line.trimmed());
    const QByteArray body = notice.body();
    // Each file is read once and stored with every recipient's record.
    QHash<QString, QByteArray> contents;
    for (const QString &address : recipients) {
        ContactRecord r{{}, kMailSent, subject, body, notice.bodyKind(), address};
        int key = 0;
        if (!fileQuietly(mail, [&] {
                r.trader = findMailTrader(*dm, address);
                key = storeContactRecord(*dm, r);
            }))
            continue;
        QStringList used;
        for (const QString &path : std::as_const(paths)) {
            auto content = contents.find(path);
            if (content == contents.end()) {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly)) {
                    noteFailure(mail, QStringLiteral("无法打开文件“%1”：%2").arg(path, file.errorString()));
                    return;
                }
                content = contents.insert(path, file.readAll());
            }
            const QString stored = distinctName(baseName(path), used);
            used.append(stored);
            fileQuietly(mail, [&] { storeAttachment(*dm, key, stored, *content); });
        }
    }
}

void MailSmsNotices::WMMailReceived(const MailNoticeRecord &record)
{
    const MailNoticeReader notice(record);
    if (notice.recipients().isEmpty())
        return;
    const QString mail = QStringLiteral("收到的邮件“") + notice.subject() + QStringLiteral("”");
    Tfrm_Base0003 *dm = openAccountSet();
    if (!dm) {
        noteFailure(mail, QStringLiteral("没有打开的账套"));
        return;
    }
    const QString sender = notice.fromAddress().trimmed();
    ContactRecord r{{}, kMailReceived, notice.subject(), notice.body(), notice.bodyKind(), sender};
    int key = 0;
    if (!fileQuietly(mail, [&] {
            r.trader = findMailTrader(*dm, sender);
            key = storeContactRecord(*dm, r);
        }))
        return;
    // Line i names attachment i; the bytes go straight into the row.
    const QStringList names = notice.attachmentLines();
    QStringList used;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArrayView data = notice.attachmentData(i);
        const QString stored = distinctName(usableName(baseName(names[i].trimmed())), used);
        used.append(stored);
        fileQuietly(mail, [&] {
            storeAttachment(*dm, key, stored, QByteArray::fromRawData(data.data(), data.size()));
        });
    }
}

void MailSmsNotices::WMSmsArrived()
{
    if (m_fetchingSms)
        return;
    if (m_filingMail) {
        m_smsWaiting = true;
        return;
    }
    if (!readyForSms()) {
        // Nowhere to store them yet: kept on disk until an operator has
        // logged in to an open account set.
        if (!appContext().isEnding())
            spoolWaitingSms();
        return;
    }
    m_fetchingSms = true;
    const QPointer<MailSmsNotices> alive(this);
    // What was kept while no account set was open goes first; the file
    // holds what is not stored yet.
    QList<ArrivedSms> kept = readSpool();
    ArrivedSms sms;
    while (readyForSms() && !appContext().isEnding()) {
        const bool fromSpool = !kept.isEmpty();
        if (fromSpool)
            sms = kept.takeFirst();
        else if (!takeSms(sms))
            break;
        storeSms(sms);
        if (fromSpool)
            writeSpool(kept);
        showPopup(sms);
        if (!alive)
            return; // the main window went away while the popup was open
    }
    m_fetchingSms = false;
}

bool MailSmsNotices::takeSms(ArrivedSms &sms)
{
    char phone[64] = {};
    char sendNo[64] = {};
    char text[512] = {};
    char sendTime[64] = {};
    if (Sms_Get2(phone, sendNo, text, sendTime) < 0)
        return false;
    sms = ArrivedSms();
    sms.phone = bufferText(phone, sizeof phone);
    sms.sendNo = bufferText(sendNo, sizeof sendNo);
    sms.text = bufferText(text, sizeof text);
    sms.sendTime = bufferText(sendTime, sizeof sendTime);
    return true;
}

void MailSmsNotices::storeSms(ArrivedSms &sms)
{
    Tfrm_Base0003 &dm = *appContext().dataModule();
    CommandBoundary::run([&] { sms.trader = findTrader(dm, QStringLiteral("PHONE"), kPhoneColumn, sms.phone); });
    CommandBoundary::run([&] {
        const int id = dm.GetNewKey(QString(), QStringLiteral("SMS_BOX"));
        const QDateTime now = QDateTime::currentDateTime();
        QDateTime sent = QDateTime::fromString(sms.sendTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!sent.isValid())
            sent = now;
        // The message and its sender go in together.
        db::Transaction tr(dm.dbDemo());
        tr.execute(QStringLiteral("insert into SMS_BOX (ID, MESSAGETEXT, CREATETIME, SENDTIME, OPID, UPDATETIME, KIND, "
                                  "SENDNO) values (?,?,?,?,?,?,?,?)"),
                   {id, fitColumn(sms.text, kMessageTextColumn), now, sent, appContext().logInfo().OpId, now,
                    kArrivedUnread, fitColumn(sms.sendNo, kSendNoColumn)});
        tr.execute(QStringLiteral("insert into SMS_BOXDETAIL (ID, MOVENO, NAME) values (?,?,?)"),
                   {id, fitColumn(sms.phone, kMoveNoColumn), fitColumn(sms.trader.contact, kNameColumn)});
        tr.commit();
        sms.smsId = id;
    });
    CommandBoundary::run([&] {
        storeContactRecord(dm, ContactRecord{sms.trader, kSmsReceived, sms.text, win::GbkPlus::fromUnicode(sms.text),
                                             0, sms.phone});
    });
}

void MailSmsNotices::showPopup(const ArrivedSms &sms)
{
    QPointer<Tfrm_InifoHint> hint = new Tfrm_InifoHint(&m_main);
    QRect panel;
    hint->placeAgainst(TaskbarEdge(&panel), panel);
    hint->setMessage(sms.smsId, sms.phone, sms.trader.contact);
    m_main.BlinkTrayIcon(true);
    hint->exec();
    delete hint.data();
}
