/*
 * A modal window for composing an SMS, picking stock phrases from Bas_Message, keeping a recipient
 * list, saving the message to SMS_BOX and SMS_BOXDETAIL, and sending it one number at a time
 * through the SMS SDK. m_recipients is the list itself; showRecipients rebuilds gridList from it
 * after each change. m_loading marks text and state set by code, m_editing marks unsaved changes
 * that closing asks about, and m_closing stops that question being asked twice. Sending always
 * saves first, then writes each number's status, a contact record and a log entry, and splits any
 * unsent numbers off into a new draft. The free Show functions build a window, preload it
 * according to a mode and run it.
 */
#include "app/messaging/Tfrm_sendsms.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>
#include <span>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/SmsToListHook.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/CommandRegistry.h"
#include "app/messaging/GatewayCall.h"
#include "app/messaging/SmsConnectPanel.h"
#include "app/messaging/SmsStatus.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sms/SmsSdk.h"
#include "platform/ui/FailedProgress.h"
#include "platform/ui/TextEdit.h"
#include "platform/win/Gbk.h"
#include "platform/win/GbkPlus.h"

// The registered command always passes a null dataset, so in ShowSendSms modes 2, 3 and 4 take no
// row data.
TARVO_REGISTER_COMMAND(ShowSendSms, [](int mode) { ShowSendSms(nullptr, mode); })

namespace {
// The comma expression yields a bool, so the opener is handed to SmsToListHook during static
// initialisation without a function call elsewhere.
[[maybe_unused]] const bool smsToListRegistered = (SmsToListHook::setOpener(&ShowSendSmsToList), true);
}

namespace {

// The phrase tabs; each button lists the phrases of the group its caption
// names.
constexpr const char16_t *kFestival[] = {u"元旦节", u"春节",   u"元霄节", u"情人节", u"妇女节", u"愚人节", u"清明节",
                                         u"51劳动节", u"青年节", u"母亲节", u"父亲节", u"儿童节", u"端午节", u"七夕节",
                                         u"中秋节", u"国庆节", u"教师节", u"重阳节", u"感恩节", u"圣诞节"};
constexpr const char16_t *kWishes[] = {u"纪念日", u"纪念日", u"问候", u"康复", u"感谢", u"道别", u"道歉", u"祝福"};
constexpr const char16_t *kHumour[] = {u"整蛊专家", u"有色幽默", u"俏皮俗语"};
constexpr const char16_t *kCouples[] = {u"天天情人节", u"老夫老妻", u"分道扬镳", u"经典对白"};
constexpr const char16_t *kDialect[] = {u"粤语经典", u"沪语经典"};
constexpr const char16_t *kLiterary[] = {u"谚语格言", u"孔庙卖文", u"对对对联", u"诗词歌赋"};
// caption is the tab's text; buttons are the group captions shown on that tab's page.
struct PhraseTab
{
    const char16_t *caption;
    std::span<const char16_t *const> buttons;
};
// Each entry becomes one tab, and its buttons are laid out four to a row in buildPhrasePanel.
constexpr PhraseTab kPhraseTabs[] = {{u"节日问候", kFestival}, {u"真情祝福", kWishes}, {u"幽默搞笑", kHumour},
                                     {u"二人世界", kCouples},  {u"方言经典", kDialect}, {u"文采飞扬", kLiterary}};

// The text box holds at most this many GBK bytes (70 Chinese characters).
constexpr int kMaxTextBytes = 141;
// Column lengths, in characters.
constexpr int kTextColumn = 255;
constexpr int kNameColumn = 16;
constexpr int kNumberColumn = 16;
constexpr int kSendNoColumn = 32;
constexpr int kLinkManColumn = 32;
constexpr int kTitleColumn = 512;

const QString kNotSent = QStringLiteral("未发送");

// The text cut to a column of n characters, never inside a character.
QString fitColumn(const QString &text, int n)
{
    // The cut drops a trailing high surrogate so no half pair is stored. For example, with n = 3,
    // "ab😀c" gives left(3) = "ab" plus a high surrogate, which is chopped to "ab" (2 characters).
    if (text.size() <= n)
        return text;
    QString cut = text.left(n);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

Tfrm_Base0003 &dm() { return *appContext().dataModule(); }
int opId() { return appContext().logInfo().OpId; }

// A null for an empty text.
db::Value textOrNull(const QString &text) { return text.isEmpty() ? db::Value() : db::Value(text); }

} // namespace

Tfrm_sendsms::Tfrm_sendsms(QWidget *owner)
    : QDialog(owner ? owner : appContext().mainWidget()), act_send(new QAction(QStringLiteral("发送"), this)),
      act_add(new QAction(QStringLiteral("新增"), this)), act_save(new QAction(QStringLiteral("保存"), this)),
      pcPhrase(new QTabWidget(this)), gridPhrase(new QTableWidget(0, 2, this)), DBMemo2(new ui::PlainTextEdit(this)),
      chkTimer(new QCheckBox(QStringLiteral("定时"), this)), dtpDate(new QDateEdit(this)),
      dtpTime(new QTimeEdit(this)), lblSign(new QLabel(this)), Edit2(new QLineEdit(this)),
      gridList(new QTableWidget(0, 3, this)), lblCount(new QLabel(this)), st(new QLabel(this)),
      pnlConnect(new SmsConnectPanel(QStringLiteral("连接短信服务器"), this))
{
    setObjectName(QStringLiteral("frm_sendsms"));
    setWindowTitle(QStringLiteral("发送短信"));
    setModal(true);

    // Phrases on the left.
    auto *phraseBox = new QWidget(this);
    buildPhrasePanel(phraseBox);

    // The message.
    auto *compose = new QGroupBox(QStringLiteral("短信内容"), this);
    auto *tools = new QToolBar(compose);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addAction(act_send);
    tools->addAction(act_add);
    tools->addAction(act_save);
    DBMemo2->setTabChangesFocus(true);
    const QDateTime now = QDateTime::currentDateTime();
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDate->setDate(now.date());
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The timer defaults to one hour from now, because act_saveExecute refuses a timed message set
    // earlier than the current time.
    dtpTime->setTime(now.time().addSecs(3600));
    auto *timerRow = new QHBoxLayout;
    timerRow->addWidget(chkTimer);
    timerRow->addWidget(dtpDate);
    timerRow->addWidget(dtpTime);
    timerRow->addStretch();
    auto *signRow = new QHBoxLayout;
    signRow->addWidget(new QLabel(QStringLiteral("短信签名："), compose));
    signRow->addWidget(lblSign, 1);
    auto *composeLayout = new QVBoxLayout(compose);
    composeLayout->addWidget(tools);
    composeLayout->addWidget(new QLabel(QStringLiteral("短信内容最大70个字"), compose));
    composeLayout->addWidget(DBMemo2, 1);
    composeLayout->addLayout(timerRow);
    composeLayout->addLayout(signRow);

    // The recipients.
    auto *listBox = new QGroupBox(QStringLiteral("发送列表"), this);
    // Only digits and '+' can be typed, and at most the number column's length, matching what
    // NumberProblem accepts.
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+]*")), Edit2));
    Edit2->setMaxLength(kNumberColumn);
    auto *btnAdd = new QPushButton(QStringLiteral("添加"), listBox);
    gridList->setHorizontalHeaderLabels({QStringLiteral("姓名"), QStringLiteral("手机号码"), QStringLiteral("发送状态")});
    gridList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridList->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridList->setSelectionMode(QAbstractItemView::SingleSelection);
    gridList->verticalHeader()->hide();
    gridList->horizontalHeader()->setStretchLastSection(true);
    gridList->setColumnWidth(0, 60);
    gridList->setColumnWidth(1, 100);
    gridList->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(Edit2, 1);
    addRow->addWidget(btnAdd);
    auto *listLayout = new QVBoxLayout(listBox);
    listLayout->addLayout(addRow);
    listLayout->addWidget(gridList, 1);
    listLayout->addWidget(lblCount);

    auto *right = new QVBoxLayout;
    right->addWidget(listBox, 1);
    right->addWidget(pnlConnect);
    auto *body = new QHBoxLayout;
    body->addWidget(phraseBox, 3);
    body->addWidget(compose, 3);
    body->addLayout(right, 2);
    st->setFrameShape(QFrame::StyledPanel);
    st->setTextFormat(Qt::PlainText); // names, numbers and the gateway's answers as they are
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(st);
    resize(980, 560);

    CommandBoundary::connect(act_send, &QAction::triggered, this, [this] { act_sendExecute(); });
    CommandBoundary::connect(act_add, &QAction::triggered, this, [this] { act_addExecute(); });
    CommandBoundary::connect(act_save, &QAction::triggered, this, [this] { act_saveExecute(); });
    CommandBoundary::connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    // Enter in the number box goes through the same check as the button.
    connect(Edit2, &QLineEdit::returnPressed, btnAdd, &QPushButton::click);
    connect(gridList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu;
        QAction *remove = menu.addAction(QStringLiteral("删除"));
        remove->setEnabled(gridList->currentRow() >= 0);
        if (menu.exec(gridList->viewport()->mapToGlobal(pos)) == remove) {
            // The removal uses the current row, which the menu action requires to be at least 0
            // before it is enabled.
            m_recipients.removeAt(gridList->currentRow());
            markEdited();
            showRecipients();
        }
    });
    // Text set by code under m_loading is neither cut nor counted as an edit. Stored texts, which
    // may carry the signature past 141 GBK bytes, are therefore shown whole. Typed text over the
    // limit is cut back to 141 bytes with signals blocked, so this handler does not run again for
    // its own change.
    connect(DBMemo2, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        const QString text = DBMemo2->toPlainText();
        if (win::Gbk::fromUnicode(text).size() > kMaxTextBytes) {
            const QSignalBlocker block(DBMemo2);
            DBMemo2->setPlainText(win::Gbk::leftBytes(text, kMaxTextBytes));
            DBMemo2->moveCursor(QTextCursor::End);
        }
        markEdited();
    });
    // The timer box and both pickers mark the message edited. The date and time edits are both
    // QDateTimeEdit, so the cast in the else branch holds for them.
    for (QWidget *w : {static_cast<QWidget *>(chkTimer), static_cast<QWidget *>(dtpDate),
                       static_cast<QWidget *>(dtpTime)}) {
        if (auto *box = qobject_cast<QCheckBox *>(w))
            connect(box, &QCheckBox::toggled, this, [this] { markEdited(); });
        else
            connect(static_cast<QDateTimeEdit *>(w), &QDateTimeEdit::dateTimeChanged, this, [this] { markEdited(); });
    }

    // Enter in the number box adds the number; it never presses another
    // button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    // The signature is read before any message is shown, and the empty list is drawn so the count
    // label is set from the start.
    loadSign();
    showRecipients();
}

void Tfrm_sendsms::buildPhrasePanel(QWidget *parent)
{
    for (const PhraseTab &tab : kPhraseTabs) {
        auto *page = new QWidget(pcPhrase);
        auto *grid = new QGridLayout(page);
        int i = 0;
        for (const char16_t *caption : tab.buttons) {
            auto *button = new QPushButton(QString::fromUtf16(caption), page);
            // Buttons fill a grid row by row, four wide; the 20 festival buttons take rows 0 to 4.
            grid->addWidget(button, i / 4, i % 4);
            ++i;
            // A button shows the phrases whose TYPE1 equals its trimmed caption.
            CommandBoundary::connect(button, &QPushButton::clicked, this,
                                     [this, button] { loadPhrases(button->text().trimmed()); });
        }
        // The stretch in the row after the last one keeps the buttons packed at the top of the
        // page.
        grid->setRowStretch(grid->rowCount(), 1);
        pcPhrase->addTab(page, QString::fromUtf16(tab.caption));
    }
    gridPhrase->setHorizontalHeaderLabels({QStringLiteral("类别"), QStringLiteral("短语")});
    gridPhrase->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPhrase->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridPhrase->setSelectionMode(QAbstractItemView::SingleSelection);
    gridPhrase->setWordWrap(true);
    gridPhrase->verticalHeader()->hide();
    gridPhrase->horizontalHeader()->setStretchLastSection(true);
    gridPhrase->setColumnWidth(0, 70);
    gridPhrase->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridPhrase, &QTableWidget::cellDoubleClicked, this, [this] { insertPhrase(); });
    connect(gridPhrase, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu;
        QAction *insert = menu.addAction(QStringLiteral("插入短语"));
        insert->setEnabled(gridPhrase->currentRow() >= 0);
        if (menu.exec(gridPhrase->viewport()->mapToGlobal(pos)) == insert)
            insertPhrase();
    });
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcPhrase);
    layout->addWidget(gridPhrase, 1);
}

void Tfrm_sendsms::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // All phrases are loaded only on the first show, not in the constructor, so windows built and
    // preloaded by the Show functions do that query once they appear.
    if (m_shown)
        return;
    m_shown = true;
    CommandBoundary::run([this] { loadPhrases(); });
}

void Tfrm_sendsms::loadSign()
{
    // The fields are cleared first, so an operator without a SMS_SIGN row gets an empty signature.
    // If several rows match, the last one read wins.
    m_signName.clear();
    m_serverNo.clear();
    m_subServerNo.clear();
    m_hasSubServerNo = false;
    Tfrm_Base0003::ReadRows(dm().trRead(),
                            QStringLiteral("select SIGNNAME, SERVERNO, SUBSERVERNO from SMS_SIGN where OPID=?"),
                            {opId()}, [this](db::Statement &row) {
                                m_signName = row.value(0).toString().trimmed();
                                m_serverNo = row.value(1).toString();
                                // m_hasSubServerNo tells a null extension from an empty one;
                                // act_sendExecute sends "2" only for null.
                                m_hasSubServerNo = !row.isNull(2);
                                m_subServerNo = row.value(2).toString();
                            });
    lblSign->setText(m_signName);
}

void Tfrm_sendsms::loadPhrases(const QString &group)
{
    // An empty group lists every phrase; otherwise only that TYPE1. Either way the rows come in ID
    // order.
    QString sql = QStringLiteral("select TYPE1, MESSAGETEXT from \"Bas_Message\"");
    Tfrm_Base0003::Values values;
    if (!group.isEmpty()) {
        sql += QStringLiteral(" where TYPE1=?");
        values << group;
    }
    sql += QStringLiteral(" order by ID");
    gridPhrase->setRowCount(0);
    Tfrm_Base0003::ReadRows(dm().trRead(), sql, values, [this](db::Statement &row) {
        const int r = gridPhrase->rowCount();
        gridPhrase->insertRow(r);
        gridPhrase->setItem(r, 0, new QTableWidgetItem(row.value(0).toString()));
        gridPhrase->setItem(r, 1, new QTableWidgetItem(row.value(1).toString()));
    });
    gridPhrase->resizeRowsToContents();
    // The first phrase cell is selected, so the menu and a double-click have a row to use.
    if (gridPhrase->rowCount() > 0)
        gridPhrase->setCurrentCell(0, 1);
}

void Tfrm_sendsms::insertPhrase()
{
    const int row = gridPhrase->currentRow();
    if (row < 0)
        return;
    // The whole message text is replaced, not inserted at the cursor. Since m_loading is off, the
    // text handler cuts it to 141 bytes and marks the edit.
    DBMemo2->setPlainText(gridPhrase->item(row, 1)->text());
    markEdited();
}

void Tfrm_sendsms::markEdited()
{
    // Changes made while loading never count as unsaved.
    if (!m_loading)
        m_editing = true;
}

void Tfrm_sendsms::setStatus(const QString &text)
{
    st->setText(text);
    // repaint draws the label at once instead of waiting for the next event pass, so each step of
    // a send is visible as it happens.
    st->repaint();
}

QString Tfrm_sendsms::statusText() const { return st->text(); }

void Tfrm_sendsms::newMessage(const QString &text)
{
    m_loading = true;
    // An id of 0 means nothing is stored yet, so the next save inserts without deleting an old
    // SMS_BOX row.
    m_id = 0;
    m_recipients.clear();
    DBMemo2->setPlainText(win::Gbk::leftBytes(text, kMaxTextBytes));
    DBMemo2->setReadOnly(false);
    // The default palette undoes the tint loadMessage gives a timed message.
    DBMemo2->setPalette(QPalette());
    chkTimer->setChecked(false);
    m_loading = false;
    // A new message counts as unsaved from the start, so closing asks about it and act_addExecute
    // will not replace it until it is saved.
    m_editing = true;
    showRecipients();
    TryFocus(DBMemo2);
}

void Tfrm_sendsms::loadMessage(int id)
{
    m_loading = true;
    // The guard clears m_loading on every exit, including a throwing read.
    const auto done = qScopeGuard([this] { m_loading = false; });
    // m_id stays 0 when no SMS_BOX row has this id, so a later save inserts a fresh message.
    m_id = 0;
    m_recipients.clear();
    Tfrm_Base0003::ReadRows(dm().trRead(),
                            QStringLiteral("select ID, MESSAGETEXT, ISTIME, TIMER from SMS_BOX where ID=?"), {id},
                            [this](db::Statement &row) {
                                m_id = row.value(0).toInt();
                                DBMemo2->setPlainText(row.value(1).toString());
                                const bool timed = row.value(2).toInt() != 0;
                                chkTimer->setChecked(timed);
                                if (timed && !row.isNull(3)) {
                                    const QDateTime timer = row.value(3).toDateTime();
                                    dtpDate->setDate(timer.date());
                                    dtpTime->setTime(timer.time());
                                }
                                // Timed messages get the button colour as their background.
                                if (timed) {
                                    QPalette palette = DBMemo2->palette();
                                    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
                                    DBMemo2->setPalette(palette);
                                }
                            });
    Tfrm_Base0003::ReadRows(
        dm().trRead(),
        QStringLiteral("select NAME, MOVENO, STATUSID, STATUS from SMS_BOXDETAIL where ID=? order by MOVENO"), {id},
        [this](db::Statement &row) {
            // hasStatusId records whether STATUSID was null. traderId is 0, so writeContactRecord
            // looks the number up by phone.
            m_recipients.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toInt(),
                                 !row.isNull(2), row.value(3).toString(), 0});
        });
    // Loaded content counts as saved until the user changes it.
    m_editing = false;
    showRecipients();
}

void Tfrm_sendsms::addRecipient(const QString &moveNo, const QString &name, const QString &status, int traderId)
{
    const QString number = moveNo.trimmed();
    // A number is listed once: the database keeps one row per number.
    for (int i = 0; i < m_recipients.size(); ++i)
        if (m_recipients.at(i).moveNo == number) {
            // A repeat only selects the existing row; for example, adding 13800000000 twice leaves
            // one row and selects it.
            gridList->setCurrentCell(i, 1);
            return;
        }
    // The name and number are cut to their column lengths; statusId starts at 0 with no status id.
    m_recipients.append(
        {fitColumn(name.trimmed(), kNameColumn), fitColumn(number, kNumberColumn), 0, false, status, traderId});
    markEdited();
    showRecipients();
    gridList->setCurrentCell(int(m_recipients.size()) - 1, 1);
}

void Tfrm_sendsms::showRecipients()
{
    // The selection is kept by row index when that row still exists. After the last row is
    // removed, nothing is selected.
    const int current = gridList->currentRow();
    gridList->setRowCount(int(m_recipients.size()));
    for (int i = 0; i < m_recipients.size(); ++i) {
        const Recipient &r = m_recipients.at(i);
        gridList->setItem(i, 0, new QTableWidgetItem(r.name));
        gridList->setItem(i, 1, new QTableWidgetItem(r.moveNo));
        gridList->setItem(i, 2, new QTableWidgetItem(r.status));
    }
    if (current >= 0 && current < gridList->rowCount())
        gridList->setCurrentCell(current, 1);
    lblCount->setText(QStringLiteral("共%1个号码").arg(m_recipients.size()));
}

QString Tfrm_sendsms::NumberProblem(const QString &number)
{
    // An empty number matches the pattern but fails the length test. "+8613800000000" has 14
    // characters and passes; "1380000" gets the 11-digit message.
    static const QRegularExpression allowed(QStringLiteral("^[0-9+]*$"));
    const QString n = number.trimmed();
    if (!allowed.match(n).hasMatch())
        return QStringLiteral("手机号码只能由数字和“+”组成!");
    if (n.size() < 11)
        return QStringLiteral("手机号码至少为11位!");
    if (n.size() > kNumberColumn)
        return QStringLiteral("手机号码最多为%1位!").arg(kNumberColumn);
    return {};
}

void Tfrm_sendsms::btnAddClick()
{
    const QString number = Edit2->text().trimmed();
    // An empty result means the number passed every check.
    if (const QString problem = NumberProblem(number); !problem.isEmpty()) {
        AppMessageBox(problem);
        TryFocus(Edit2);
        return;
    }
    addRecipient(number);
    Edit2->clear();
}

void Tfrm_sendsms::act_addExecute()
{
    // New is ignored while there are unsaved changes, so it never silently drops them.
    if (m_editing)
        return;
    newMessage();
}

bool Tfrm_sendsms::ValidateSms()
{
    if (m_recipients.isEmpty()) {
        AppMessageBox(QStringLiteral("发送列表不能为空!"));
        return false;
    }
    // The memo is the only required field, and the check passes only when CheckRequiredEdits
    // returns 1.
    return CheckRequiredEdits({QStringLiteral("短信内容")}, {DBMemo2}) == 1;
}

bool Tfrm_sendsms::act_saveExecute()
{
    // Marking the message edited before validating means a save that fails still leaves the window
    // asking to save on close.
    m_editing = true;
    if (!ValidateSms())
        return false;
    const bool timed = chkTimer->isChecked();
    QDateTime timer;
    if (timed) {
        timer = QDateTime(dtpDate->date(), dtpTime->time());
        // The check compares against the moment of saving; a time equal to now is allowed.
        if (timer < QDateTime::currentDateTime()) {
            AppMessageBox(QStringLiteral("定时时间不能小于当前时间请调整!"));
            return false;
        }
    }
    try {
        // Lines end with CR LF in the stored text.
        QString text = DBMemo2->toPlainText();
        // Existing CR LF pairs are first collapsed so they are not doubled. "a\r\nb\nc" becomes
        // "a\nb\nc" and then "a\r\nb\r\nc".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        const QString sign = QLatin1Char('[') + m_signName + QLatin1Char(']');
        // The signature goes on its own line unless the text already holds it. With signature "店",
        // "hi" becomes "hi\r\n[店]", and saving again adds nothing.
        if (!m_signName.isEmpty() && !text.contains(sign)) {
            if (!text.endsWith(QStringLiteral("\r\n")))
                text += QStringLiteral("\r\n");
            text += sign;
        }
        // The cut to 255 characters comes after the signature, so a long text can lose the end of
        // its signature.
        text = fitColumn(text, kTextColumn);
        const QDateTime now = QDateTime::currentDateTime();
        // Every save gives the message a new key; the recipients move with it.
        const int newId = dm().GetNewKey(QString(), QStringLiteral("SMS_BOX"));
        // The message and its recipients are written together, in a
        // transaction of their own.
        db::Transaction tr(dm().dbDemo());
        tr.run([&] {
            // A message saved before has its old SMS_BOX row removed inside the same transaction
            // as the new insert.
            if (m_id != 0)
                db::Statement(tr, QStringLiteral("delete from SMS_BOX where ID=?")).bindAll(m_id).execute();
            // SENDNO joins the service number and extension, cut to 32 characters. USERCOUNT is
            // the recipient count, and KIND and ISTIME follow the timer box.
            db::Statement(tr, QStringLiteral("insert into SMS_BOX (ID, MESSAGETEXT, TIMER, CREATETIME, UPDATETIME, "
                                             "OPID, SENDNO, USERCOUNT, KIND, ISTIME) values (?,?,?,?,?,?,?,?,?,?)"))
                .bindAll(newId, text, timed ? db::Value(timer) : db::Value(), now, now, opId(),
                         fitColumn(m_serverNo + m_subServerNo, kSendNoColumn), int(m_recipients.size()),
                         timed ? 4 : 3, timed ? 1 : 0)
                .execute();
            db::Statement insert(
                tr, QStringLiteral("insert into SMS_BOXDETAIL (ID, NAME, MOVENO, STATUS) values (?,?,?,?)"));
            // Every number is stored as not sent, with a null name when the name is empty.
            for (const Recipient &r : std::as_const(m_recipients))
                insert.bindAll(newId, textOrNull(r.name), r.moveNo, kNotSent).execute();
        });
        // The window state changes only after the transaction has run, so a failed write leaves
        // m_id pointing at the previous row.
        m_id = newId;
        m_text = text;
        for (Recipient &r : m_recipients) {
            r.status = kNotSent;
            r.hasStatusId = false;
        }
        m_loading = true;
        // The memo shows exactly the stored text. m_loading keeps the handler from cutting the
        // added signature or marking the text edited again.
        DBMemo2->setPlainText(text);
        m_loading = false;
        m_editing = false;
        showRecipients();
        return true;
    } catch (const db::DbError &) {
        throw;
    } catch (const std::exception &) {
        AppMessageBox(QStringLiteral("保存失败!"));
        return false;
    }
}

void Tfrm_sendsms::writeContactRecord(const Recipient &recipient, const QString &text)
{
    // A recipient that arrived with a trader id keeps it; otherwise the trader is looked up in
    // bas_company by phone number.
    const int traderId =
        recipient.traderId > 0
            ? recipient.traderId
            : dm().SelectValue(QStringLiteral("select traderid from bas_company where phone=?"), {recipient.moveNo})
                  .toInt();
    const int key = dm().GetNewKey(QString(), QStringLiteral("BAS_LINKREC"));
    // Each call takes a new BAS_LINKREC key. The title is the text cut to 512 characters, the body
    // is stored as GB18030-style bytes, and the contact name is cut to 32 characters or left null.
    dm().RunSQL(QStringLiteral("insert into BAS_LINKREC (LINKRECID, TRADERID, LINKFSID, LINKKINDID, BILLDATE, TITLE, "
                               "LINKCONTEXT, EMPID, BODYTYPE, LINKMAN, MAILORTEL) values (?,?,21,11,?,?,?,?,0,?,?)"),
                {key, traderId, QDateTime::currentDateTime(), fitColumn(text, kTitleColumn),
                 win::GbkPlus::fromUnicode(text), opId(), textOrNull(fitColumn(recipient.name, kLinkManColumn)),
                 recipient.moveNo});
}

void Tfrm_sendsms::setRecipientStatus(int row, int messageId, qint16 code)
{
    const QString text = SmsStatusText(code, messageId);
    Recipient &r = m_recipients[row];
    setStatus(QStringLiteral("手机号:") + r.moveNo + QStringLiteral(" 发送状态为:") + text);
    r.statusId = code;
    r.hasStatusId = true;
    r.status = text;
    // The row is found by message id and number, which is one row because addRecipient never lists
    // a number twice.
    dm().RunSQL(QStringLiteral("update SMS_BOXDETAIL set STATUS=?, STATUSID=? where ID=? and MOVENO=?"),
                {text, int(code), m_id, r.moveNo});
    showRecipients();
}

namespace {

// What the gateway made of one recipient.
struct Submitted
{
    // act_sendExecute counts a result above 0 as sent. The defaults stand for a failed call with
    // no message id.
    int result = -1;
    int32_t messageId = 0;
    qint16 code = -1;
};

} // namespace

void Tfrm_sendsms::act_sendExecute()
{
    // Sending always works on a freshly saved message, so m_id and m_text name the stored row and
    // its final text. A failed save ends the send here.
    if (!act_saveExecute() || m_id == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor is restored on every return path.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    // The extension is the trimmed stored one, or "2" only when the column was null; an empty but
    // non-null extension is sent as empty.
    const QByteArray extension =
        win::Gbk::fromUnicode(m_hasSubServerNo ? m_subServerNo.trimmed() : QStringLiteral("2"));
    const bool timed = chkTimer->isChecked();
    const QByteArray sendTime = timed ? QDateTime(dtpDate->date(), dtpTime->time())
                                            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                            .toLatin1()
                                      : QByteArray();
    // The sent text is the stored one, with CR LF line ends and the signature added.
    const QString text = m_text;
    // A character GBK lacks goes in GB18030's four-byte form, not as "?".
    const QByteArray gbkText = win::GbkPlus::fromUnicode(text);
    const int total = int(m_recipients.size());

    // The calls go to the gateway on a worker; this window waits under a
    // progress window whose "取消" stops the run before the next recipient.
    // It goes before anything is told: its show timer could bring it back
    // over the box.
    auto progress = std::make_unique<QProgressDialog>(QString(), QStringLiteral("取消"), 0, total, this);
    auto *bar = new QProgressBar(progress.get());
    progress->setBar(bar);
    progress->setRange(0, total);
    progress->setObjectName(QStringLiteral("frm_smsSendProgress"));
    progress->setWindowTitle(QStringLiteral("发送短信"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(300); // a quick send shows no window
    progress->setValue(0);

    int lastMessageId = 0;
    QList<int> unsent;
    for (int row = 0; row < total; ++row) {
        // Once cancelled, the remaining rows are not sent; each is only added to the unsent list.
        if (progress->wasCanceled()) {
            unsent << row;
            continue;
        }
        // The recipient is copied because setRecipientStatus rewrites this entry and the grid
        // during the iteration.
        const Recipient recipient = m_recipients.at(row);
        gridList->setCurrentCell(row, 1);
        const QString sending = QStringLiteral("正在给手机号:") + recipient.moveNo + QStringLiteral(" 发短信");
        setStatus(sending);
        progress->setLabelText(QStringLiteral("%1\n(%2/%3)").arg(sending).arg(row + 1).arg(total));
        const QByteArray mobile = win::Gbk::fromUnicode(recipient.moveNo);
        // QProgressDialog hides itself when cancelled. This handler shows it again with a waiting
        // label while the current number's gateway call finishes. It is disconnected after each
        // number.
        const auto stopping = connect(progress.get(), &QProgressDialog::canceled, this, [p = progress.get()] {
            p->show(); // the run ends after the gateway answers for this number
            p->setLabelText(QStringLiteral("正在停止：等待短信服务器对当前号码的回答……"));
        });
        const Submitted sent = GatewayCall(
            [&] {
                Submitted s;
                s.result = timed ? Sms_Send3(extension.constData(), mobile.constData(), gbkText.constData(),
                                             sendTime.constData(), &s.messageId)
                                 : Sms_Send2(extension.constData(), mobile.constData(), gbkText.constData(),
                                             &s.messageId);
                s.code = Sms_Status(s.messageId);
                return s;
            },
            QEventLoop::AllEvents);
        disconnect(stopping);
        if (sent.result > 0) {
            // The message kept for the whole is the last one that went out.
            lastMessageId = sent.messageId;
            writeContactRecord(recipient, text);
        } else {
            unsent << row;
            // A refused number shows on the bar, which never reads as a
            // plain success beside it.
            ui::showFailedSteps(bar, QStringLiteral("%1个失败").arg(unsent.size()));
        }
        // Every attempted number is logged and given a status, whether it was sent or not.
        WriteSmsSendLog(QDateTime::currentDateTime(), text, recipient.moveNo, sent.messageId, sent.code);
        setRecipientStatus(row, sent.messageId, sent.code);
        progress->setValue(row + 1);
    }
    const bool cancelled = progress->wasCanceled();
    progress.reset();

    // reached counts numbers the gateway accepted. For example, with 5 numbers, one refused and a
    // cancel after the third, rows 3 and 4 are skipped, unsent holds 3 and reached is 2. With
    // reached 0 the SMS_BOX row keeps its saved KIND.
    const int reached = total - int(unsent.size());
    if (reached == 0) {
        // Nobody has it: the message stays among the drafts.
        setStatus(cancelled ? QStringLiteral("发送已取消，短信没有发出，已保存在草稿箱")
                            : QStringLiteral("本次短信没有发送成功，已保存在草稿箱"));
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The message is rewritten with the send time, the last message id, KIND 1 or 2 by the timer,
    // and USERCOUNT reduced to the numbers reached.
    dm().RunSQL(
        QStringLiteral("update SMS_BOX set UPDATETIME=?, SENDTIME=?, SMGID=?, KIND=?, USERCOUNT=? where ID=?"),
        {now, now, lastMessageId, timed ? 2 : 1, reached, m_id});
    if (unsent.isEmpty()) {
        setStatus(QStringLiteral("本次短信全部发送完毕"));
        return;
    }
    // The unsent numbers move to a new draft, so sending again reaches only them.
    keepUnsentAsDraft(unsent);
    const QString told =
        cancelled ? QStringLiteral("发送已取消：%1个号码已发出，%2个号码没有发出，已留在草稿箱。")
                  : QStringLiteral("本次短信%1个号码发送成功，%2个号码发送失败，已留在草稿箱。");
    setStatus(told.arg(reached).arg(unsent.size()));
    AppMessageBox(told.arg(reached).arg(unsent.size()) + QStringLiteral("\n再次发送只发给这些号码。"));
}

void Tfrm_sendsms::keepUnsentAsDraft(const QList<int> &unsentRows)
{
    // The draft copies the sent message's text, timer, operator and SENDNO into a new SMS_BOX row,
    // with USERCOUNT set to the unsent count and KIND set back to 4 or 3 by ISTIME.
    const int draftId = dm().GetNewKey(QString(), QStringLiteral("SMS_BOX"));
    const QDateTime now = QDateTime::currentDateTime();
    QList<Recipient> unsent;
    for (int row : unsentRows)
        unsent << m_recipients.at(row);
    db::Transaction tr(dm().dbDemo());
    tr.run([&] {
        db::Statement(tr, QStringLiteral("insert into SMS_BOX (ID, MESSAGETEXT, TIMER, CREATETIME, UPDATETIME, OPID, "
                                         "SENDNO, USERCOUNT, KIND, ISTIME) select ?, MESSAGETEXT, TIMER, ?, ?, OPID, "
                                         "SENDNO, ?, case when ISTIME=1 then 4 else 3 end, ISTIME from SMS_BOX "
                                         "where ID=?"))
            .bindAll(draftId, now, now, int(unsent.size()), m_id)
            .execute();
        // Only the unsent numbers' detail rows move to the draft id; the delivered ones stay with
        // the sent message, matched by id and number.
        db::Statement move(tr, QStringLiteral("update SMS_BOXDETAIL set ID=? where ID=? and MOVENO=?"));
        for (const Recipient &r : std::as_const(unsent))
            move.bindAll(draftId, m_id, r.moveNo).execute();
    });
    // The window now shows the draft: for example, 5 numbers with rows 3 and 4 unsent leave a
    // 2-number list.
    m_id = draftId;
    m_recipients = unsent;
    showRecipients();
}

bool Tfrm_sendsms::canClose()
{
    // Nothing is asked when nothing is unsaved or a close has already been approved.
    if (!m_editing || m_closing)
        return true;
    switch (AppMessageBox(QStringLiteral("该短信是否保存?"), QStringLiteral("保存提示"),
                          ui::DialogService::YesNoCancel, ui::DialogService::Icon::Question)) {
    // The window closes only if the save succeeds; a failed save keeps it open.
    case ui::DialogService::Yes: {
        bool saved = false;
        CommandBoundary::run([&] { saved = act_saveExecute(); });
        return saved;
    }
    // Choosing not to save drops the unsaved flag.
    case ui::DialogService::No:
        m_editing = false;
        return true;
    default:
        return false;
    }
}

void Tfrm_sendsms::closeEvent(QCloseEvent *event)
{
    if (!canClose()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent can call reject, which runs canClose again. Setting m_closing first lets
    // that second call pass without a second question.
    m_closing = true;
    QDialog::closeEvent(event);
}

void Tfrm_sendsms::reject()
{
    if (!canClose())
        return;
    m_closing = true;
    QDialog::reject();
}

void ShowSendSms(db::DataSet *dataSet, int mode)
{
    Tfrm_sendsms window;
    // A row is used only from an open dataset that has at least one row; otherwise modes 2 and 3
    // start an empty message and mode 4 loads nothing.
    const bool hasRow = dataSet && dataSet->isActive() && !dataSet->isEmpty();
    switch (mode) {
    // Mode 2 starts a message to the row's MOVENO, mode 3 starts one with its MESSAGETEXT, mode 4
    // opens the stored message by ID, and any other mode starts empty.
    case 2:
        window.newMessage();
        if (hasRow)
            window.addRecipient(dataSet->value(u"MOVENO").toString());
        break;
    case 3:
        window.newMessage(hasRow ? dataSet->value(u"MESSAGETEXT").toString() : QString());
        break;
    case 4:
        if (hasRow)
            window.loadMessage(dataSet->value(u"ID").toInt());
        break;
    default:
        window.newMessage();
        break;
    }
    window.exec();
}

void ShowSendSmsText(const QString &text, int mode)
{
    Tfrm_sendsms window;
    // Mode 6 treats the text as a phone number, adding it unless it is blank; any other mode uses
    // it as the message body.
    if (mode == 6) {
        window.newMessage();
        if (!text.trimmed().isEmpty())
            window.addRecipient(text);
    } else {
        window.newMessage(text);
    }
    window.exec();
}

void ShowSendSmsToList(const QStringList &phones, const QStringList &names)
{
    QList<Tfrm_sendsms::Recipient> recipients;
    for (int i = 0; i < phones.size(); ++i) {
        Tfrm_sendsms::Recipient r;
        r.moveNo = phones.at(i);
        // Missing names become empty strings, since QStringList::value returns a default for an
        // index past the end.
        r.name = names.value(i);
        recipients << r;
    }
    ShowSendSmsToRecipients(recipients);
}

void ShowSendSmsToRecipients(const QList<Tfrm_sendsms::Recipient> &recipients)
{
    Tfrm_sendsms window;
    window.newMessage();
    // Each recipient goes through addRecipient, so duplicate numbers collapse and names and
    // numbers are cut to their columns.
    for (const Tfrm_sendsms::Recipient &r : recipients)
        window.addRecipient(r.moveNo, r.name, kNotSent, r.traderId);
    window.exec();
}
