/*
 * Tests of the static option table AccountSetOptions: all() lists every Option, find and option
 * look one up by name, and each Option reads its stored text through helpers such as isChecked and
 * defaultText.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "app/core/datamodule/AccountSetOptions.h"

using OptionKind = AccountSetOptions::Kind;

// Every option is described once and fully: a name of its own, a caption,
// choices exactly for a choice, a default inside the range of a number.
TEST(AccountSetOptionsTest, EachOptionIsDescribedOnceAndCompletely)
{
    QSet<QString> names;
    for (const AccountSetOptions::Option &o : AccountSetOptions::all()) {
        const QString name = o.nameText();
        // Names are compared lower-cased, so two names that differ only in case count as
        // duplicates.
        EXPECT_FALSE(names.contains(name.toLower())) << name.toStdString();
        names.insert(name.toLower());
        EXPECT_FALSE(o.captionText().isEmpty()) << name.toStdString();
        EXPECT_EQ(o.kind == OptionKind::Choice, !o.choices.empty()) << name.toStdString();
        if (o.kind == OptionKind::Choice && o.defaultValue)
            EXPECT_LT(o.defaultText().toInt(), o.choiceTexts().size()) << name.toStdString();
        if (o.kind == OptionKind::Number) {
            EXPECT_LE(o.minimum, o.maximum) << name.toStdString();
            if (o.defaultValue) {
                EXPECT_GE(o.defaultText().toInt(), o.minimum) << name.toStdString();
                EXPECT_LE(o.defaultText().toInt(), o.maximum) << name.toStdString();
            }
        }
        // find must return the table's own entry for each name, as the address comparison shows.
        EXPECT_EQ(AccountSetOptions::find(name), &o);
    }
    // Each name in Decimals must be a known option.
    for (const char16_t *decimal : AccountSetOptions::Decimals)
        EXPECT_NE(AccountSetOptions::find(decimal), nullptr);
    EXPECT_EQ(AccountSetOptions::find(u"NoSuchOption"), nullptr);
}

TEST(AccountSetOptionsTest, FlagsReadTheirStoredValues)
{
    const AccountSetOptions::Option &one = AccountSetOptions::option(u"CheckorIsSame");
    const AccountSetOptions::Option &notZero = AccountSetOptions::option(u"SalOnlyOrder");
    // CheckorIsSame is checked only by 1, with surrounding spaces ignored; SalOnlyOrder also takes
    // 2. Both refuse 0, 01 and the empty string.
    const struct
    {
        const char *value;
        bool one;
        bool notZero;
    } cases[] = {{"1", true, true}, {" 1 ", true, true}, {"0", false, false}, {"", false, false},
                 {"2", false, true}, {"01", false, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(one.isChecked(QString::fromLatin1(c.value)), c.one) << c.value;
        EXPECT_EQ(notZero.isChecked(QString::fromLatin1(c.value)), c.notZero) << c.value;
    }
}
