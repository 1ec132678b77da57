/*
 * Lists the employees in BAS_EMP. Twelve of the fetched fields get grid columns. Rows are edited
 * in Tfrm_EmployeeAddtion.
 */
#include "app/masterdata/Tfrm_Employee.h"

#include "app/core/kit/WindowClassRegistry.h"

TARVO_REGISTER_WINDOW(Tfrm_Employee)

namespace {

using Kind = grid::ColumnKind;
using Footer = grid::FooterType;
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"CODE", u"编号"}, {u"NAME", u"姓名"}, {u"SEX", u"性别", Kind::Text, Footer::None, 40}, {u"DUTY", u"职务"},
    {u"CULTURE", u"学历"}, {u"JOINDATE", u"入职日期", Kind::Date}, {u"BANKACCNO", u"银行账号", Kind::Text, Footer::None, 140},
    {u"BIRTHDAY", u"出生日期", Kind::Date}, {u"IDCARD", u"身份证号", Kind::Text, Footer::None, 140}, {u"ROOTADDRESS", u"籍贯"},
    {u"TEL1", u"常用电话", Kind::Text, Footer::None, 100}, {u"TEL2", u"备用电话", Kind::Text, Footer::None, 100}};

// The select reads many more fields than the grid shows, including the department and type keys,
// the contact fields and the flags.
constexpr Tfrm_Baseabc::Descriptor kList{
    u"SELECT EMPID,CODE,NAME,EMPTYPEID,DEPARTMENTID,DUTY,CULTURE,JOINDATE,BANKACCNO,SEX,BIRTHDAY,IDCARD,ROOTADDRESS,TEL1,"
    u"TEL2,HOMEPHONE,ZIP,ADDRESS,EMAIL,REMARK,CLOSED,ISREP,ISCOUNTWAGE,ODDMENT,USEEXFEE,DIMINISHEDDAY,CREDITDAY,PAY,"
    u"UPFLAG,COUNTERFLAG,COUNTERID,MARRYSTATE,LINKMAN FROM BAS_EMP ",
    u"BAS_EMP", u"EMPID", u"code", u"5003", kColumns, u"Tfrm_EmployeeAddtion"};

} // namespace

Tfrm_Employee::Tfrm_Employee(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setWindowTitle(QStringLiteral("员工资料"));
    InitWindow();
}
