/*
 * Picker dialog with a read-only grid over traders of BAS_COMPANY (traderid > 0) and a send list.
 * The grid is narrowed by the quick-search boxes or the filter dialog. The list is filled from the
 * current row, from every fetched row, or by typing. Each list item shows "name-value" and carries
 * the value, name and trader id in item data roles. Sending either joins the values for
 * SendMailTo, or checks each number with Tfrm_sendsms::NumberProblem and hands the valid ones to
 * the SMS compose window. The dataset is opened at the end of the constructor, and openList
 * reopens it before filtering if it is not active.
 */
#include "app/messaging/Tfrm_MuitSend.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/CommandBoundary.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/TQLDBFilterDialog.h"
#include "app/core/kit/CommandRegistry.h"
#include "app/core/mainwindow/VelloqApi.h"
#include "app/messaging/Tfrm_sendsms.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/LikePattern.h"
#include "platform/grid/DataGrid.h"

// The command takes an int, and any nonzero value opens the picker in mail mode.
TARVO_REGISTER_COMMAND(ShowMuitSend, [](int mail) { ShowMuitSend(mail != 0); })

namespace {

// A typed text as a quoted literal of a LIKE pattern: quotes doubled, the
// wildcards and the escape character kept as plain characters.
QString likeText(const QString &text)
{
    // Escaping runs before quote doubling, so the doubling also covers the escaped text. The
    // filters built from this name '\' as their escape character.
    return db::LikePattern::escaped(text).replace(u'\'', QStringLiteral("''"));
}

} // namespace

// A null owner falls back to the main widget as parent. The dataset is owned through unique_ptr,
// while the model is a Qt child of the dialog.
Tfrm_MuitSend::Tfrm_MuitSend(QWidget *owner, bool mail)
    : QDialog(owner ? owner : appContext().mainWidget()), edtName(new QLineEdit(this)), edtCode(new QLineEdit(this)),
      edtEntry(new QLineEdit(this)), lstSend(new QListWidget(this)), DBGridEh1(new grid::DataGrid(this)),
      m_mail(mail), m_company(std::make_unique<db::DataSet>(appContext().dataModule()->dbDemo())),
      m_model(new db::DataSetModel(m_company.get(), this))
{
    setObjectName(QStringLiteral("frm_MuitSend"));
    setWindowTitle(mail ? QStringLiteral("邮件群发选择窗体") : QStringLiteral("短信群发选择窗体"));

    m_company->useOwnTransaction(db::TransactionOptions::read());
    m_company->setSelectSql(
        QStringLiteral("select * from BAS_COMPANY where traderid>0 order by strLen(code) asc ,code asc"));
    m_company->setFilterCaseInsensitive(true);
    DBGridEh1->setSourceModel(m_model);
    DBGridEh1->setReadOnly(true);
    grid::GridColumn name;
    name.fieldName = QStringLiteral("NAME");
    name.title = QStringLiteral("简称");
    name.width = 160;
    grid::GridColumn phone;
    phone.fieldName = QStringLiteral("PHONE");
    phone.title = QStringLiteral("联系手机");
    phone.width = 120;
    // Only the column of the current mode is shown: PHONE for SMS and EMAIL for mail. valueField
    // picks the same field.
    phone.visible = !mail;
    grid::GridColumn email;
    email.fieldName = QStringLiteral("EMAIL");
    email.title = QStringLiteral("EMAIL");
    email.width = 160;
    email.visible = mail;
    DBGridEh1->setColumns({name, phone, email});

    auto *btnFilter = new QPushButton(QStringLiteral("高级查找"), this);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("单位名称速查："), this));
    search->addWidget(edtName);
    search->addWidget(new QLabel(QStringLiteral("单位编码速查："), this));
    search->addWidget(edtCode);
    search->addWidget(btnFilter);

    auto *btnAll = new QPushButton(QStringLiteral(">>"), this);
    auto *btnOne = new QPushButton(QStringLiteral(">"), this);
    auto *btnClear = new QPushButton(QStringLiteral("<<"), this);
    auto *btnRemove = new QPushButton(QStringLiteral("<"), this);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *b : {btnAll, btnOne, btnClear, btnRemove})
        moves->addWidget(b);
    moves->addStretch();

    auto *btnAdd = new QPushButton(QStringLiteral("添加"), this);
    btnAdd->setToolTip(QStringLiteral("可以进行直接添加"));
    auto *btnSend = new QPushButton(QStringLiteral("确定发送"), this);
    lstSend->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("发送列表"), this));
    right->addWidget(lstSend, 1);
    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(edtEntry, 1);
    entryRow->addWidget(btnAdd);
    right->addLayout(entryRow);
    right->addWidget(btnSend);

    auto *body = new QHBoxLayout;
    body->addWidget(DBGridEh1, 3);
    body->addLayout(moves);
    body->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addLayout(body, 1);
    resize(820, 520);

    CommandBoundary::connect(edtName, &QLineEdit::textChanged, this, [this] { applyQuickSearch(); });
    CommandBoundary::connect(edtCode, &QLineEdit::textChanged, this, [this] { applyQuickSearch(); });
    CommandBoundary::connect(btnFilter, &QPushButton::clicked, this, [this] { btnFilterClick(); });
    CommandBoundary::connect(btnOne, &QPushButton::clicked, this, [this] { addCurrent(); });
    CommandBoundary::connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { addCurrent(); });
    CommandBoundary::connect(btnAll, &QPushButton::clicked, this, [this] { addAll(); });
    CommandBoundary::connect(btnRemove, &QPushButton::clicked, this, [this] { removeSelected(); });
    CommandBoundary::connect(btnClear, &QPushButton::clicked, this, [this] { clearList(); });
    CommandBoundary::connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    CommandBoundary::connect(btnSend, &QPushButton::clicked, this, [this] { btnSendClick(); });

    // Must run after every button is created. It stops Enter in a search or entry box from
    // pressing one of these buttons.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    openList();
}

Tfrm_MuitSend::~Tfrm_MuitSend()
{
    // m_company is destroyed with the members, before QObject deletes the child model and grid.
    // The grid is therefore unhooked from the model first.
    DBGridEh1->setSourceModel(nullptr);
}

QString Tfrm_MuitSend::valueField() const
{
    return m_mail ? QStringLiteral("EMAIL") : QStringLiteral("PHONE");
}

void Tfrm_MuitSend::openList()
{
    if (!m_company->isActive())
        m_company->open();
}

// The name is matched anywhere in the field (a % on both sides), while the code is matched as a
// prefix (a trailing % only). When both are given, the two conditions are joined with " and".
QString Tfrm_MuitSend::QuickFilter(const QString &name, const QString &code)
{
    QString filter;
    if (!name.isEmpty())
        filter = QStringLiteral(" name like '%") + likeText(name) + QStringLiteral("%' escape '\\'");
    if (!code.isEmpty()) {
        if (!filter.isEmpty())
            filter += QStringLiteral(" and");
        filter += QStringLiteral(" code like '") + likeText(code) + QStringLiteral("%' escape '\\'");
    }
    return filter;
}

void Tfrm_MuitSend::applyQuickSearch()
{
    const QString filter = QuickFilter(edtName->text(), edtCode->text());
    if (filter.isEmpty())
        return;
    openList();
    m_company->setFilter(filter);
    m_company->setFiltered(true);
}

void Tfrm_MuitSend::btnFilterClick()
{
    openList();
    // Opening the dataset first gives the filter dialog an active dataset to work on.
    ShowFilterDialog(m_company.get(), DBGridEh1);
}

namespace {

// What an entry carries beside its shown text.
enum EntryRole { ValueRole = Qt::UserRole, NameRole, TraderRole };

} // namespace

// Items made by append carry ValueRole. An item without it is read back by splitting its shown
// text. The row must exist, because item is used without a null check.
Tfrm_MuitSend::Entry Tfrm_MuitSend::entryAt(int row) const
{
    const QListWidgetItem *item = lstSend->item(row);
    Entry entry;
    if (item->data(ValueRole).isValid()) {
        entry.value = item->data(ValueRole).toString();
        entry.name = item->data(NameRole).toString();
        entry.traderId = item->data(TraderRole).toInt();
    } else {
        SplitEntry(item->text(), &entry.name, &entry.value);
    }
    return entry;
}

// Compares by value alone, so the same number listed under another name counts as listed. Each
// call scans the whole list.
bool Tfrm_MuitSend::isListed(const QString &value) const
{
    for (int i = 0; i < lstSend->count(); ++i)
        if (entryAt(i).value == value)
            return true;
    return false;
}

// Returns the shown "name-value" texts, not the bare values.
QStringList Tfrm_MuitSend::entries() const
{
    QStringList list;
    for (int i = 0; i < lstSend->count(); ++i)
        list << lstSend->item(i)->text();
    return list;
}

// Empty values and values already listed are skipped without a message. A typed entry has an empty
// name, so it shows as "-value".
void Tfrm_MuitSend::append(const QString &name, const QString &value, int traderId)
{
    if (value.isEmpty() || isListed(value))
        return;
    auto *item = new QListWidgetItem(name + QLatin1Char('-') + value);
    item->setData(ValueRole, value);
    item->setData(NameRole, name);
    item->setData(TraderRole, traderId);
    lstSend->addItem(item);
}

void Tfrm_MuitSend::addCurrent()
{
    // Uses the dataset's current row, which is the row the grid shows as current. A NULL value is
    // skipped. Name and value are trimmed, so padded data matches an entry already listed.
    if (!m_company->isActive() || m_company->isEmpty())
        return;
    const db::Value value = m_company->value(valueField());
    if (!value.isNull())
        append(m_company->value(u"NAME").toString().trimmed(), value.toString().trimmed(),
               m_company->value(u"TRADERID").toInt());
}

void Tfrm_MuitSend::addAll()
{
    if (!m_company->isActive())
        return;
    // fetchAll runs before rowCount so that rows not yet fetched are included. The field indexes
    // are looked up once, outside the loop.
    m_company->fetchAll();
    const int nameField = m_company->fieldIndex(u"NAME");
    const int valueIndex = m_company->fieldIndex(valueField());
    const int traderField = m_company->fieldIndex(u"TRADERID");
    for (int row = 0; row < m_company->rowCount(); ++row) {
        const db::Value value = m_company->value(row, valueIndex);
        if (!value.isNull())
            append(m_company->value(row, nameField).toString().trimmed(), value.toString().trimmed(),
                   m_company->value(row, traderField).toInt());
    }
}

void Tfrm_MuitSend::removeSelected()
{
    // Deleting a QListWidgetItem removes it from its list, so this removes every selected entry.
    qDeleteAll(lstSend->selectedItems());
}

void Tfrm_MuitSend::clearList()
{
    lstSend->clear();
}

void Tfrm_MuitSend::btnAddClick()
{
    // Typed text enters with no name and trader id 0. In SMS mode the number is checked only when
    // sending.
    const QString text = edtEntry->text().trimmed();
    if (text.isEmpty())
        return;
    append(QString(), text, 0);
}

void Tfrm_MuitSend::SplitEntry(const QString &entry, QString *name, QString *value)
{
    // Splitting at the last dash keeps a name that holds dashes whole: "A-B-138" gives name "A-B"
    // and value "138". Text with no dash gives an empty name and the whole text as value.
    const qsizetype dash = entry.lastIndexOf(QLatin1Char('-'));
    *name = (dash < 0 ? QString() : entry.left(dash)).trimmed();
    *value = (dash < 0 ? entry : entry.mid(dash + 1)).trimmed();
}

void Tfrm_MuitSend::btnSendClick()
{
    if (lstSend->count() == 0)
        return;
    // In mail mode the first value and the comma-joined list of all values go to SendMailTo, with
    // no number check.
    if (m_mail) {
        QStringList values;
        for (int i = 0; i < lstSend->count(); ++i)
            values << entryAt(i).value;
        const QString list = values.join(QLatin1Char(','));
        SendMailTo(values.first(), list, QStringLiteral("0"), QString(), QString());
        return;
    }
    // Every number is checked as the compose window's "添加" checks a typed
    // one; a bad one is named and left out, the others go on.
    QList<Tfrm_sendsms::Recipient> recipients;
    QStringList refused;
    for (int i = 0; i < lstSend->count(); ++i) {
        const Entry entry = entryAt(i);
        if (const QString problem = Tfrm_sendsms::NumberProblem(entry.value); !problem.isEmpty()) {
            // The line reads "name value：problem". Trimming drops the leading space a nameless
            // typed entry would leave.
            refused << QStringLiteral("%1 %2：%3").arg(entry.name, entry.value, problem).trimmed();
            continue;
        }
        Tfrm_sendsms::Recipient r;
        r.name = entry.name;
        r.moveNo = entry.value;
        r.traderId = entry.traderId;
        recipients << r;
    }
    if (!refused.isEmpty())
        AppMessageBox(QStringLiteral("以下号码不能发送，已略过：\n") + refused.join(QLatin1Char('\n')));
    // When every number is refused, only the message box appears and the compose window is not
    // opened.
    if (!recipients.isEmpty())
        ShowSendSmsToRecipients(recipients);
}

void ShowMuitSend(bool mail)
{
    // A stack object: exec blocks until the dialog closes, and leaving scope frees it.
    Tfrm_MuitSend picker(nullptr, mail);
    picker.exec();
}
