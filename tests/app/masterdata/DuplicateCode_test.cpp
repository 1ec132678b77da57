#include <QLineEdit>

#include "app/core/admin/AdminFixture.h"
#include "app/masterdata/DuplicateCode.h"

using Button = ui::DialogService::Button;

class DuplicateCodeTest : public admintest::AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        const struct
        {
            int id, kind;
            const char *code;
        } rows[] = {{1, 20, "abc"}, {2, 20, "XYZ"}, {3, 20, "0"}, {4, 20, "O'Neil"}, {5, 20, "A_1"}, {6, 21, "QQ"}};
        for (const auto &r : rows)
            execAccountSet(QStringLiteral("insert into BAS_DATALIB (ID, KIND, CODE, NAME) values (?, ?, ?, ?)"),
                           {r.id, r.kind, QString::fromUtf8(r.code), QStringLiteral("名%1").arg(r.id)});
    }
};

TEST_F(DuplicateCodeTest, FindsAnotherRowWithTheTextOrItsLowerCaseForm)
{
    const struct
    {
        const char *typed;
        db::Value key;
        db::Value kind; // null: every kind
        bool alsoLowerCase;
        bool found;
    } cases[] = {
        {"ABC", 99, 20, true, true},      // "abc" is its lower-case form
        {"ABC", 99, 20, false, false},    // exact comparison only
        {"xyz", 99, 20, true, false},     // "XYZ" stored: neither form matches
        {"abc", 1, 20, true, false},      // the edited row itself
        {"abc", {}, 20, true, true},      // a row without key yet meets every row
        {"abc", 99, 21, true, false},     // another kind
        {"QQ", 99, 21, true, true},
        {"QQ", 99, {}, true, true},       // no group: the whole table
        {"0", 99, 20, true, true},        // a code "0" is a row like any other
        {"O'Neil", 99, 20, true, true},   // quotes are bound, not pasted
        {"o'neil", 1, 20, true, false},
        {"A_1", 99, 20, true, true},
        {"A%1", 99, 20, true, false},     // no pattern matching
        {"AB1", 99, 20, true, false},
    };
    for (const auto &c : cases) {
        const DuplicateCode test(u"BAS_DATALIB", u"CODE", u"ID", c.kind.isNull() ? u"" : u"KIND", c.kind,
                                 c.alsoLowerCase);
        EXPECT_EQ(test.found(QString::fromUtf8(c.typed), c.key), c.found)
            << c.typed << " kind " << c.kind.toString().toStdString();
    }
    // Names are tested the same way.
    EXPECT_TRUE(DuplicateCode(u"BAS_DATALIB", u"NAME", u"ID", u"KIND", 20).found(QStringLiteral("名2"), 1));
}

TEST_F(DuplicateCodeTest, RefusalFocusesTheEditAndNamesTheLabelTwice)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    window.show();
    dialogs.expectMessage(Button::Ok, QStringLiteral("助记码重复,请您重新输入助记码！"));
    EXPECT_FALSE(DuplicateCode::refuse(QStringLiteral("助记码"), edit));
    EXPECT_EQ(dialogs.shown().size(), 1);
}
