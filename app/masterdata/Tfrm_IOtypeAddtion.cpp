/*
 * Edits one stock in/out type in the generic add dialog described by kFields and kDialog. Name and
 * code are required, and the direction is one of two radio choices stored as "1" or "0". New rows
 * start on "入库", and columns the dialog does not show get their values when the record validates.
 */
#include "app/masterdata/Tfrm_IOtypeAddtion.h"

#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/SetWhenNull.h"
#include "platform/db/DataSet.h"

TARVO_REGISTER_WINDOW(Tfrm_IOtypeAddtion)

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
constexpr Tfrm_baseabcAddtion::Choice kDirections[] = {{u"入库", u"1"}, {u"出库", u"0"}};
constexpr Tfrm_baseabcAddtion::Field kFields[] = {
    {.label = u"名称", .field = u"NAME", .required = true, .maxLength = 64},
    {.label = u"代码", .field = u"CODE", .required = true, .maxLength = 32},
    {.label = u"出入库标志", .field = u"IOFLAG", .kind = Kind::Radio, .choices = kDirections, .columns = 2},
};
constexpr Tfrm_baseabcAddtion::Descriptor kDialog{u"BAS_IOTYPE", u"IOTYPEID", kFields, u"select * from BAS_IOTYPE"};

} // namespace

Tfrm_IOtypeAddtion::Tfrm_IOtypeAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDialog)
{
    setObjectName(QStringLiteral("frm_IOtypeAddtion"));
}

bool Tfrm_IOtypeAddtion::ValidateRecord()
{
    // The defaults are written only after the base check passes. SUBID becomes 1, and CLOSED and
    // UPFLAG become 0, wherever SetWhenNull finds them null.
    if (!Tfrm_baseabcAddtion::ValidateRecord())
        return false;
    // Only a complete type gets its defaults.
    SetWhenNull(*dsMaster(), {{u"SUBID", 1}, {u"CLOSED", 0}, {u"UPFLAG", 0}});
    return true;
}

void Tfrm_IOtypeAddtion::DataAfterInsert(db::DataSet &dataSet)
{
    // The flag is preset before the base hook runs, so the radio group opens on the first choice
    // of kDirections, "入库", stored as 1.
    SetWhenNull(dataSet, {{u"IOFLAG", 1}});
    Tfrm_baseabcAddtion::DataAfterInsert(dataSet);
}
