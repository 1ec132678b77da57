/*
 * Checks bill::faults, which lists what a bill descriptor lacks, against descriptors that each
 * miss one thing the base relies on, and checks that the registered descriptors have no faults. A
 * death test shows registerDescriptor ending the program when a descriptor has faults, with the
 * bill type named in the message.
 */
#include <gtest/gtest.h>

#include "app/core/bases/BillDescriptor.h"

namespace {

// One-column line tables and a lookup with a null list, shared by the cases; being constexpr, they
// can also fill the constexpr descriptor of the death test.
constexpr bill::LineColumn kDescriptorGoods[] = {{u"F_WARECODE", u"料号"}};
constexpr bill::LineColumn kMoney[] = {{u"AMOUNT", u"金额"}};
constexpr bill::Lookup kWithoutList[] = {{u"TRADERID", u"客户:", nullptr}};
// A lines select with a BILLID parameter and a %1 placeholder, required by money lines that have
// no goods.
constexpr const char16_t *kSelect = u"select * from PAY_INDETAIL where BILLID = :BILLID and 0 = %1";

} // namespace

// Each thing the base relies on, left out of an otherwise whole
// descriptor, is named; the registered descriptors lack nothing.
TEST(BillDescriptorFaults, WhatTheBaseReliesOnAndADescriptorLeavesOutIsNamed)
{
    using When = bill::PriceFloor::When;
    struct Case
    {
        const char *situation;
        bill::Descriptor descriptor;
        const char *fault; // none: whole
    };
    // Designated initializers leave every unnamed member at its default, and that default is the
    // part each case misses.
    const Case cases[] = {
        {"goods lines", {.billType = btOtherIn, .masterColumns = u"a.*", .lineColumns = kDescriptorGoods}, nullptr},
        {"money lines with their select",
         {.billType = btPayIn, .masterColumns = u"a.*", .lineColumns = kMoney, .linesSelect = kSelect},
         nullptr},
        {"an unknown bill type", {.billType = 9999, .masterColumns = u"a.*", .lineColumns = kDescriptorGoods}, "a known billType"},
        {"no master columns", {.billType = btOtherIn, .lineColumns = kDescriptorGoods}, "masterColumns"},
        {"no lines", {.billType = btOtherIn, .masterColumns = u"a.*"}, "lineColumns"},
        {"money lines without a select",
         {.billType = btPayIn, .masterColumns = u"a.*", .lineColumns = kMoney},
         "linesSelect for lines without goods"},
        {"a lookup without its list",
         {.billType = btOtherIn, .masterColumns = u"a.*", .lookups = kWithoutList, .lineColumns = kDescriptorGoods},
         "a lookup's field, label and list"},
        {"cash without its refusal",
         {.billType = btOtherIn, .masterColumns = u"a.*", .lineColumns = kDescriptorGoods, .cash = {u"PAYAMT"}},
         "cash.refusal"},
        {"a price floor without its text",
         {.billType = btOtherIn, .masterColumns = u"a.*", .lineColumns = kDescriptorGoods, .priceFloor = {When::Save}},
         "priceFloor.text"},
        {"a stock check of money lines",
         {.billType = btPayIn,
          .masterColumns = u"a.*",
          .lineColumns = kMoney,
          .stockShortText = u"]的库存不足",
          .linesSelect = kSelect},
         "goods lines for the stock check and the price floor"},
        {"further lines without a select",
         {.billType = btOtherIn,
          .masterColumns = u"a.*",
          .lineColumns = kDescriptorGoods,
          .moreLines = {u"DETAILKIND", 1, 101, u"AMOUNT", u"不等"}},
         "linesSelect for the further lines"},
        {"further lines without their refusal",
         {.billType = btPayIn,
          .masterColumns = u"a.*",
          .lineColumns = kMoney,
          .linesSelect = kSelect,
          .moreLines = {u"DETAILKIND"}},
         "moreLines' sumField and unequalText"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.situation);
        // Faults are joined with ';' and compared with the single expected text; a whole
        // descriptor must give the empty string.
        EXPECT_EQ(bill::faults(c.descriptor).join(u';').toStdString(), c.fault ? c.fault : "");
    }
    ASSERT_FALSE(bill::descriptors().empty());
    for (const bill::Descriptor *d : bill::descriptors())
        EXPECT_TRUE(bill::faults(*d).isEmpty()) << d->billType;
}

TEST(BillDescriptorFaultsDeathTest, ADescriptorWithFaultsStopsTheProgramAtItsRegistration)
{
    // With the threadsafe style, the child process re-runs the test binary from the start instead
    // of forking in the middle of the test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static constexpr bill::Descriptor kBroken{.billType = btOtherIn, .lineColumns = kDescriptorGoods};
    // The message names the descriptor's type number, 22 for btOtherIn here, and the first missing
    // part.
    EXPECT_DEATH(bill::registerDescriptor(kBroken), "type 22 lacks masterColumns");
}
