/*
 * The dialog form of a contact record on BAS_LINKREC, built by the generic add dialog from
 * kFields. The content and attachment widgets fill its two Kind::Own rows. ShowContactRecordDialog
 * opens it on a caller's data set or the dialog's own, binds editors and hooks, fixes the trader,
 * and appends or edits before running it modally. Enter moves from contact or title to the content
 * memo and from the memo to "保存新增". Validation requires date, method, purpose, operator and title.
 */
#include "app/masterdata/Tfrm_Linkrecaddtion.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/ContactAttachments.h"
#include "app/masterdata/ContactContent.h"
#include "app/masterdata/ContactRecords.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupComboBox.h"

TARVO_REGISTER_WINDOW(Tfrm_Linkrecaddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;

constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {.label = u"联系日期：", .field = u"BILLDATE", .kind = Kind::Date},
    {.label = u"联系人：", .field = u"LINKMAN", .maxLength = 16},
    {.label = u"公司名称：", .field = u"TRADERID", .kind = Kind::Lookup, .readOnly = true,
     .lookupSql = u"select TRADERID, NAME, CODE from BAS_COMPANY where Traderid>0 and closed=0"},
    {.label = u"业务员：", .field = u"EMPID", .kind = Kind::Lookup, .lookupSql = u"select OPID, OPNAME from BAS_OPTER"},
    {.label = u"联系方式：", .field = u"LINKFSID", .kind = Kind::Lookup, .lookupSql = u"select LXFSID, NAME from BAS_LXFS",
     .addDialog = u"Tfrm_BasLXFSAddtion", .addCaption = u"联系方式"},
    {.label = u"联系目的：", .field = u"LINKKINDID", .kind = Kind::Lookup, .lookupSql = u"select LXMDID, NAME from BAS_LXMD",
     .addDialog = u"Tfrm_BasLXMDAddtion", .addCaption = u"联系目的"},
    {.label = u"内容标题：", .field = u"TITLE", .maxLength = 255},
    {.label = u"联系内容", .kind = Kind::Own},
    {.label = u"附件", .kind = Kind::Own},
};
// The select can match no row (1<>1), so the dialog's own data set opens empty and holds only the
// records appended to it.
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{
    u"BAS_LINKREC", u"LINKRECID", kFields,
    u"select LINKRECID, LINKMANID, TRADERID, LINKFSID, LINKKINDID, BILLDATE, TITLE, LINKCONTEXT, EMPID, BODYTYPE, "
    u"LINKMAN from BAS_LINKREC where 1<>1"};

// True when the control is the editor itself or lies inside it, so Enter in a child of a composite
// editor counts. A null editor gives false.
bool within(const QWidget *editor, const QWidget *control)
{
    return editor && (editor == control || editor->isAncestorOf(control));
}

} // namespace

Tfrm_Linkrecaddtion::Tfrm_Linkrecaddtion(QWidget *owner, int)
    : Tfrm_baseabcAddtion(owner, kDialog), content(new ContactContent), attachments(new ContactAttachments)
{
    setObjectName(QStringLiteral("frm_Linkrecaddtion"));
    setWindowTitle(QStringLiteral("联系记录"));
    // The operator box keeps only its list; its add, edit and clear buttons are hidden.
    auto *operators = editor<ui::LookupComboBox>(u"EMPID");
    for (QPushButton *b : {operators->addButton(), operators->editButton(), operators->clearButton()})
        b->hide();
    // The widgets are placed by label, matching the two Kind::Own rows of kFields.
    placeEditor(u"联系内容", content);
    placeEditor(u"附件", attachments);
    attachments->setOpenOnDoubleClick(true);
    resize(620, 560);
}

bool Tfrm_Linkrecaddtion::ValidateRecord()
{
    // The base draws a missing key first, so a refused record has used one.
    if (!Tfrm_baseabcAddtion::ValidateRecord())
        return false;
    return CheckRequiredEdits({QStringLiteral("联系日期："), QStringLiteral("联系方式："), QStringLiteral("联系目的："),
                               QStringLiteral("业务员："), QStringLiteral("内容标题：")},
                              {editor(u"BILLDATE"), editor(u"LINKFSID"), editor(u"LINKKINDID"), editor(u"EMPID"),
                               editor(u"TITLE")})
        == 1;
}

void Tfrm_Linkrecaddtion::DataAfterInsert(db::DataSet &dataSet)
{
    ContactRecords::presetNew(dataSet);
    Tfrm_baseabcAddtion::DataAfterInsert(dataSet);
}

void Tfrm_Linkrecaddtion::saveNewClick()
{
    // After the base saves and starts the next record, focus returns to the date and the memo is
    // shown. If a new row is in insert state, it takes traderId, so successive records keep the
    // same trader.
    Tfrm_baseabcAddtion::saveNewClick();
    TryFocus(editor(u"BILLDATE"));
    content->showMemo();
    db::DataSet *ds = dsMaster();
    if (ds && ds->state() == db::DataSet::State::Insert)
        ds->setValue(u"TRADERID", traderId);
}

void Tfrm_Linkrecaddtion::RefreshEditorStates()
{
    // The trader is the opener's: always shown, never chosen here.
    editor(u"TRADERID")->setEnabled(false);
}

bool Tfrm_Linkrecaddtion::enterFrom(QWidget *control)
{
    // Enter in the contact or title goes to the memo, and Enter in the memo goes to "保存新增". Any
    // other control returns false and is left to the base handling.
    if (within(editor(u"LINKMAN"), control) || within(editor(u"TITLE"), control))
        TryFocus(content->DBMemo1);
    else if (within(content->DBMemo1, control))
        TryFocus(btnSaveNew);
    else
        return false;
    return true;
}

int ShowContactRecordDialog(int mode, db::DataSet *dataSet, int traderId)
{
    Tfrm_Linkrecaddtion dialog(appContext().mainWidget());
    // With no data set given, the dialog works on its own qryMaster.
    db::DataSet *ds = dataSet ? dataSet : dialog.qryMaster();
    dialog.openDataSet(ds);
    dialog.bindDataSet(ds);
    dialog.bindHooks(ds);
    dialog.content->setDataSet(ds, false);
    dialog.attachments->setRecords(ds);
    dialog.traderId = traderId;
    // Mode 1 appends only when an insert statement exists, and mode 2 edits only when an update
    // statement and a row exist. Any other case opens the dialog browsing the current row.
    if (mode == 1 && !ds->insertSql().isEmpty()) {
        ds->append();
        ds->setValue(u"TRADERID", traderId);
    } else if (mode == 2 && !ds->updateSql().isEmpty() && !ds->isEmpty()) {
        ds->edit();
    }
    // Tag is returned only when the dialog was accepted; for example, closing it returns 0.
    const int result = dialog.exec() == QDialog::Accepted ? int(dialog.Tag) : 0;
    // What is still pending in the attachment grid goes with the dialog.
    dialog.attachments->cancelPending();
    return result;
}
