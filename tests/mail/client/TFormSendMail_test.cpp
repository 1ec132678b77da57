/*
 * Tests the compose window from opening to sending. Before anything is sent it checks recipients,
 * subject, reply address and attachments, saves to the outbox and asks about typed mail when the
 * program is to end. It builds greetings, replies and forwards from a source message, and sends
 * through a local SMTP peer, filing in the sent box and telling the host window. It also covers
 * the body in text and HTML modes with templates and signatures. The fixture writes the account
 * "acct" and three address-book contacts before the module starts, and prompts are answered
 * through the dialogs queue, registered before the action that raises them.
 */
#include "mail/client/TFormSendMail.h"
#include "mail/client/TFormSelectAddress.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "MailClientFixture.h"
#include "TestMessages.h"
#include "stubs/ScrivaneStub.h"
#include "support/ModalDriver.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/TRichEdit2.h"
#include "mail/client/TRichEditStrings.h"
#include "mail/client/TransferManager.h"
#include "mail/engine/AttachmentList.h"
#include "mail/engine/MailAddress.h"
#include "mail/engine/MailNoticeRecord.h"
#include "mail/engine/PasswordCipher.h"
#include "mail/engine/SmtpTestPeer.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TAllBoxList.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"
#include "platform/win/Gbk.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowRegistration.h"
#include "support/WaitUntil.h"

using Button = ui::DialogService::Button;

namespace {

// The host program's window: keeps the recipients of every sent-mail notice.
class Host : public QObject, public win::MessageTarget
{
public:
    // The recipients are read from the record whose address arrives in wParam and converted from
    // GBK; any other message gets 0.
    qintptr windowMessage(quint32 msg, quintptr wParam, qintptr) override
    {
        if (msg == win::WM_MAILSENT)
            recipients.append(win::Gbk::toUnicode(reinterpret_cast<const MailNoticeRecord *>(wParam)->recipients));
        return 0;
    }
    QStringList recipients;
    // Registration gives the host a window handle, which a test stores in HostWindow so that the
    // module's notices reach windowMessage.
    win::WindowRegistration registration{this, this};
};

// Builds a message owned by the caller from raw source text, so it lives in no mail box, which
// matters for forwards that need the source's parts.
std::unique_ptr<mail::TMailMessage> parsed(const QByteArray &source)
{
    auto message = std::make_unique<mail::TMailMessage>();
    message->setSource(source);
    message->Parse(false);
    return message;
}

} // namespace

class TFormSendMailTest : public MailClientFixture
{
protected:
    // smtpPort stays 25 for tests that never send, and the send tests pass their peer's port. The
    // contacts are 张三 with no group and m1 and m2 in 客户组, which the validation and greeting tests
    // rely on.
    MailModuleState &start(quint16 smtpPort = 25)
    {
        writeFile(programFile("User.ini"), "[acct]\r\nEmailAddress=sales@example.com\r\nName=Sales\r\nSmtpHost=127.0.0.1\r\n"
                                           "SmtpPort=" + QByteArray::number(smtpPort)
                                               + "\r\nSmtpUser=sales@example.com\r\nSmtpPwd="
                                               + mail::EncryptText(u"s3cret").toUtf8() + "\r\n");
        MailModuleState &s = startModule();
        const auto contact = [&s](const QString &name, const QString &email, const QString &group) {
            mail::AddrRecord record(mail::TAddrList::FieldCount);
            record[mail::TAddrList::Name] = name;
            record[mail::TAddrList::Email] = email;
            record[mail::TAddrList::Group] = group;
            s.AddressBook->AddRecord(record);
        };
        contact("张三", "z@x.com", {});
        contact("m1", "m1@x.com", "客户组");
        contact("m2", "m2@x.com", "客户组");
        return s;
    }

    // The arguments go to OpenCompose with no template and no compose request, and to becomes the
    // initial To text.
    TFormSendMail *open(ComposeKind kind, mail::TMailMessage *source = nullptr, const QString &to = {})
    {
        return TFormSendMail::OpenCompose(*MailModuleState::instance(), kind, source, {}, to, {});
    }

    // A missing child is recorded as a failure together with its name, and null is returned to the
    // caller.
    template <class T>
    static T *child(QWidget *window, const char *name)
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QComboBox *box(QWidget *w, const char *name) { return child<QComboBox>(w, name); }
    static QString to(QWidget *w) { return box(w, "ComboBoxToAddress")->currentText(); }
    static QString subject(QWidget *w) { return child<QLineEdit>(w, "EditSubject")->text(); }
    static TRichEdit2 *body(QWidget *w) { return child<TRichEdit2>(w, "RichEdit2Body"); }

    // Closes a window whose body may be modified, answering "No".
    void discard(TFormSendMail *window)
    {
        // The save prompt comes only for a modified body, so registering it for an unmodified one
        // would leave an expectation that verifyAllConsumed reports.
        if (body(window)->Modified())
            dialogs.expectMessage(Button::No, "邮件内容已被修改,要保存吗?", "Tambrel");
        window->close();
    }

    // Gives the folder on disk of one of acct's boxes under the module's mail root, so tests can
    // count files and not only the box's in-memory messages.
    [[nodiscard]] QString boxFolder(const QString &name) const
    {
        return mail::TMailBox::FolderOf(MailModuleState::instance()->MailRoot, "acct\\" + name);
    }
};

TEST_F(TFormSendMailTest, ARefusedMessageIsToldAndTheWindowKeepsItsContents)
{
    start();
    const QString missing = programFile("gone.txt");
    writeFile(missing, "x");
    struct Case
    {
        const char *to, *cc, *bcc;
        bool bccRow;
        const char *subject;
        bool missingFile;
        QString told;
        const char *reply = "";
    } cases[] = {
        {"a@b.com", "", "", false, "", false, "请输入主题"},
        {"", "", "", false, "Hi", false, "请输入收件人地址"},
        {";，；", "", "", false, "Hi", false, "收件人地址不正确"},
        // An entry that is neither one address nor known to the address book
        // is named, however good the others are.
        {"无名", "", "", false, "Hi", false, "收件人地址不正确：无名"},
        {"a@b.com；王五 <not an address>, 客户组, p@q.r、s@t.u \"Li；Ming\" <lm@example.com>", "", "", false, "Hi",
         false, "收件人地址不正确：王五 <not an address>，s@t.u \"Li；Ming\" <lm@example.com>"},
        {"a@b.com", "无名", "", false, "Hi", false, "抄送地址不正确：无名"},
        {"a@b.com", "", "无名", true, "Hi", false, "暗送地址不正确：无名"},
        {"a@b.com", "", "无名", false, "", false, "请输入主题"}, // a hidden Bcc row is not read
        {"a@b.com", "", "", false, "Hi", true, "找不到附件" + missing},
        {"a@b.com", "", "", false, "Hi", false, "回复地址不正确：张@公司.cn", "张@公司.cn"},
        {"a@b.com", "", "", false, "Hi", false, "回复地址不正确：r@x.com, s@x.com", "r@x.com, s@x.com"},
    };
    for (const Case &c : cases) {
        TFormSendMail *window = open(ComposeNew);
        box(window, "ComboBoxToAddress")->setEditText(c.to);
        box(window, "ComboBoxCc")->setEditText(c.cc);
        box(window, "ComboBoxBcc")->setEditText(c.bcc);
        window->ShowBccRow(c.bccRow);
        child<QLineEdit>(window, "EditReplyAddress")->setText(c.reply);
        // The reply row shows only when the case gives a reply address, and the empty default
        // leaves it hidden.
        window->ShowReplyRow(*c.reply != 0);
        child<QLineEdit>(window, "EditSubject")->setText(c.subject);
        if (c.missingFile)
            mail::ShowAttachmentList(child<QListWidget>(window, "ListViewAttach"), {missing});
        // The file is removed in every case but listed only in the missing-file case, so the
        // attachment check finds it gone only there; it is written again at the end of each pass.
        QFile::remove(missing);
        dialogs.expectMessage(Button::Ok, c.told, "提示");
        child<QToolButton>(window, "ToolButtonSendmail")->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(to(window), c.to);
        EXPECT_EQ(subject(window), c.subject);
        discard(window);
        writeFile(missing, "x");
    }

    // Nor is anything saved to the outbox until the entry is corrected.
    TFormSendMail *window = open(ComposeNew, nullptr, "a@b.com；bad address");
    child<QLineEdit>(window, "EditSubject")->setText("Hi");
    dialogs.expectMessage(Button::Ok, "收件人地址不正确：bad address", "提示");
    // With the bad entry still in To, the outbox save is refused with the same prompt and writes
    // no file.
    EXPECT_FALSE(window->SaveToOutbox());
    EXPECT_TRUE(QDir(boxFolder("发件箱")).entryList(QDir::Files).isEmpty());
    // The full-width semicolon separates two good addresses, so the same save now succeeds.
    box(window, "ComboBoxToAddress")->setEditText("a@b.com；b@c.com");
    EXPECT_TRUE(window->SaveToOutbox());
    discard(window);
    dialogs.verifyAllConsumed();
}

TEST_F(TFormSendMailTest, SavingTwiceKeepsOneOutboxMessageWithTheLastText)
{
    MailModuleState &s = start();
    QPointer<TFormSendMail> window = open(ComposeNew, nullptr, "a@b.com");
    child<QLineEdit>(window, "EditSubject")->setText("Hi");
    body(window)->setPlainText("first");
    // The second save rewrites the message of the first instead of adding one: the folder keeps
    // only 1.eml, and the window's OutboxMessage is the box's first message.
    ASSERT_TRUE(window->SaveToOutbox());
    body(window)->setPlainText("second text");
    ASSERT_TRUE(window->SaveToOutbox());
    EXPECT_EQ(QDir(boxFolder("发件箱")).entryList(QDir::Files), QStringList{"1.eml"});
    mail::TMailBox *outbox = s.Boxes->GetBox("acct\\发件箱");
    ASSERT_EQ(outbox->count(), 1);
    ASSERT_EQ(window->OutboxMessage(), outbox->MessageAt(0));
    EXPECT_TRUE(window->OutboxMessage()->text().contains("second text"));
    // A save clears the body's modified flag, so a close after it raises no save prompt.
    EXPECT_FALSE(body(window)->Modified());

    dialogs.expectMessage(Button::Ok, "已保存到发件箱", "提示");
    // The Save button saves once more, tells the user, and then the window deletes itself, which
    // the QPointer reveals; the outbox still holds one message.
    child<QToolButton>(window, "ToolButtonSave")->click();
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(outbox->count(), 1);
}

// When the program is to end, a typed mail asks as its window's close does:
// "取消" keeps the window as it is and answers that the program must go on,
// "是" saves it to the outbox and closes it. A window with nothing typed is
// neither asked nor closed.
TEST_F(TFormSendMailTest, TheEndOfTheProgramAsksAboutATypedMailAsItsCloseDoes)
{
    MailModuleState &s = start();
    // Opened for a known contact, this window has a greeting but an unmodified body, so the
    // end-of-program query passes it by.
    TFormSendMail *untouched = open(ComposeNew, nullptr, "z@x.com");
    QPointer<TFormSendMail> typed = open(ComposeNew, nullptr, "a@b.com");
    child<QLineEdit>(typed, "EditSubject")->setText("Hi");
    body(typed)->insertPlainText("typed before the end");
    const QString typedBody = body(typed)->toPlainText();
    typed->showMinimized();

    dialogs.expectMessage(Button::Cancel, "邮件内容已被修改,要保存吗?", "Tambrel");
    EXPECT_NE(win::sendToThreadWindows(win::WM_QUERYENDPROGRAM), 0);
    ASSERT_FALSE(typed.isNull());
    EXPECT_TRUE(typed->isVisible());
    EXPECT_FALSE(typed->isMinimized()); // brought up to be asked
    EXPECT_EQ(body(typed)->toPlainText(), typedBody);
    EXPECT_EQ(s.Boxes->GetBox("acct\\发件箱")->count(), 0);

    dialogs.expectMessage(Button::Yes, "邮件内容已被修改,要保存吗?", "Tambrel");
    // This time the answer is 0: the typed window was saved to the outbox and closed, and the
    // untouched window was never asked.
    EXPECT_EQ(win::sendToThreadWindows(win::WM_QUERYENDPROGRAM), 0);
    // Depending on whether deferred deletion has already run, the window is either hidden or
    // deleted.
    EXPECT_TRUE(typed.isNull() || !typed->isVisible());
    mail::TMailBox *outbox = s.Boxes->GetBox("acct\\发件箱");
    ASSERT_EQ(outbox->count(), 1);
    outbox->MessageAt(0)->Parse(true);
    EXPECT_TRUE(outbox->MessageAt(0)->text().contains("typed before the end"));
    EXPECT_TRUE(untouched->isVisible());
    dialogs.verifyAllConsumed();
}

TEST_F(TFormSendMailTest, ANewMessageGreetsAContactOfTheAddressBookOnly)
{
    start();
    TFormSendMail *known = open(ComposeNew, nullptr, "z@x.com");
    // An address given at open gets a trailing comma in the To box, and the contact's name opens
    // the body followed by the full-width colon.
    EXPECT_EQ(to(known), "z@x.com,");
    EXPECT_EQ(body(known)->Lines().Get(0), "张三 ：");
    EXPECT_FALSE(body(known)->Modified());
    TFormSendMail *unknown = open(ComposeNew, nullptr, "q@x.com");
    EXPECT_FALSE(body(unknown)->toPlainText().contains("："));

    // Leaving the To box greets the first address's contact, replacing an
    // earlier greeting.
    // The combo box takes the focus for its line edit, so its focus-out is
    // the one that arrives.
    box(unknown, "ComboBoxToAddress")->setEditText("m1@x.com,z@x.com");
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(box(unknown, "ComboBoxToAddress"), &leave);
    EXPECT_EQ(body(unknown)->Lines().Get(0), "m1 ：");
    // A name with an address in angle brackets is matched by its address; the new greeting
    // replaces the first body line instead of adding one, so the second line stays empty.
    box(unknown, "ComboBoxToAddress")->setEditText("张三 <z@x.com>");
    QApplication::sendEvent(box(unknown, "ComboBoxToAddress"), &leave);
    EXPECT_EQ(body(unknown)->Lines().Get(0), "张三 ：");
    EXPECT_EQ(body(unknown)->Lines().Get(1), "");
}

TEST_F(TFormSendMailTest, RepliesAndForwardsTakeTheirRecipientsAndSubjectFromTheSource)
{
    start();
    auto source = parsed("From: S <s@x.com>\r\nTo: a@x.com\r\nCc: A@x.com, b@x.com\r\nSubject: hello\r\n\r\nbody\r\n");
    TFormSendMail *all = open(ComposeReplyAll, source.get());
    EXPECT_EQ(to(all), "s@x.com,a@x.com,b@x.com");
    // The subject gets the prefix "RE" with a full-width colon.
    EXPECT_EQ(subject(all), "RE：hello");
    TFormSendMail *reply = open(ComposeReply, source.get());
    EXPECT_EQ(to(reply), "s@x.com");

    auto receipt = parsed("From: s@x.com\r\nTo: a@x.com\r\nDisposition-Notification-To: r@x.com\r\n"
                          "Subject: hello\r\n\r\nbody\r\n");
    // With a Disposition-Notification-To header, the reply goes to that address instead of From.
    EXPECT_EQ(to(open(ComposeReply, receipt.get())), "r@x.com");

    auto withFile = parsed("From: s@x.com\r\nTo: a@x.com\r\nSubject: files\r\nMIME-Version: 1.0\r\n"
                           "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n"
                           "text\r\n--b\r\nContent-Type: application/octet-stream; name=\"f.txt\"\r\n"
                           "Content-Disposition: attachment; filename=\"f.txt\"\r\n\r\nabc\r\n--b--\r\n");
    // A forward drops the To text it is given, starts with an empty To, and copies the source's
    // attachment into a list that becomes visible.
    TFormSendMail *forward = open(ComposeForward, withFile.get(), "ignored@x.com");
    EXPECT_EQ(to(forward), "");
    EXPECT_EQ(subject(forward), "FW：files");
    QListWidget *list = child<QListWidget>(forward, "ListViewAttach");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "f.txt");
    EXPECT_TRUE(list->isVisibleTo(forward));

    // A source that is in no box any more cannot give its parts.
    box(forward, "ComboBoxToAddress")->setEditText("a@b.com");
    dialogs.expectMessage(Button::Ok, "原邮件已经被删除或移动,无法提取附件");
    // The To box is filled first so that the recipient check passes, and only the missing source
    // can make the build fail.
    EXPECT_FALSE(forward->BuildPostMail());
    for (TFormSendMail *w : {all, reply, forward})
        discard(w);
}

class TFormSendMailSendTest : public TFormSendMailTest
{
protected:
    // Sends the window's message through the peer and waits for the window to
    // close; the DATA of every delivery.
    QList<QByteArray> send(TFormSendMail *window)
    {
        // The window deletes itself after a successful send, and the QPointer shows that without
        // touching a dangling pointer.
        QPointer<TFormSendMail> alive(window);
        child<QToolButton>(window, "ToolButtonSendmail")->click();
        EXPECT_TRUE(testsupport::waitUntil([&] { return alive.isNull(); }, 20000)) << "the window closes after the send";
        QList<QByteArray> data;
        // Of the peer's records only those with a "data" key carry a delivered message, so each
        // one is a delivery.
        for (const QJsonObject &o : smtp.records()) {
            if (o.contains("data"))
                data.append(o.value("data").toString().toUtf8());
        }
        return data;
    }
    // One SMTP peer for each test; each test first asserts that it is running before it passes the
    // port on.
    SmtpTestPeer smtp;
};

TEST_F(TFormSendMailSendTest, ASentMessageIsFiledInTheSentBoxAndTheHostIsTold)
{
    ASSERT_TRUE(smtp.isRunning());
    MailModuleState &s = start(smtp.port());
    Host host;
    // The host's handle becomes the module's HostWindow, and the sent-mail notice then arrives at
    // Host::windowMessage.
    s.HostWindow = host.registration.handle();
    TFormSendMail *window = open(ComposeNew, nullptr, "a@b.com");
    child<QLineEdit>(window, "EditSubject")->setText("Hi");
    body(window)->setPlainText("hello there");
    const QList<QByteArray> data = send(window);
    ASSERT_EQ(data.size(), 1);
    EXPECT_TRUE(data[0].contains("Subject: Hi")) << data[0].toStdString();
    EXPECT_EQ(s.Boxes->GetBox("acct\\已发邮件")->count(), 1);
    // The box count and the folder are both checked: one file in the sent folder and none in the
    // outbox, since this message was never saved there.
    EXPECT_EQ(QDir(boxFolder("已发邮件")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(s.Boxes->GetBox("acct\\发件箱")->count(), 0);
    EXPECT_TRUE(QDir(boxFolder("发件箱")).entryList(QDir::Files).isEmpty());
    // The notice comes through a window message, so it is awaited instead of read at once.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !host.recipients.isEmpty(); }));
    EXPECT_TRUE(host.recipients[0].startsWith("a@b.com")) << host.recipients[0].toStdString();
}

// What is typed reaches the envelope and the header alike: the full-width
// semicolon and the enumeration comma separate, a quoted name keeps its
// semicolon, the header carries each name in encoded words and never a raw
// byte. One recipient the server refuses is named, the mail still counts as
// sent (filed once in the sent box, the window closed), and the host hears of
// the others only.
TEST_F(TFormSendMailSendTest, TypedRecipientsReachTheEnvelopeTheHeaderAndTheHostAlike)
{
    ASSERT_TRUE(smtp.isRunning());
    MailModuleState &s = start(smtp.port());
    Host host;
    s.HostWindow = host.registration.handle();
    TFormSendMail *window = open(ComposeNew, nullptr,
                                 "p@q.r；s@t.u、\"Li；Ming\" <lm@example.com>，<angle@example.com>, "
                                 "王五 <wang@example.com>, bad@example.com");
    // The comma inside the quoted name does not split the Cc entry, so the envelope below gets one
    // Cc address.
    box(window, "ComboBoxCc")->setEditText("\"张, 三\" <z@example.cn>");
    child<QLineEdit>(window, "EditSubject")->setText("报价；二");
    body(window)->setPlainText("报价 ¥800 😀 – 完");
    // The expected prompt names the refused recipient after a CR LF, and it is registered before
    // the send so the send can finish and close the window.
    dialogs.expectMessage(Button::Ok, "邮件已发出，但服务器拒收了以下收件人：\r\nbad@example.com", "提示");
    const QList<QByteArray> data = send(window);
    ASSERT_EQ(data.size(), 1);
    const QJsonObject delivered = smtp.records().last();
    EXPECT_EQ(delivered.value("rcpt").toArray(), QJsonArray({"p@q.r", "s@t.u", "lm@example.com", "angle@example.com",
                                                            "wang@example.com", "z@example.cn"}));

    const QByteArray &source = data[0];
    // Every byte of the whole DATA is checked, and none may be 0x80 or above.
    EXPECT_TRUE(std::all_of(source.begin(), source.end(), [](char c) { return uchar(c) < 0x80; }));
    QByteArray to; // the To field unfolded
    // Offset 6 skips CR LF and "To: ". The loop stops at a CR LF that is not followed by a space,
    // which ends the folded field, and drops the CR and LF of each fold.
    const qsizetype at = source.indexOf("\r\nTo: ") + 6;
    for (qsizetype i = at; i < source.size() && !(source.mid(i, 2) == "\r\n" && source[i + 2] != ' '); ++i)
        if (source[i] != '\r' && source[i] != '\n')
            to += source[i];
    QStringList names, addresses;
    for (const mail::MailAddress &a : mail::MailAddress::parseList(to)) {
        names.append(a.name);
        addresses.append(a.address);
    }
    EXPECT_EQ(addresses, QStringList({"p@q.r", "s@t.u", "lm@example.com", "angle@example.com", "wang@example.com",
                                      "bad@example.com"}))
        << to.constData();
    // Only the quoted name and 王五 decode to names, and the quoted one keeps its full-width
    // semicolon.
    EXPECT_EQ(names, QStringList({"", "", "Li；Ming", "", "王五", ""}));
    auto back = parsed(source);
    EXPECT_EQ(back->subject(), "报价；二");
    EXPECT_EQ(back->cc(), QStringList{"z@example.cn"});
    EXPECT_EQ(back->text(), "报价 ¥800 😀 – 完");
    EXPECT_EQ(s.Boxes->GetBox("acct\\已发邮件")->count(), 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !host.recipients.isEmpty(); }));
    // To, CC and the empty BCC, by address.
    EXPECT_EQ(host.recipients[0], "p@q.r,s@t.u,lm@example.com,angle@example.com,wang@example.com,z@example.cn");
}

TEST_F(TFormSendMailSendTest, ASavedThenSentMessageLeavesTheOutboxAsItWas)
{
    ASSERT_TRUE(smtp.isRunning());
    MailModuleState &s = start(smtp.port());
    TFormSendMail *window = open(ComposeNew, nullptr, "a@b.com");
    child<QLineEdit>(window, "EditSubject")->setText("Hi");
    ASSERT_TRUE(window->SaveToOutbox());
    // The saved file is read before the send so that it can be compared after it: the send leaves
    // 1.eml byte for byte, the outbox keeps one message, and the sent box gains one.
    const QByteArray saved = readFile(boxFolder("发件箱") + "/1.eml");
    ASSERT_EQ(send(window).size(), 1);
    EXPECT_EQ(readFile(boxFolder("发件箱") + "/1.eml"), saved);
    EXPECT_EQ(s.Boxes->GetBox("acct\\发件箱")->count(), 1);
    EXPECT_EQ(s.Boxes->GetBox("acct\\已发邮件")->count(), 1);
}

TEST_F(TFormSendMailSendTest, AReplyToASubjectWithALineBreakSendsOneSubjectLine)
{
    ASSERT_TRUE(smtp.isRunning());
    start(smtp.port());
    // "Hi" CR LF "Bcc: x@evil.com", as an encoded word.
    auto source = parsed("From: s@x.com\r\nTo: sales@example.com\r\nSubject: =?utf-8?B?SGkNCkJjYzogeEBldmlsLmNvbQ==?=\r\n"
                         "\r\nbody\r\n");
    TFormSendMail *window = open(ComposeReply, source.get());
    const QList<QByteArray> data = send(window);
    ASSERT_EQ(data.size(), 1);
    // Exactly one Subject line and no Bcc line may appear in the DATA, however the source subject
    // decodes.
    EXPECT_EQ(data[0].count("\nSubject:"), 1) << data[0].toStdString();
    EXPECT_FALSE(data[0].contains("\nBcc:"));
}

// A reply goes out from the account whose box holds the source, whichever
// account is chosen in the mail centre (a search match of another account).
TEST_F(TFormSendMailTest, AReplyIsWrittenFromTheAccountThatHoldsItsSource)
{
    // There are two accounts, and only other's inbox gets a message file, which the module loads
    // when it starts.
    writeFile(programFile("User.ini"), "[acct]\r\nEmailAddress=sales@example.com\r\n"
                                       "[other]\r\nEmailAddress=other@example.com\r\n");
    writeFile(programFile("Mail/other/收件箱/1.eml"), "From: s@x.com\r\nTo: other@example.com\r\nSubject: Q\r\n\r\nbody\r\n");
    MailModuleState &s = startModule();
    // acct is the chosen account, yet the reply to other's message takes other as its account and
    // as its From address.
    s.CurrentAccount = QStringLiteral("acct");
    mail::TMailMessage *source = s.Boxes->GetBox("other\\收件箱")->MessageAt(0);
    source->Parse(true);
    TFormSendMail *reply = open(ComposeReply, source);
    EXPECT_EQ(reply->Account, "other");
    EXPECT_EQ(box(reply, "ComboBoxFromAddress")->currentText(), "other@example.com");
    EXPECT_EQ(open(ComposeNew)->Account, "acct") << "a new message: the chosen account";
}

TEST_F(TFormSendMailTest, SendMailShowsATrimmedBccAndListsItsWindows)
{
    MailModuleState &s = start();
    // The Bcc argument is trimmed of its blanks, and a Bcc that is not blank shows the Bcc row and
    // its button.
    TFormSendMail *first = TFormSendMail::SendMail(s, "a@b.com", "  c@d.com  ", "Hi", "");
    EXPECT_EQ(box(first, "ComboBoxBcc")->currentText(), "c@d.com");
    EXPECT_TRUE(child<QWidget>(first, "SpeedButtonBcc")->isVisibleTo(first));
    EXPECT_TRUE(box(first, "ComboBoxBcc")->isVisibleTo(first));
    EXPECT_EQ(subject(first), "Hi");
    EXPECT_EQ(to(first), "a@b.com");
    // A Bcc of blanks only leaves the row hidden, and that window's header panel is then 24 pixels
    // shorter than the first's.
    TFormSendMail *second = TFormSendMail::SendMail(s, "a@b.com", "   ", "Hi", "");
    EXPECT_FALSE(box(second, "ComboBoxBcc")->isVisibleTo(second));
    const int rowsHeight = child<QWidget>(second, "PanelHead")->height();
    EXPECT_EQ(child<QWidget>(first, "PanelHead")->height(), rowsHeight + 24) << "one more header row";
    // Each window is listed in ComposeWindows and leaves the list once it is deleted after its
    // close.
    ASSERT_EQ(s.ComposeWindows.size(), 2);

    QPointer<TFormSendMail> closing(first);
    discard(first);
    EXPECT_TRUE(testsupport::waitUntil([&] { return closing.isNull(); }));
    ASSERT_EQ(s.ComposeWindows.size(), 1);
    EXPECT_EQ(s.ComposeWindows[0], second);
}

// A trader's card is a modal dialog of the host; a mail written from it
// must take the keyboard, not stay behind the card's modality.
TEST_F(TFormSendMailTest, AWindowOpenedFromAModalDialogTakesTheInput)
{
    MailModuleState &s = start();
    QDialog card;
    QPointer<TFormSendMail> window;
    QWindow *topModal = nullptr;
    // The single shot runs inside card.exec(), so SendMail is called while the card is modal, and
    // the modal window is sampled before reject() ends the card's loop.
    QTimer::singleShot(0, &card, [&] {
        window = TFormSendMail::SendMail(s, "a@b.com", {}, "Hi", "");
        topModal = QGuiApplication::modalWindow();
        card.reject();
    });
    card.exec();
    ASSERT_TRUE(window);
    // The compose window itself is the top modal window, so keyboard input reaches it rather than
    // being held by the card.
    EXPECT_EQ(topModal, window->windowHandle());
    discard(window);
}

TEST_F(TFormSendMailTest, AComposeRequestGivesTheAddressAndTheFiles)
{
    start();
    const QString file = programFile("offer.txt");
    writeFile(file, "offer");
    // The last argument is a compose request, one item per CR LF line: "mailto:", then the
    // address, then the files. The address lands in To with a trailing comma, and the file in the
    // attachment list under kAttachmentPathRole.
    TFormSendMail *window = TFormSendMail::OpenCompose(*MailModuleState::instance(), ComposeNew, nullptr, {}, {},
                                                       "mailto:\r\na@b.com\r\n" + file + "\r\n");
    EXPECT_EQ(to(window), "a@b.com,");
    QListWidget *list = child<QListWidget>(window, "ListViewAttach");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->data(mail::kAttachmentPathRole).toString(), file);
    discard(window);
}

TEST_F(TFormSendMailTest, TheRecipientPickerTakesAndGivesBackTheThreeTexts)
{
    start();
    TFormSendMail *window = open(ComposeNew, nullptr, "a@b.com,c@d.com");
    // No Bcc was given, so its button starts hidden.
    EXPECT_FALSE(window->findChild<QWidget *>("SpeedButtonBcc")->isVisibleTo(window));
    // The handler is registered before the Cc button opens the picker's modal loop, and the picker
    // gets the two To addresses as two lines.
    testsupport::onModal<TFormSelectAddress>([](TFormSelectAddress *picker) {
        EXPECT_EQ(picker->ListBoxTo->count(), 2);
        picker->ListBoxBcc->addItem("hidden@x.com");
        picker->BitBtn_OKClick();
    });
    window->findChild<QToolButton *>("SpeedButtonCc")->click();
    EXPECT_EQ(to(window), "a@b.com,c@d.com");
    // The picker's Bcc line comes back as the Bcc text and shows the Bcc row, while To is given
    // back unchanged.
    EXPECT_EQ(box(window, "ComboBoxBcc")->currentText(), "hidden@x.com");
    EXPECT_TRUE(window->findChild<QWidget *>("SpeedButtonBcc")->isVisibleTo(window));
    discard(window);
}

// The body: quotation, templates and signatures, with the stand-in editor
// library recording what it is given.
class TFormSendMailBodyTest : public TFormSendMailTest
{
protected:
    // One account whose default signature "regards" holds a blank and a
    // line break; a second signature "three" of three lines.
    MailModuleState &startWithSignatures()
    {
        // One signature per line as name=text, GBK encoded, where each 0xFF is a line break:
        // "regards" has two lines and "three" has three.
        writeFile(programFile("signature.txt"),
                  "regards=Best regards\xFF" + win::Gbk::fromUnicode(u"张三") + "\r\nthree=a\xFF" "b\xFF" "c\r\n");
        // The angle brackets in the account name make the HTML escaping of template values
        // visible, and DefaultSigna chooses "regards".
        writeFile(programFile("User.ini"), win::Gbk::fromUnicode(u"[acct]\r\nEmailAddress=sales@example.com\r\n"
                                                                u"Name=Sales <Team>\r\nDefaultSigna=regards\r\n"));
        return startModule();
    }
    // Turns the GBK bytes that the editor recorded into text, so they can be compared with the
    // expected strings.
    static QString text(const std::string &gbk) { return win::Gbk::toUnicode(QByteArray::fromStdString(gbk)); }
    void writeTemplate(const QString &file, const QString &content)
    {
        // The Template folder is created first, since the test folder does not have it.
        QDir().mkpath(programFile("Template"));
        writeFile(programFile("Template/" + file), win::Gbk::fromUnicode(content));
    }
    static QToolButton *htmlButton(QWidget *w) { return child<QToolButton>(w, "ToolButtonHTML"); }
};

// The source has two To addresses and a fixed Date header, so the quoted header lines can be
// predicted.
static std::unique_ptr<mail::TMailMessage> htmlMessage(const QByteArray &from, const QByteArray &html)
{
    return parsed("From: " + from + "\r\nTo: a@x.com, b@x.com\r\nSubject: Q\r\nDate: Mon, 14 Dec 2026 09:30:00 +0800\r\n"
                  "MIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + html + "\r\n");
}

TEST_F(TFormSendMailBodyTest, AReplyToAnHtmlMessageGreetsSignsAndQuotesRightAfterTheBodyTag)
{
    ScrivaneStubRecord &editor = provideEditorStub();
    MailModuleState &s = startWithSignatures();
    const struct
    {
        QByteArray from;
        QString shownName;
    } senders[] = {
        {"N <n@x.com>", "N"},
        {"\"<b>N</b>\" <n@x.com>", "&lt;b&gt;N&lt;/b&gt;"}, // a name arrives as text
    };
    // The second sender's name holds markup, which must arrive escaped both in the greeting and in
    // the quoted From line.
    for (const auto &sender : senders) {
        auto source = htmlMessage(sender.from, "<html><head></head><body bgcolor=x>Hi</body></html>");
        editor.documents.clear();
        TFormSendMail *window = open(ComposeReply, source.get());
        // A reply to HTML loads one document into the editor at open, starts in HTML mode with the
        // text control hidden, and maximises the window.
        ASSERT_EQ(editor.documents.size(), 1u);
        EXPECT_TRUE(htmlButton(window)->isChecked());
        EXPECT_FALSE(body(window)->isVisibleTo(window));
        EXPECT_TRUE(window->isMaximized());
        // Right after the source's body tag come the greeting, three <BR>, the default signature
        // with its blank as &nbsp; and its 0xFF as <BR>, and then the quotation header; the
        // source's body follows later.
        const QString expected = "<html><head></head><body bgcolor=x>" + sender.shownName
                                 + " ：<BR><BR><BR>Best&nbsp;regards<BR>张三"
                                   "<BR>-------- Original Message --------<BR>From: \"" + sender.shownName
                                 + "\" &lt;n@x.com&gt;<BR>To: a@x.com,b@x.com<BR>";
        const QString document = text(editor.documents[0]);
        EXPECT_TRUE(document.startsWith(expected)) << document.toStdString();
        // Both endings are accepted, with or without the final CR LF of the source.
        EXPECT_TRUE(document.endsWith("Hi</body></html>\r\n") || document.endsWith("Hi</body></html>"))
            << document.toStdString();
        // The cache holds the quoted pictures: it is the editor's base folder.
        EXPECT_EQ(text(editor.baseFolders[0]), s.CacheFolder);
        discard(window);
    }
}

TEST_F(TFormSendMailBodyTest, AReplyToATextMessageQuotesInTheTextControl)
{
    startWithSignatures();
    auto source = parsed("From: N <n@x.com>\r\nTo: a@x.com\r\nSubject: Q\r\nDate: Mon, 14 Dec 2026 09:30:00 +0800\r\n"
                         "\r\nline one\r\n");
    TFormSendMail *window = open(ComposeReply, source.get());
    EXPECT_FALSE(htmlButton(window)->isChecked());
    const QString date = source->date();
    // Text quotation, in order: the greeting, two empty lines, the signature, the header block
    // with the date as the source gives it, the subject, two empty lines and then the body.
    EXPECT_EQ(body(window)->toPlainText(), "N ：\n\n\nBest regards\n张三\n-------- Original Message --------\n"
                                           "From: \"N\" <n@x.com>\nTo: <a@x.com>\nDate: " + date
                                               + "\nSubject: Q\n\n\nline one\n");
    // Building the reply's body does not count as an edit.
    EXPECT_FALSE(body(window)->Modified());

    // A signature goes above the quotation, its two 0xFF bytes as three lines.
    QMenu *menu = child<QMenu>(window, "PopupMenuSigna");
    QStringList captions;
    for (QAction *item : menu->actions())
        captions << item->text();
    // After the signatures comes an entry with empty text, then the edit item.
    EXPECT_EQ(captions, (QStringList{"three", "regards", "", "编辑"})) << "the last signature first";
    menu->actions().at(0)->trigger();
    const QStringList lines = body(window)->toPlainText().split('\n');
    const qsizetype original = lines.indexOf("-------- Original Message --------");
    // The ASSERT keeps mid(original - 3, 3) from starting before the list if the marker is missing
    // or sits too high.
    ASSERT_GE(original, 3);
    EXPECT_EQ(lines.mid(original - 3, 3), (QStringList{"a", "b", "c"}));
    discard(window);
}

TEST_F(TFormSendMailBodyTest, SwitchingHtmlOffAndOnWithoutTypingQuotesAfresh)
{
    ScrivaneStubRecord &editor = provideEditorStub();
    startWithSignatures();
    auto source = htmlMessage("N <n@x.com>", "<html><body>Hi</body></html>");
    TFormSendMail *window = open(ComposeReply, source.get());
    ASSERT_EQ(editor.documents.size(), 1u);

    // The editor's inner text is what the switch to text reads, and its CR LF pairs become single
    // line breaks.
    editor.innerText = win::Gbk::fromUnicode(u"N ：\r\nHi\r\n").toStdString();
    htmlButton(window)->click(); // to text
    EXPECT_FALSE(htmlButton(window)->isChecked());
    EXPECT_TRUE(body(window)->isVisibleTo(window));
    EXPECT_EQ(body(window)->toPlainText(), "N ：\nHi\n");
    // With nothing typed in either mode, the switch back quotes the source again, so the second
    // document equals the first.
    htmlButton(window)->click(); // back, nothing typed
    ASSERT_EQ(editor.documents.size(), 2u);
    EXPECT_EQ(editor.documents[1], editor.documents[0]);

    // Typed text is converted instead, "<" and "&" as written.
    htmlButton(window)->click();
    // Text that is typed and flagged modified is escaped instead: "<" and "&" become entities, a
    // line break becomes CR LF plus <BR>, and the editor gets an empty base folder.
    body(window)->setPlainText("a<b & c\nnext");
    body(window)->SetModified(true);
    htmlButton(window)->click();
    ASSERT_EQ(editor.documents.size(), 3u);
    EXPECT_EQ(text(editor.documents[2]), "a&lt;b &amp; c\r\n<BR>next");
    EXPECT_EQ(editor.baseFolders[2], "");

    // What was typed in the editor survives a switch to text and back.
    editor.modified = true;
    htmlButton(window)->click();
    EXPECT_TRUE(body(window)->Modified());
    htmlButton(window)->click();
    EXPECT_EQ(editor.documents.size(), 4u);
    EXPECT_NE(editor.documents[3], editor.documents[0]);
    dialogs.expectMessage(Button::No, "邮件内容已被修改,要保存吗?", "Tambrel");
    window->close();
    dialogs.verifyAllConsumed();
}

TEST_F(TFormSendMailBodyTest, TemplatesFromTheHostAndFromTheMenu)
{
    ScrivaneStubRecord &editor = provideEditorStub();
    MailModuleState &s = startWithSignatures();

    // None of "biaojia.htm", ".html", ".txt": told with the path without
    // extension; the body stays empty, without a signature.
    dialogs.expectMessage(Button::Ok, "找不到文件" + programFile("Template/biaojia"));
    // None of the three files exists, so the prompt names the template's path without an extension
    // and the body stays empty.
    TFormSendMail *missing = TFormSendMail::SendMail(s, "a@b.com", {}, "Hi", "biaojia");
    EXPECT_EQ(body(missing)->toPlainText(), "");
    dialogs.verifyAllConsumed();
    discard(missing);

    // ".txt" alone is a text template; the recipient's name has no value in a
    // new message.
    writeTemplate("biaojia.txt", "[收件人姓名]您好，[发件人姓名] <[发件人信箱]>");
    TFormSendMail *plain = TFormSendMail::SendMail(s, "a@b.com", {}, "Hi", "biaojia");
    EXPECT_EQ(body(plain)->toPlainText(), "您好，Sales <Team> <sales@example.com>");
    EXPECT_FALSE(htmlButton(plain)->isChecked());
    // A text template is never handed to the editor.
    EXPECT_TRUE(editor.documents.empty());
    discard(plain);

    // ".htm" comes before ".txt"; HTML templates get their values escaped.
    writeTemplate("biaojia.htm", "<html><body>[发件人姓名]</body></html>");
    TFormSendMail *html = TFormSendMail::SendMail(s, "a@b.com", {}, "Hi", "biaojia");
    ASSERT_EQ(editor.documents.size(), 1u);
    EXPECT_EQ(text(editor.documents[0]), "<html><body>Sales &lt;Team&gt;<BR></body></html>");
    EXPECT_EQ(text(editor.baseFolders[0]), programFile("Template/"));
    EXPECT_TRUE(htmlButton(html)->isChecked());

    discard(html);

    // From the menu, in HTML mode, a text template takes the editor's inner
    // text in front and ends in text mode.
    writeTemplate("note.txt", "[日期]");
    TFormSendMail *window = TFormSendMail::SendMail(s, "a@b.com", {}, "Hi", "biaojia");
    editor.innerText = "typed\r\n";
    QMenu *menu = child<QMenu>(window, "PopupMenuTemplate");
    // One entry per template file, with note first and its extension "txt" as its tooltip; the
    // third entry is the HTML template used further down.
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), "note");
    EXPECT_EQ(menu->actions()[0]->toolTip(), "txt");
    menu->actions()[0]->trigger();
    EXPECT_FALSE(htmlButton(window)->isChecked());
    // [日期] is today's date in the system locale's short format; the editor's inner text comes
    // before it with its CR LF as a line break, and a space follows the date.
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_TRUE(body(window)->toPlainText().startsWith("typed\n" + today + ' '))
        << body(window)->toPlainText().toStdString();
    discard(window);

    // An HTML template over typed text: the separator and the text (as HTML)
    // before its closing body tag.
    TFormSendMail *typed = open(ComposeNew, nullptr, "q@x.com");
    body(typed)->setPlainText("x<y");
    body(typed)->SetModified(true);
    menu = child<QMenu>(typed, "PopupMenuTemplate");
    // The HTML template comes first, then <BR><BR>, a dashed line and the typed text escaped, all
    // before the template's </body>.
    menu->actions()[2]->trigger();
    EXPECT_EQ(text(editor.documents.back()),
              "<html><body>Sales &lt;Team&gt;<BR><BR>-----------------------------<BR>x&lt;y</body></html>");
    dialogs.expectMessage(Button::No, "邮件内容已被修改,要保存吗?", "Tambrel");
    typed->close();
    dialogs.verifyAllConsumed();
}

TEST_F(TFormSendMailBodyTest, AReplyThroughATemplateNamesTheSenderAndQuotesBeforeItsClosingTag)
{
    ScrivaneStubRecord &editor = provideEditorStub();
    startWithSignatures();
    // The "&" in the sender's name shows the escaping: the template's recipient name becomes
    // N&amp;M, and the quotation follows after two <BR>.
    writeTemplate("biaojia.htm", "<html><body>[收件人姓名]</body></html>");
    auto source = htmlMessage("\"N&M\" <n@x.com>", "<html><body>Hi</body></html>");
    TFormSendMail *window =
        TFormSendMail::OpenCompose(*MailModuleState::instance(), ComposeReply, source.get(), "biaojia", {}, {});
    ASSERT_EQ(editor.documents.size(), 1u);
    const QString document = text(editor.documents[0]);
    EXPECT_TRUE(document.startsWith("<html><body>N&amp;M<BR><BR>-------- Original Message --------<BR>From: \"N&amp;M\""))
        << document.toStdString();
    // The source's body closes the quotation just before the template's closing tags.
    EXPECT_TRUE(document.endsWith("<BR><BR>Hi</body></html>")) << document.toStdString();
    discard(window);
}

// The source deleted while its reply is written: switching to HTML converts
// the text instead of quoting the freed message again.
TEST_F(TFormSendMailBodyTest, ASourceDeletedMeanwhileIsNotQuotedAgain)
{
    ScrivaneStubRecord &editor = provideEditorStub();
    writeFile(programFile("Mail/acct/收件箱/1.eml"), "From: N <n@x.com>\r\nTo: a@x.com\r\nSubject: Q\r\nMIME-Version: 1.0\r\n"
                                                     "Content-Type: text/html\r\n\r\n<html><body>Hi</body></html>\r\n");
    MailModuleState &s = startWithSignatures();
    mail::TMailBox *inbox = s.Boxes->GetBox("acct\\收件箱");
    ASSERT_EQ(inbox->count(), 1);
    mail::TMailMessage *source = inbox->MessageAt(0);
    source->Parse(true);
    TFormSendMail *window = open(ComposeReply, source);
    ASSERT_EQ(editor.documents.size(), 1u);
    editor.innerText = "kept";
    // The source is deleted between the two switches, so the second switch finds it gone and loads
    // the inner text "kept" as it stands.
    htmlButton(window)->click();
    ASSERT_TRUE(inbox->DeleteMessage(source));
    htmlButton(window)->click();
    ASSERT_EQ(editor.documents.size(), 2u);
    EXPECT_EQ(editor.documents[1], "kept");
    discard(window);
}

TEST_F(TFormSendMailBodyTest, InHtmlModeASignatureIsInsertedAtTheCaret)
{
    ScrivaneStubRecord &editor = provideEditorStub();
    startWithSignatures();
    TFormSendMail *window = open(ComposeNew, nullptr, "q@x.com");
    // A new message starts in text mode, and clicking HTML creates the editor once.
    htmlButton(window)->click();
    ASSERT_EQ(editor.created, 1);
    child<QMenu>(window, "PopupMenuSigna")->actions().at(0)->trigger();
    ASSERT_EQ(editor.inserted.size(), 1u);
    // In HTML mode each 0xFF becomes <BR>, with one more before and after the signature, which
    // goes in at the caret instead of in a new document.
    EXPECT_EQ(text(editor.inserted[0]), "<BR>a<BR>b<BR>c<BR>");
    QPointer<TFormSendMail> closing(window);
    // The editor's deletion count reaches 1 only once the window is deleted, so that deletion is
    // awaited first.
    discard(window);
    EXPECT_TRUE(testsupport::waitUntil([&] { return closing.isNull(); }));
    EXPECT_EQ(editor.deleted, 1) << "the editor goes with its window";
}

TEST_F(TFormSendMailBodyTest, ASignatureNeedsAnAccountAndItsDialogRebuildsTheMenu)
{
    startWithSignatures();
    TFormSendMail *window = open(ComposeNew, nullptr, "q@x.com");
    // The signature button opens a modal dialog titled with the account's address, and accepting
    // it rebuilds the menu, which has four entries again.
    testsupport::onModal<QDialog>([](QDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "签名  sales@example.com");
        dialog->accept();
    });
    child<QToolButton>(window, "ToolButtonSigna")->click();
    EXPECT_EQ(child<QMenu>(window, "PopupMenuSigna")->actions().size(), 4);

    // With the From box cleared there is no account to sign for, so the button gives a prompt
    // instead of the dialog.
    child<QComboBox>(window, "ComboBoxFromAddress")->setEditText("nobody@x.com");
    child<QComboBox>(window, "ComboBoxFromAddress")->clear();
    dialogs.expectMessage(Button::Ok, "请先设置好邮件帐户", "提示");
    child<QToolButton>(window, "ToolButtonSigna")->click();
    dialogs.verifyAllConsumed();
    discard(window);
}

TEST_F(TFormSendMailBodyTest, WithoutTheEditorLibraryTheTypedTextIsStillSent)
{
    startWithSignatures();
    TFormSendMail *window = open(ComposeNew, nullptr, "a@b.com");
    child<QLineEdit>(window, "EditSubject")->setText("Hi");
    body(window)->setPlainText("typed text");
    body(window)->SetModified(true);
    // This test loads no editor, so the switch to HTML reports the library file that is missing,
    // yet the button stays checked and the text control hidden.
    dialogs.expectMessage(Button::Ok, QStringLiteral("无法加载动态链接库:") + mail::kScrivaneLibraryFile, "提示");
    htmlButton(window)->click();
    dialogs.verifyAllConsumed();
    EXPECT_TRUE(htmlButton(window)->isChecked());
    EXPECT_FALSE(body(window)->isVisibleTo(window));
    // The post is built from the typed text: the text body carries it and the HTML body stays
    // empty.
    ASSERT_TRUE(window->BuildPostMail());
    EXPECT_EQ(window->PostMail().textBody, "typed text");
    EXPECT_EQ(window->PostMail().htmlBody, "");
    dialogs.expectMessage(Button::No, "邮件内容已被修改,要保存吗?", "Tambrel");
    window->close();
    dialogs.verifyAllConsumed();
}

TEST_F(TFormSendMailBodyTest, AStoredHtmlMessageOpensInTheEditor)
{
    ScrivaneStubRecord &editor = provideEditorStub();
    MailModuleState &s = startWithSignatures();
    auto stored = htmlMessage("sales@example.com", "<html><body>draft</body></html>");
    // A stored HTML message opens in the editor as it is, with the cache folder as the editor's
    // base.
    TFormSendMail *window = open(ComposeEditStored, stored.get());
    ASSERT_EQ(editor.documents.size(), 1u);
    EXPECT_TRUE(text(editor.documents[0]).startsWith("<html><body>draft</body></html>"));
    EXPECT_EQ(text(editor.baseFolders[0]), s.CacheFolder);
    EXPECT_TRUE(htmlButton(window)->isChecked());
    discard(window);
}

// With the real editor: a reply quoting a picture of the source sends it as an
// inline part of its own.
TEST_F(TFormSendMailBodyTest, AQuotedPictureIsSentInline)
{
    // The real editor library is loaded here, so the quoted picture goes through the editor on its
    // way to the post.
    provideEditorLibrary();
    startWithSignatures();
    const QByteArray png = testmessages::pngBytes();
    // The HTML refers to the picture as cid:logo@x, and the picture travels as a base64 part of
    // the multipart/related source.
    auto source = parsed("From: N <n@x.com>\r\nTo: a@x.com\r\nSubject: Q\r\nMIME-Version: 1.0\r\n"
                         "Content-Type: multipart/related; boundary=\"R\"\r\n\r\n"
                         "--R\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                         "<html><body>see <img src=\"cid:logo@x\"></body></html>\r\n"
                         "--R\r\nContent-Type: image/png; name=\"logo.png\"\r\nContent-ID: <logo@x>\r\n"
                         "Content-Transfer-Encoding: base64\r\n\r\n" + png.toBase64() + "\r\n--R--\r\n");
    TFormSendMail *window = open(ComposeReply, source.get());
    ASSERT_TRUE(window->EditorForm);
    ASSERT_TRUE(window->BuildPostMail());
    const mail::TPostMail &post = window->PostMail();
    // The built post has one inline image file with the picture's bytes, its HTML refers to it
    // under a new content id, and the text body is empty.
    ASSERT_EQ(post.inlineImages.size(), 1);
    EXPECT_EQ(readFile(post.inlineImages[0]), png);
    EXPECT_TRUE(post.htmlBody.contains("cid:0@scrivane.local")) << post.htmlBody.toStdString();
    EXPECT_EQ(post.textBody, "");
    discard(window);
}
