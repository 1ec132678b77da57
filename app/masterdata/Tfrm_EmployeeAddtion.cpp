/*
 * Dialog for one employee in BAS_EMP. Name and code sit on no page; the other fields are split
 * over the 基本资料 and 附加信息 pages. enterFrom chooses the next control when focus moves on from
 * certain editors, switching pages where the next one lies on the other page. Before posting, a
 * null CLOSED or ISREP becomes 0. A new row always starts on the basic page.
 */
#include "app/masterdata/Tfrm_EmployeeAddtion.h"

#include <QPushButton>
#include <QTabWidget>

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/SetWhenNull.h"
#include "platform/db/DataSet.h"

TARVO_REGISTER_WINDOW(Tfrm_EmployeeAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
using Choice = Tfrm_baseabcAddtion::Choice;
// Choices for the radio and drop-down fields.
constexpr Choice kSexes[] = {{u"女"}, {u"男"}};
constexpr Choice kSchooling[] = {{u"小学"}, {u"初中"}, {u"高中"}, {u"中技"}, {u"中专"},
                                 {u"大专"}, {u"本科"}, {u"硕士"}, {u"博士"}, {u"博士后"}};
constexpr Choice kMarriage[] = {{u"未婚"}, {u"已婚"}, {u"不明"}};
constexpr const char16_t *kBasic = u"基本资料";
constexpr const char16_t *kMore = u"附加信息";
// Tab indices passed to pages(); they assume 基本资料 is the first page and 附加信息 the second.
enum Page { BasicPage = 0, MorePage = 1 };

// The type and department lookups each name a dialog for adding a missing entry and a caption for
// it.
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {.label = u"员工姓名", .field = u"NAME", .required = true, .maxLength = 64},
    {.label = u"员工编号", .field = u"CODE", .required = true, .maxLength = 32},
    {.label = u"出生日期", .field = u"BIRTHDAY", .kind = Kind::Date, .page = kBasic},
    {.label = u"性别", .field = u"SEX", .kind = Kind::Radio, .choices = kSexes, .columns = 2, .page = kBasic},
    {.label = u"籍贯", .field = u"ROOTADDRESS", .maxLength = 64, .page = kBasic},
    {.label = u"学历", .field = u"CULTURE", .kind = Kind::DropDown, .choices = kSchooling, .page = kBasic},
    {.label = u"员工类别", .field = u"EMPTYPEID", .kind = Kind::Lookup,
     .lookupSql = u"select EMPTYPEID, NAME, CODE from BAS_EMPTYPE order by CODE", .addDialog = u"Tfrm_EmpTypeAddtion",
     .addCaption = u"员工类别", .page = kBasic},
    {.label = u"所属部门", .field = u"DEPARTMENTID", .kind = Kind::Lookup,
     .lookupSql = u"select DEPARTMENTID, NAME, CODE from BAS_DEPT order by CODE",
     .addDialog = u"Tfrm_DepartMentAddtion", .addCaption = u"部门资料", .page = kBasic},
    {.label = u"入职日期", .field = u"JOINDATE", .kind = Kind::Date, .page = kBasic},
    {.label = u"离职日期", .field = u"DIMINISHEDDAY", .kind = Kind::Date, .page = kBasic},
    {.label = u"身份证号", .field = u"IDCARD", .maxLength = 32, .page = kBasic},
    {.label = u"离职标志", .field = u"CLOSED", .kind = Kind::Flag, .page = kBasic},
    {.label = u"业务员标志", .field = u"ISREP", .kind = Kind::Flag, .page = kBasic},
    {.label = u"职务", .field = u"DUTY", .maxLength = 32, .page = kMore},
    {.label = u"婚姻状况", .field = u"MARRYSTATE", .kind = Kind::DropDown, .choices = kMarriage, .page = kMore},
    {.label = u"常用电话", .field = u"TEL1", .maxLength = 32, .page = kMore},
    {.label = u"家庭电话", .field = u"HOMEPHONE", .maxLength = 32, .page = kMore},
    {.label = u"备用电话", .field = u"TEL2", .maxLength = 32, .page = kMore},
    {.label = u"邮编", .field = u"ZIP", .maxLength = 16, .page = kMore},
    {.label = u"联系地址", .field = u"ADDRESS", .maxLength = 64, .page = kMore},
    {.label = u"紧急联系人", .field = u"LINKMAN", .maxLength = 16, .page = kMore},
    {.label = u"EMail", .field = u"EMAIL", .maxLength = 64, .page = kMore},
    {.label = u"备注", .field = u"REMARK", .maxLength = 255, .page = kMore},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_EMP", u"EMPID", kFields, u"select * from BAS_EMP"};

// True when control is the editor itself or lies inside it, which covers editors built from
// several widgets. It is false when the editor is null.
bool within(const QWidget *editor, const QWidget *control)
{
    return editor && (editor == control || editor->isAncestorOf(control));
}

} // namespace

Tfrm_EmployeeAddtion::Tfrm_EmployeeAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_EmployeeAddtion"));
}

bool Tfrm_EmployeeAddtion::enterFrom(QWidget *control)
{
    // CODE goes on to BIRTHDAY; BIRTHDAY and SEX go on to ROOTADDRESS. ISREP, the last basic
    // field, goes on to DUTY on the other page. REMARK goes on to the save-new button.
    if (within(editor(u"CODE"), control))
        focusOnPage(BasicPage, u"BIRTHDAY");
    else if (within(editor(u"BIRTHDAY"), control) || within(editor(u"SEX"), control))
        focusOnPage(BasicPage, u"ROOTADDRESS");
    else if (within(editor(u"ISREP"), control))
        focusOnPage(MorePage, u"DUTY");
    else if (within(editor(u"REMARK"), control))
        TryFocus(btnSaveNew);
    else
        return false;
    // True tells the caller the move was handled; any other control returns false above.
    return true;
}

void Tfrm_EmployeeAddtion::focusOnPage(int page, QStringView field)
{
    // The page is switched first, so the editor on it can take focus.
    pages()->setCurrentIndex(page);
    TryFocus(editor(field));
}

void Tfrm_EmployeeAddtion::DataBeforePost(db::DataSet &dataSet)
{
    // Only CLOSED and ISREP are filled; the other fields are posted as they stand.
    SetWhenNull(dataSet, {{u"CLOSED", 0}, {u"ISREP", 0}});
}

void Tfrm_EmployeeAddtion::DataAfterInsert(db::DataSet &dataSet)
{
    // Sets the page before the base runs its own steps for the new row.
    pages()->setCurrentIndex(BasicPage);
    Tfrm_baseabcAddtion::DataAfterInsert(dataSet);
}
