/*
 * Holds the fixed table of account-set options that the wizard and the options window draw on, and
 * reads the options the login record needs. Lookups scan the table for an exact name. A Choice
 * option stores an index into its choices, so the order of the kPriceTrack and kBackupMode texts
 * is part of the stored data. The read functions go through the data module's ReadOption, one name
 * at a time.
 */
#include "app/core/datamodule/AccountSetOptions.h"

#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"

namespace {

using Kind = AccountSetOptions::Kind;

// The default value "0" of each choice option selects its first text.
constexpr const char16_t *kPriceTrack[] = {u"报价单单价==>>最近成交单价==>>参考单价", u"报价单单价==>>参考单价",
                                           u"最新销价=最新进价*百分比系数"};
constexpr const char16_t *kBackupMode[] = {u"程序退出时提醒用户备份", u"由用户自行备份"};

// Fields follow Option's order: name, caption, kind, default, choices, minimum, maximum, unit,
// wizard caption. An entry with no default gives a new account set an empty value through
// defaultText.
constexpr AccountSetOptions::Option kOptions[] = {
    {u"CheckorIsSame", u"制单与审核可以是同一人", Kind::Flag, u"1"},
    {u"NegCloseOff", u"期末允许负库存结账", Kind::Flag, u"0"},
    {u"ZeroOnhand", u"允许零库存或负库存出库", Kind::Flag, u"1"},
    {u"PrintAfterCheck", u"核准之后才可以打印单据", Kind::Flag, u"1"},
    {u"SalOnlyOrder", u"销售出货只可从销售订单中选择", Kind::FlagNotZero, u"0"},
    {u"PurOnlyOrder", u"采购进货只可从采购订购单中选择", Kind::FlagNotZero, u"0"},
    {u"NotAllowSalPirce", u"销售出货不允许手工录入单价", Kind::FlagNotZero, u"0"},
    {u"NotAllowPurPirce", u"采购进货不允许手工录入单价", Kind::FlagNotZero, u"0"},
    {u"isAllowSprice", u"货品资料中允许指定参考销售价", Kind::FlagNotZero},
    {u"NotAllowDateModify", u"单据日期不允许修改", Kind::FlagNotZero},
    {u"NotAllowModiCode", u"单据编号不允许修改", Kind::FlagNotZero},
    {u"PriceTrack", u"价格跟踪方式", Kind::Choice, u"0", kPriceTrack},
    {u"PriceCoefficient", u"百分比系数", Kind::Ratio, u"10", {}, 0, 0, u"%"},
    {u"StartNum", u"显示最近的", Kind::Number, u"1000", {}, 1, 100000, u"条单据"},
    {u"Rate", u"进货单位数量=销售单位数量Ｘ关系比率", Kind::Ratio, u"1", {}, 0, 0, nullptr,
     u"进货单位与销售单位通用关系比率为："},
    {u"MaxLogCount", u"保留最近", Kind::Number, u"15", {}, 1, 100, u"天日誌"},
    {u"DetailRecordNum", u"最大单据明细记录数为：", Kind::Number, nullptr, {}, 0, 500, u"（记录数为0表示不限制）"},
    {u"QtyDecimal", u"数量小数位", Kind::Number, u"2", {}, 0, 6, nullptr, u"数量小数位数"},
    {u"PriceDecimal", u"单价小数位", Kind::Number, u"2", {}, 0, 6, nullptr, u"单价小数位数"},
    {u"AmountDecimal", u"金额小数位", Kind::Number, u"2", {}, 0, 6, nullptr, u"金额小数位数"},
    {u"RateDecimal", u"比率小数位", Kind::Number, u"2", {}, 0, 6, nullptr, u"比率小数位数"},
    {u"BackupMode", u"备份方式", Kind::Choice, u"0", kBackupMode},
    {u"isIntSalCh", u"销售出货单据合计金额取整", Kind::Flag},
    {u"isIntSalTH", u"销售退货单据合计金额取整", Kind::Flag},
    {u"isIntPurJh", u"采购货单据合计金额取整", Kind::Flag},
    {u"isIntPurTh", u"采购退货单据合计金额取整", Kind::Flag},
    {u"isIntRecOut", u"接外加工送货单据合计金额取整", Kind::Flag},
    {u"isIntRecOutt", u"接外加工退货单据合计金额取整", Kind::Flag},
    {u"isIntSenIn", u"外发加工收货单据合计金额取整", Kind::Flag},
    {u"isIntSenInt", u"外发加工退货单据合计金额取整", Kind::Flag},
};

// Whitespace is trimmed, and an empty or non-numeric value reads as 0.
int number(Tfrm_Base0003 &dm, const QString &name)
{
    return dm.ReadOption(name).trimmed().toInt();
}

} // namespace

QString AccountSetOptions::Option::wizardCaptionText() const
{
    // Falls back to the options window's caption when the wizard has no wording of its own.
    return QString::fromUtf16(wizardCaption ? wizardCaption : caption);
}

QStringList AccountSetOptions::Option::choiceTexts() const
{
    QStringList texts;
    for (const char16_t *c : choices)
        texts << QString::fromUtf16(c);
    return texts;
}

bool AccountSetOptions::Option::isChecked(const QString &value) const
{
    // Values are not trimmed here: "", "0" and "0 " leave the box unchecked, while "5" checks it.
    if (kind == Kind::FlagNotZero)
        return !value.isEmpty() && !value.startsWith(QLatin1Char('0'));
    // Every other kind is checked only by "1" after trimming, so "1 " checks the box and "2" does
    // not.
    return value.trimmed() == QLatin1String("1");
}

std::span<const AccountSetOptions::Option> AccountSetOptions::all()
{
    return kOptions;
}

const AccountSetOptions::Option *AccountSetOptions::find(QStringView name)
{
    for (const Option &o : kOptions) {
        if (name == QStringView(o.name))
            return &o;
    }
    return nullptr;
}

const AccountSetOptions::Option &AccountSetOptions::option(QStringView name)
{
    const Option *o = find(name);
    Q_ASSERT_X(o, "AccountSetOptions::option", "an option the table does not describe");
    // With asserts off, an unknown name gives the first option of the table.
    return o ? *o : kOptions[0];
}

void AccountSetOptions::readInto(Tfrm_Base0003 &dm, TLogInfo &info)
{
    // StartNum is kept as the stored text, untrimmed.
    info.StartNum = dm.ReadOption(QStringLiteral("StartNum"));
    // The period's names are looked up in lower case as written here; a missing value gives 0, and
    // each value is narrowed to qint16.
    info.PosYear = qint16(number(dm, QStringLiteral("posyear")));
    info.PosMonth = qint16(number(dm, QStringLiteral("posmonth")));
    info.IsStartUse = qint16(number(dm, QStringLiteral("IsStartUse")));
    info.ShopId = qint16(number(dm, QStringLiteral("SHOPID")));
    readDecimals(dm, info);
    // Only the first character is kept, so a stored "10" reads as "1".
    info.PrintAfterCheck = dm.ReadOption(QStringLiteral("PrintAfterCheck")).left(1);
}

void AccountSetOptions::readDecimals(Tfrm_Base0003 &dm, TLogInfo &info)
{
    // Each decimal count reads 0 when its option is unset.
    info.QtyDecimal = number(dm, QStringLiteral("QtyDecimal"));
    info.PriceDecimal = number(dm, QStringLiteral("PriceDecimal"));
    info.AmountDecimal = number(dm, QStringLiteral("AmountDecimal"));
    info.RateDecimal = number(dm, QStringLiteral("RateDecimal"));
}
