/*
 * A document window over BAS_LINKREC. qryMaster lists the logged-in operator's contact records,
 * and the page "详细记录" is built in code: there a DataBinder ties the date, contact, trader,
 * operator, method, purpose, title and mail-or-phone editors to the current row, and
 * ContactContent and ContactAttachments show the record's body and files. Add and edit switch to
 * that page. Save posts and commits the record before the pending attachments are applied, then
 * rereads the row. Cancel and dropping an edit also drop pending attachments, and a change of
 * operator rebinds the list's filter and reloads it.
 */
#include "app/masterdata/Tfrm_LinkRec.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/bases/CheckRights.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/RecordChanges.h"
#include "app/core/bases/ReopenLookups.h"
#include "app/core/bases/SavedRows.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/finders/FindTrader.h"
#include "app/core/grid/TQLDBFilterDialog.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/ContactAttachments.h"
#include "app/masterdata/ContactContent.h"
#include "app/masterdata/ContactRecords.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/grid/DataBinder.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/LengthLimit.h"
#include "platform/ui/LookupComboBox.h"

TARVO_REGISTER_WINDOW(Tfrm_LinkRec)

namespace {

// The shared column list is a macro so both statements, the list and the single record, are joined
// as literals at compile time and keep identical columns. The macro is undefined right after its
// two uses.
#define LINKREC_COLUMNS                                                                                               \
    u"SELECT LINKRECID,LINKMANID,TRADERID,LINKFSID,LINKKINDID,BILLDATE, TITLE,LINKCONTEXT,EMPID,BODYTYPE,LINKMAN,"     \
    u"Mailortel FROM  BAS_LINKREC "
// The operator's records only, bound by the operator's id.
constexpr const char16_t *kList = LINKREC_COLUMNS u" where empid=:OPID order by billdate desc ";
constexpr const char16_t *kOne = LINKREC_COLUMNS u" where LINKRECID=:BILLID";
#undef LINKREC_COLUMNS

} // namespace

Tfrm_LinkRec::Tfrm_LinkRec(QWidget *owner, int) : Tfrm_baseDanJu(owner), m_binder(new grid::DataBinder(this))
{
    setWindowTitle(QStringLiteral("联系记录"));
    BillType = QStringLiteral("10003");
    // The cancel action logs the LINKMAN value in the same way, so the operation log names a
    // record by its contact person.
    LogKeyField = QStringLiteral("linkman");
    BillTable = QStringLiteral("BAS_LINKREC");
    // OPID is bound from the log-in info here and rebound in operatorChanged.
    qryMaster->setParam(QStringLiteral("OPID"), appContext().logInfo().OpId);
    setListSql(QString::fromUtf16(kList), QString::fromUtf16(kOne));
    ContactRecords::addNames(*qryMaster);
    PageControl1->setTabText(0, QStringLiteral("记录列表"));
    PageControl1->setTabText(1, QStringLiteral("详细记录"));
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, [this] { PageControl1->setCurrentWidget(TabSheet2); });
    // A new record is the operator's, made today: it is listed here again.
    qryMaster->setAfterInsert([](db::DataSet &records) {
        // A key is drawn from the data module only while LINKRECID is still null, so a key already
        // set on the new row is kept.
        if (records.isNull(u"LINKRECID"))
            records.setValue(u"LINKRECID", appContext().dataModule()->GetNewKey(QString(), QStringLiteral("BAS_LINKREC")));
        ContactRecords::presetNew(records);
    });

    // The refresh action is inserted on the toolbar just before the close action.
    act_ref = MakeWindowAction(this, QStringLiteral("刷新"), QKeySequence(), "act_ref");
    onCommand(act_ref, &QAction::triggered, [this] { act_refExecute(); });
    ToolBar1->insertAction(act_close, act_ref);
    // buildEditPage creates qryCompanyList, qryLinkMD, qryLinkFs and qryEmp and binds the editors.
    // It must run before the loop below opens those lists and before m_binder is pointed at
    // qryMaster.
    buildEditPage();
    InitWindow(0);
    DBGridEh2->setColumns(ContactRecords::columns(true));
    // act_SaveExecute returns to edit mode only when an update statement exists, so it relies on
    // the statements generated here from BAS_LINKREC and its key.
    qryMaster->generateStatements(QStringLiteral("BAS_LINKREC"), {QStringLiteral("LINKRECID")});
    hideBillActions();
    for (db::DataSet *list : {qryCompanyList, qryLinkMD, qryLinkFs, qryEmp})
        list->open();
    m_binder->setDataSet(qryMaster);
    content->setDataSet(qryMaster, true);
    attachments->setRecords(qryMaster);
    // Records saved in another window (the contact pane of the traders, a
    // method or purpose added from a lookup) show here too.
    SavedRows::followRows(this, *qryMaster, {QStringLiteral("LINKRECID")});
}

void Tfrm_LinkRec::hideBillActions()
{
    // Withhold is applied to each approval, print, setup and export action and to the report
    // manager button.
    for (QAction *a : {act_check, act_unCheck, act_print, act_priew, act_Set, actexportExcel, actExportWord, actexporthtm,
                       actexportTxt})
        Withhold(a);
    Withhold(btnReportManage);
    // The drop-downs of the exports and prints and the template box.
    for (QAction *a : ToolBar1->actions()) {
        QWidget *w = ToolBar1->widgetForAction(a);
        auto *drop = qobject_cast<QToolButton *>(w);
        if (w == dbRptName || w == btnReportManage || (drop && drop->menu()))
            a->setVisible(false);
    }
}

// Builds a lookup box named after its field, on a model of list owned by the window. setList is
// given columns 0 and 1, which in every pick list built below are the id and the name. shown picks
// the columns the drop-down displays.
ui::LookupComboBox *Tfrm_LinkRec::lookup(db::DataSet *list, const QString &field, const QList<int> &shown)
{
    auto *box = new ui::LookupComboBox;
    box->setObjectName(field);
    box->setList(new db::DataSetModel(list, this), 0, 1);
    box->setListColumns(shown);
    m_binder->bind(box, field);
    return box;
}

void Tfrm_LinkRec::buildEditPage()
{
    Tfrm_Base0003 &dm = *appContext().dataModule();
    // Each pick list reads the demo database under the read transaction and is owned by the
    // window. It is only configured here; the constructor opens it.
    auto pickList = [&](const char *name, const QString &sql) {
        auto *ds = new db::DataSet(dm.dbDemo(), this);
        ds->setObjectName(QLatin1String(name));
        ds->setTransaction(&dm.trRead());
        ds->setSelectSql(sql);
        return ds;
    };
    // Only traders with a positive id that are not closed are offered, ordered by code.
    qryCompanyList = pickList("qryCompanyList", QStringLiteral("select TRADERID, NAME, CODE from BAS_COMPANY "
                                                               "where Traderid>0 and closed=0 order by code,strlen(code)"));
    qryLinkFs = pickList("qryLinkFs", QStringLiteral("select LXFSID, NAME from BAS_LXFS"));
    qryLinkMD = pickList("qryLinkMD", QStringLiteral("select LXMDID, NAME from BAS_LXMD"));
    qryEmp = pickList("qryEmp", QStringLiteral("select OPID, OPNAME, OPCODE from BAS_OPTER"));

    dtBillDate = new ui::DateBox;
    m_binder->bind(dtBillDate, QStringLiteral("BILLDATE"));
    edtLinkman = new QLineEdit;
    ui::setLengthLimit(edtLinkman, 16);
    m_binder->bind(edtLinkman, QStringLiteral("LINKMAN"));
    // The company box shows name and code. The operator box shows OPNAME and OPCODE and seeks on
    // OPCODE, column 2.
    cbCompany = lookup(qryCompanyList, QStringLiteral("TRADERID"), {1, 2});
    cbEmp = lookup(qryEmp, QStringLiteral("EMPID"), {1, 2});
    cbEmp->setSeekColumn(2);
    // Operators are only picked from the list here, so the operator box hides its add, edit and
    // clear buttons. The company, method and purpose boxes below hide only edit and keep add,
    // which leads to addToLookup.
    for (QPushButton *b : {cbEmp->addButton(), cbEmp->editButton(), cbEmp->clearButton()})
        b->hide();
    cbLinkFs = lookup(qryLinkFs, QStringLiteral("LINKFSID"), {1});
    cbLinkMD = lookup(qryLinkMD, QStringLiteral("LINKKINDID"), {1});
    cbLinkFs->setSeekColumn(1);
    cbLinkMD->setSeekColumn(1);
    for (ui::LookupComboBox *box : {cbCompany, cbLinkFs, cbLinkMD})
        box->editButton()->hide();
    edtTitle = new QLineEdit;
    ui::setLengthLimit(edtTitle, 255);
    m_binder->bind(edtTitle, QStringLiteral("TITLE"));
    edtMailOrTel = new QLineEdit;
    ui::setLengthLimit(edtMailOrTel, 32);
    m_binder->bind(edtMailOrTel, QStringLiteral("MAILORTEL"));
    btnFindCompany = new QToolButton;
    btnFindCompany->setText(QStringLiteral("…"));
    btnFindCompany->setToolTip(QStringLiteral("查找"));
    onCommand(btnFindCompany, &QToolButton::clicked, [this] { findTrader(); });
    // Each add request opens the named dialog class and, on success, selects the new row in its
    // box.
    onCommand(cbCompany, &ui::LookupComboBox::addRequested, [this] {
        addToLookup(cbCompany, qryCompanyList, QStringLiteral("TRADERID"), QStringLiteral("Tfrm_companyaddtion"),
                    QStringLiteral("客户资料"));
    });
    onCommand(cbLinkFs, &ui::LookupComboBox::addRequested, [this] {
        addToLookup(cbLinkFs, qryLinkFs, QStringLiteral("LINKFSID"), QStringLiteral("Tfrm_BasLXFSAddtion"),
                    QStringLiteral("联系方式"));
    });
    onCommand(cbLinkMD, &ui::LookupComboBox::addRequested, [this] {
        addToLookup(cbLinkMD, qryLinkMD, QStringLiteral("LINKKINDID"), QStringLiteral("Tfrm_BasLXMDAddtion"),
                    QStringLiteral("联系目的"));
    });

    auto *company = new QWidget;
    auto *companyRow = new QHBoxLayout(company);
    companyRow->setContentsMargins(0, 0, 0, 0);
    companyRow->addWidget(cbCompany, 1);
    companyRow->addWidget(btnFindCompany);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("联系日期："), dtBillDate);
    fields->addRow(QStringLiteral("联系人："), edtLinkman);
    fields->addRow(QStringLiteral("公司名称："), company);
    fields->addRow(QStringLiteral("业务员："), cbEmp);
    fields->addRow(QStringLiteral("联系方式："), cbLinkFs);
    fields->addRow(QStringLiteral("联系目的："), cbLinkMD);
    fields->addRow(QStringLiteral("内容标题："), edtTitle);
    fields->addRow(QStringLiteral("手机或Mail："), edtMailOrTel);

    content = new ContactContent;
    attachments = new ContactAttachments;
    auto *contentBox = new QGroupBox(QStringLiteral("联系内容"));
    auto *contentLayout = new QVBoxLayout(contentBox);
    contentLayout->addWidget(content, 1);
    auto *attachmentBox = new QGroupBox(QStringLiteral("附件"));
    auto *attachmentLayout = new QVBoxLayout(attachmentBox);
    attachmentLayout->addWidget(attachments);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(contentBox, 2);
    boxes->addWidget(attachmentBox, 1);
    auto *page = new QVBoxLayout(TabSheet2);
    page->addLayout(fields);
    page->addLayout(boxes, 1);
    // The tab order follows the form's rows from date to mail-or-phone.
    setTabOrder(dtBillDate, edtLinkman);
    setTabOrder(edtLinkman, cbCompany);
    setTabOrder(cbCompany, cbEmp);
    setTabOrder(cbEmp, cbLinkFs);
    setTabOrder(cbLinkFs, cbLinkMD);
    setTabOrder(cbLinkMD, edtTitle);
    setTabOrder(edtTitle, edtMailOrTel);
    // The filter lets Enter in the title jump to the content memo.
    edtTitle->installEventFilter(this);
}

bool Tfrm_LinkRec::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the title is consumed by returning true, so it moves focus to the memo instead of
    // reaching the line edit. Other keys and watched objects go to the base filter.
    if (watched == edtTitle && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            TryFocus(content->DBMemo1);
            return true;
        }
    }
    return Tfrm_baseDanJu::eventFilter(watched, event);
}

bool Tfrm_LinkRec::editing() const
{
    return qryMaster->isEditing();
}

void Tfrm_LinkRec::addToLookup(ui::LookupComboBox *box, db::DataSet *list, const QString &field,
                               const QString &dialogClass, const QString &caption)
{
    // Editing is checked again after AddToLookupList returns, since the record may have left edit
    // mode meanwhile. A key of 0 leaves the field unchanged. The value is written straight into
    // the data set, so m_binder->refresh is needed for the box to show it.
    if (!editing())
        return;
    const qint64 key = AddToLookupList(box, list, dialogClass, caption);
    if (key != 0 && editing()) {
        qryMaster->setValue(field, db::Value(key));
        m_binder->refresh();
    }
}

void Tfrm_LinkRec::findTrader()
{
    if (!editing())
        return;
    // The finder is guarded at both ends like addToLookup. A result of 0 leaves TRADERID as it
    // was.
    const int trader = FindTrader(QStringLiteral("2"));
    if (trader == 0 || !editing())
        return;
    qryMaster->setValue(u"TRADERID", trader);
    m_binder->refresh();
}

void Tfrm_LinkRec::startEditing()
{
    PageControl1->setCurrentWidget(TabSheet2);
    // Focus is only tried when the date editor is visible.
    if (dtBillDate->isVisible())
        TryFocus(dtBillDate);
    content->showMemo();
}

void Tfrm_LinkRec::act_addExecute()
{
    Tfrm_baseDanJu::act_addExecute();
    startEditing();
}

void Tfrm_LinkRec::act_EditExecute()
{
    Tfrm_baseDanJu::act_EditExecute();
    // The page switches only when the base call actually left the record in edit mode.
    if (editing())
        startEditing();
}

// Labels and editors are paired by position, and the check passes only when CheckRequiredEdits
// returns 1.
bool Tfrm_LinkRec::ValidateBill()
{
    // Without an operator no window would list the record again.
    return CheckRequiredEdits({QStringLiteral("联系日期："), QStringLiteral("联系人："), QStringLiteral("内容标题："),
                               QStringLiteral("业务员：")},
                              {dtBillDate, edtLinkman, edtTitle, cbEmp})
        == 1;
}

void Tfrm_LinkRec::act_SaveExecute()
{
    if (!ValidateBill())
        return;
    Tfrm_Base0003 &dm = *appContext().dataModule();
    // The attachments are applied on their own transaction, only after the
    // record is saved.
    const bool saved = dm.PostAndCommit(*qryMaster) == RecordResult::Done && attachments->applyPending();
    // When the save did not complete and the record is no longer in edit mode, it is reopened for
    // editing, provided there is a row and an update statement. A post that succeeded with failing
    // attachments also lands here.
    if (!saved && !editing() && !qryMaster->isEmpty() && !qryMaster->updateSql().isEmpty())
        qryMaster->edit();
    // The record takes its place among the newest first (a record no longer
    // the operator's leaves the list).
    if (saved)
        RereadRows(*qryMaster, {QStringLiteral("LINKRECID")}, {{qryMaster->value(u"LINKRECID")}});
}

void Tfrm_LinkRec::act_CancelExecute()
{
    // Nothing happens unless CancelWithConfirm returns Done. The contact name is read after the
    // cancel, so the log gets the restored value, and an empty name writes no log entry.
    if (CancelWithConfirm(*qryMaster) != RecordResult::Done)
        return;
    const QString linkman = hasBill() ? qryMaster->value(u"LINKMAN").toString() : QString();
    if (!linkman.isEmpty())
        appContext().dataModule()->WriteOpLog(windowTitle(), QStringLiteral("取消"), linkman);
    attachments->cancelPending();
    content->refresh();
}

bool Tfrm_LinkRec::hasUnsavedEdit() const
{
    // An edit also counts as unsaved while the attachment detail still holds changes.
    return Tfrm_baseDanJu::hasUnsavedEdit() || (editing() && HasUnsavedChanges(*attachments->qryDetail));
}

void Tfrm_LinkRec::dropEdit()
{
    // Outside edit mode nothing is dropped, pending attachments included.
    if (!editing())
        return;
    Tfrm_baseDanJu::dropEdit();
    attachments->cancelPending();
    content->refresh();
}

void Tfrm_LinkRec::operatorChanged()
{
    // The records listed are the operator's own.
    qryMaster->setParam(QStringLiteral("OPID"), appContext().logInfo().OpId);
    // The list is reloaded with the new OPID before the base class handles the operator change.
    reloadList();
    Tfrm_baseDanJu::operatorChanged();
}

// The filter dialog works on qryMaster through the list grid.
void Tfrm_LinkRec::act_findExecute() { ShowFilterDialog(qryMaster, DBGridEh2); }

void Tfrm_LinkRec::act_refExecute()
{
    // A method or purpose added since shows its name.
    ReopenLookups(*qryMaster);
    // The lookups are reopened before the list reloads, so the reloaded rows resolve against the
    // new names.
    reloadList();
}
