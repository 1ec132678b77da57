/*
 * Edits one BAS_COMPANY row, the card of a customer or a supplier, over the pages "基本信息" and
 * "其他信息". The dialog adds mail and SMS buttons, add buttons on the area and type lookups, and a
 * group "单位属性" holding the vendor and client flags. A new row gets the kind flag named by the
 * dataset's property, and "save and new" carries the last area over to the next row.
 * RefreshEditorStates locks the balance editors, and captionBalances relabels them by the client
 * flag. ValidateRecord requires a kind, then the base checks, then a code no other trader uses.
 */
#include "app/masterdata/Tfrm_companyaddtion.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/AddGoodsType.h"
#include "app/masterdata/DuplicateCode.h"
#include "app/masterdata/TraderMessages.h"
#include "app/masterdata/TraderSelect.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataBinder.h"
#include "platform/ui/LookupComboBox.h"

TARVO_REGISTER_WINDOW(Tfrm_companyaddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr const char16_t *kBasic = u"基本信息";
constexpr const char16_t *kOther = u"其他信息";
// The tab indices of the two pages.
enum Page { BasicPage = 0, OtherPage = 1 };

// The fields with no page sit on form(); among them, ISVENDOR and ISCLIENT are moved into a group
// by the constructor.
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {.label = u"单位简称", .field = u"NAME", .required = true, .maxLength = 64},
    {.label = u"单位编码", .field = u"CODE", .required = true, .maxLength = 32},
    {.label = u"供应商", .field = u"ISVENDOR", .kind = Kind::Flag},
    {.label = u"客户", .field = u"ISCLIENT", .kind = Kind::Flag},
    {.label = u"停用标志", .field = u"CLOSED", .kind = Kind::Flag},
    {.label = u"常用标志", .field = u"INUSED", .kind = Kind::Flag},
    {.label = u"单位全称", .field = u"FULLNAME", .maxLength = 64, .page = kBasic},
    {.label = u"所属地区", .field = u"AREAID", .kind = Kind::Lookup, .required = true,
     .lookupSql = u"select AREAID, NAME, CODE from BAS_AREAINF order by code", .page = kBasic},
    {.label = u"单位类型", .field = u"TRADETYPEID", .kind = Kind::Lookup,
     .lookupSql = u"select TRADETYPEID, NAME, CODE from BAS_COMPANYTYPE order by code", .page = kBasic},
    {.label = u"跟踪部门", .field = u"DEPARTMENTID", .kind = Kind::Lookup,
     .lookupSql = u"select DEPARTMENTID, NAME, CODE from BAS_DEPT order by code",
     .addDialog = u"Tfrm_DepartMentAddtion", .addCaption = u"部门资料", .page = kBasic},
    {.label = u"跟踪业务员", .field = u"EMPID", .kind = Kind::Lookup,
     .lookupSql = u"select EMPID, NAME from BAS_EMP order by code", .addDialog = u"Tfrm_EmployeeAddtion",
     .addCaption = u"员工资料", .page = kBasic},
    {.label = u"法人代表", .field = u"LEGALREP", .maxLength = 32, .page = kBasic},
    {.label = u"联系人", .field = u"CONTACTOR", .maxLength = 32, .page = kBasic},
    {.label = u"联系手机", .field = u"PHONE", .maxLength = 32, .page = kBasic},
    {.label = u"常用电话", .field = u"TEL1", .maxLength = 32, .page = kBasic},
    {.label = u"备用电话", .field = u"TEL2", .maxLength = 32, .page = kBasic},
    {.label = u"传真", .field = u"FAX", .maxLength = 32, .page = kBasic},
    {.label = u"Email", .field = u"EMAIL", .maxLength = 64, .page = kBasic},
    {.label = u"网址", .field = u"URL", .maxLength = 64, .page = kBasic},
    {.label = u"邮编", .field = u"ZIP", .maxLength = 16, .page = kBasic},
    {.label = u"地址", .field = u"ADDRESS", .maxLength = 64, .page = kBasic},
    {.label = u"开户银行", .field = u"BANK", .maxLength = 64, .page = kOther},
    {.label = u"银行账号", .field = u"BANKACCNO", .maxLength = 64, .page = kOther},
    {.label = u"纳税号", .field = u"TAXNO", .maxLength = 64, .page = kOther},
    {.label = u"信用天数", .field = u"CREDITDAY", .kind = Kind::Number, .page = kOther},
    {.label = u"授信额", .field = u"CREDIT", .kind = Kind::Money, .page = kOther},
    {.label = u"送货地址", .field = u"SHIPTO", .maxLength = 64, .page = kOther},
    {.label = u"预收款", .field = u"SURAMT", .kind = Kind::Money, .page = kOther},
    {.label = u"应收款", .field = u"BALANCE", .kind = Kind::Money, .page = kOther},
    {.label = u"往来余额", .field = u"SCAMT", .kind = Kind::Money, .readOnly = true, .page = kOther},
    {.label = u"备注", .field = u"REMARK", .kind = Kind::Memo, .page = kOther},
};
// Every trader, so that the card of any can be shown; new traders are
// inserted beside them.
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_COMPANY", u"TRADERID", kFields,
                                                  TARVO_TRADER_SELECT u" where c.TRADERID>0"};

// True when control is the editor itself or lies inside it; a null editor gives false.
bool within(const QWidget *editor, const QWidget *control)
{
    return editor && (editor == control || editor->isAncestorOf(control));
}

// The label beside an editor of a form.
QLabel *labelOf(QWidget *editor)
{
    // Gives null when the editor's parent has no form layout or when the label is not a QLabel;
    // the editor must have a parent widget.
    auto *form = qobject_cast<QFormLayout *>(editor->parentWidget()->layout());
    return form ? qobject_cast<QLabel *>(form->labelForField(editor)) : nullptr;
}

} // namespace

Tfrm_companyaddtion::Tfrm_companyaddtion(QWidget *owner, int)
    : Tfrm_baseabcAddtion(owner, kDialog), btnMail(new QPushButton(QStringLiteral("发邮件"), Panel2())),
      btnSms(new QPushButton(QStringLiteral("发短信"), Panel2()))
{
    setObjectName(QStringLiteral("frm_companyaddtion"));
    setWindowTitle(QStringLiteral("往来单位资料"));
    auto *buttons = static_cast<QVBoxLayout *>(Panel2()->layout());
    // Each button goes in before the last item of Panel2's vertical layout. With auto-default off,
    // neither becomes the default button when focused.
    for (QPushButton *b : {btnMail, btnSms}) {
        b->setAutoDefault(false);
        buttons->insertWidget(buttons->count() - 1, b);
    }
    onCommand(btnMail, &QPushButton::clicked, [this] { btnMailClick(); });
    onCommand(btnSms, &QPushButton::clicked, [this] { btnSmsClick(); });
    // An area added from here goes through addArea, which empties the area on cancel; a type goes
    // straight to AddTreeNode.
    onCommand(editor<ui::LookupComboBox>(u"AREAID"), &ui::LookupComboBox::addRequested, [this] { addArea(); });
    onCommand(editor<ui::LookupComboBox>(u"TRADETYPEID"), &ui::LookupComboBox::addRequested, [this] {
        addToLookup(u"TRADETYPEID", [] {
            return AddTreeNode(QStringLiteral("单位类型"), QStringLiteral("TRADETYPEID"), QStringLiteral("BAS_COMPANYTYPE"));
        });
    });
    // The two flags in their group "单位属性".
    {
        QWidget *vendor = editor(u"ISVENDOR");
        QWidget *client = editor(u"ISCLIENT");
        int row = -1;
        QFormLayout::ItemRole role;
        // The vendor row's index is read before either row is taken out. Both rows lie at or after
        // it, so the group lands where the vendor row was.
        form()->getWidgetPosition(vendor, &row, &role);
        auto *kind = new QGroupBox(QStringLiteral("单位属性"), Panel1());
        kind->setObjectName(QStringLiteral("grpKind"));
        auto *flags = new QHBoxLayout(kind);
        // Only the field items are freed; the editor widgets are moved into the group.
        delete form()->takeRow(client).fieldItem;
        delete form()->takeRow(vendor).fieldItem;
        flags->addWidget(vendor);
        flags->addWidget(client);
        flags->addStretch();
        form()->insertRow(row, kind);
    }
    // The balance captions are refreshed each time the other page is shown.
    connect(pages(), &QTabWidget::currentChanged, this, [this](int page) {
        if (page == OtherPage)
            captionBalances();
    });
    pages()->setCurrentIndex(BasicPage);
}

void Tfrm_companyaddtion::showEvent(QShowEvent *event)
{
    // The dialog always opens on the basic page.
    pages()->setCurrentIndex(BasicPage);
    Tfrm_baseabcAddtion::showEvent(event);
}

void Tfrm_companyaddtion::DataAfterInsert(db::DataSet &ds)
{
    // The base runs first, then the kind flag is set. An empty property, or a name that is not a
    // field, sets nothing; from the customer list, ISCLIENT becomes 1.
    Tfrm_baseabcAddtion::DataAfterInsert(ds);
    const QString kind = ds.property(TraderKindProperty).toString();
    if (!kind.isEmpty() && ds.fieldIndex(kind) >= 0)
        ds.setValue(kind, 1);
}

void Tfrm_companyaddtion::addArea()
{
    // Outside editing nothing happens.
    if (!isEditing())
        return;
    const qint64 area = addToLookup(u"AREAID", [] {
        return AddTreeNode(QStringLiteral("地区资料"), QStringLiteral("AREAID"), QStringLiteral("BAS_AREAINF"));
    });
    // A cancelled area dialog leaves the trader without an area.
    if (area == 0 && isEditing()) {
        dsMaster()->setValue(u"AREAID", db::Value());
        // The binder is refreshed so the emptied area shows.
        binder()->refresh();
    }
}

void Tfrm_companyaddtion::captionBalances()
{
    const db::DataSet *ds = dsMaster();
    // A customer here needs a row whose ISCLIENT is non-zero; anything else, including no row,
    // gets the supplier captions.
    const bool customer = ds && ds->isActive() && (!ds->isEmpty() || isEditing()) && ds->value(u"ISCLIENT").toInt() != 0;
    const std::pair<const char16_t *, QString> captions[] = {
        {u"SURAMT", customer ? QStringLiteral("预收款") : QStringLiteral("预付款")},
        {u"BALANCE", customer ? QStringLiteral("应收款") : QStringLiteral("应付款")},
        {u"SCAMT", QStringLiteral("往来余额")}};
    // Editors with no label in a form are skipped.
    for (const auto &[field, caption] : captions)
        if (QLabel *label = labelOf(editor(field)))
            label->setText(caption);
}

void Tfrm_companyaddtion::RefreshEditorStates()
{
    // Opening balances are typed while the account set is being initialised
    // only; the current balance is the database's.
    const bool opening = appContext().logInfo().IsStartUse == 0;
    // Outside initialisation, both opening balances are locked and take no focus.
    for (const char16_t *field : {u"SURAMT", u"BALANCE"}) {
        auto *edit = editor<QLineEdit>(field);
        setLocked(edit, !opening);
        edit->setFocusPolicy(opening ? Qt::StrongFocus : Qt::NoFocus);
    }
    auto *current = editor<QLineEdit>(u"SCAMT");
    // The current balance SCAMT is always locked.
    setLocked(current, true);
    current->setFocusPolicy(Qt::NoFocus);
    captionBalances();
}

bool Tfrm_companyaddtion::codeRefused()
{
    auto *code = editor<QLineEdit>(u"CODE");
    // Customers and suppliers share one code list; the test is exact.
    const DuplicateCode test(u"BAS_COMPANY", u"CODE", u"TRADERID", {}, {}, false);
    if (!test.found(code->text(), dsMaster()->value(u"TRADERID")))
        return false;
    // Focus moves to the code before the message appears.
    TryFocus(code);
    AppMessageBox(QStringLiteral("单位编码重复,请您重新输入单位编码!"));
    return true;
}

bool Tfrm_companyaddtion::ValidateRecord()
{
    db::DataSet *ds = dsMaster();
    if (!ds)
        return true;
    // With neither flag set, the dialog shows the basic page, focuses the vendor flag and refuses
    // the save.
    if (ds->value(u"ISCLIENT").toInt() == 0 && ds->value(u"ISVENDOR").toInt() == 0) {
        pages()->setCurrentIndex(BasicPage);
        TryFocus(editor(u"ISVENDOR"));
        AppMessageBox(QStringLiteral("单位属性不能为空！"));
        return false;
    }
    // The base draws a missing key and checks name, code and area in order.
    return Tfrm_baseabcAddtion::ValidateRecord() && !codeRefused();
}

void Tfrm_companyaddtion::saveNewClick()
{
    db::DataSet *ds = dsMaster();
    // The area is remembered only when it is set, so a row with no area keeps the area remembered
    // from earlier.
    if (ds && ds->isActive() && (!ds->isEmpty() || isEditing()) && !ds->isNull(u"AREAID"))
        m_lastArea = ds->value(u"AREAID");
    Tfrm_baseabcAddtion::saveNewClick();
    // If the base leaves the dataset inserting, the new row starts with the remembered area.
    if (ds && ds->state() == db::DataSet::State::Insert && !m_lastArea.isNull()) {
        ds->setValue(u"AREAID", m_lastArea);
        binder()->refresh();
    }
    // Focus always moves to the name after the save.
    TryFocus(editor(u"NAME"));
}

void Tfrm_companyaddtion::btnMailClick()
{
    // Without a dataset nothing happens.
    if (dsMaster())
        TraderMessages::mailCurrent(*dsMaster(), QString::fromUtf16(TraderMessages::PlainMail));
}

void Tfrm_companyaddtion::btnSmsClick()
{
    if (dsMaster())
        TraderMessages::smsCurrent(*dsMaster());
}

bool Tfrm_companyaddtion::enterFrom(QWidget *control)
{
    // Enter in the code jumps to the area on the basic page, in the full name to the vendor flag,
    // and in the address to the bank on the other page. Any other control returns false.
    if (within(editor(u"CODE"), control)) {
        pages()->setCurrentIndex(BasicPage);
        TryFocus(editor(u"AREAID"));
    } else if (within(editor(u"FULLNAME"), control)) {
        TryFocus(editor(u"ISVENDOR"));
    } else if (within(editor(u"ADDRESS"), control)) {
        pages()->setCurrentIndex(OtherPage);
        TryFocus(editor(u"BANK"));
    } else {
        return false;
    }
    return true;
}
