/*
 * Tests which operators the rights check lets into the operators' module and which of the window's
 * actions it leaves visible. The fixture adds a clerk and puts him in a group. Each case writes
 * BAS_RIGHT rows with chosen flag values, and CheckRights then either throws AppError or shows the
 * actions whose flags are granted. Only the operator's own row grants anything: flags equal to 1
 * count, while 0, NULL, 2 and any group row do not.
 */
#include <QAction>

#include <functional>
#include <optional>

#include "AdminFixture.h"
#include "app/core/kit/AppError.h"
#include "app/core/bases/CheckRights.h"

namespace {

// The module number passed to CheckRights and ModuleRights::read.
constexpr int OperatorsModule = 6001;
// The MODID that the same module's BAS_RIGHT rows carry.
constexpr int OperatorsModId = 243;
constexpr int Clerk = 5;
constexpr int ClerksGroup = 7;

QString flagList(const QStringList &columns)
{
    return columns.join(QLatin1Char(','));
}

QStringList allColumns()
{
    QStringList columns;
    // Every flag's column in flag order, the order the fully granted case expects actions to be
    // shown in.
    for (int f = 0; f < ModuleRights::FlagCount; ++f)
        columns << QString::fromLatin1(ModuleRights::column(ModuleRights::Flag(f)));
    return columns;
}

} // namespace

class ModuleRightsTest : public admintest::AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        addOperator(Clerk, QStringLiteral("C01"), QStringLiteral("张三"));
        execAccountSet(QStringLiteral("insert into BAS_OPGROUP (ID, GROP, GROUPNAME) values (?, 'G1', '仓管')"),
                       {ClerksGroup});
        // The clerk is a member of the group, so the group cases test whether a group's row
        // reaches its members.
        execAccountSet(QStringLiteral("insert into BAS_OPERGROUP (GROUPID, OPERID) values (?, ?)"), {ClerksGroup, Clerk});
    }

    // A BAS_RIGHT row of the holder on the operators' module with the flags
    // given set to 1 and every other flag to `others` (NULL when null).
    void addRow(int rightId, int holder, const QStringList &granted, std::optional<int> others)
    {
        QStringList columns, values;
        for (int f = 0; f < ModuleRights::FlagCount; ++f) {
            const QString column = QString::fromLatin1(ModuleRights::column(ModuleRights::Flag(f)));
            columns << column;
            // A granted column gets 1; otherwise it gets `others` as a number, or the SQL literal
            // null when `others` is empty.
            values << (granted.contains(column) ? QStringLiteral("1")
                                                : others ? QString::number(*others) : QStringLiteral("null"));
        }
        // The flag values are written into the SQL text, and only the three ids are bound.
        execAccountSet(QStringLiteral("insert into BAS_RIGHT (RIGHTID, OPERID, MODID, %1) values (?, ?, ?, %2)")
                           .arg(flagList(columns), flagList(values)),
                       {rightId, holder, OperatorsModId});
    }
};

// The rights check of a window: which operators may open the operators' list,
// and which of its actions they then see.
TEST_F(ModuleRightsTest, OnlyTheOperatorsOwnRowWithAFlagSetOpensTheModule)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        bool opens;
        QStringList grantedFlags;
    } cases[] = {
        {"no row", [] {}, false, {}},
        {"a row with every flag 0", [this] { addRow(1, Clerk, {}, 0); }, false, {}},
        {"a row with every flag NULL", [this] { addRow(1, Clerk, {}, std::nullopt); }, false, {}},
        {"a flag of 2 is not a grant", [this] { addRow(1, Clerk, {}, 2); }, false, {}},
        {"only ACT_FIND", [this] { addRow(1, Clerk, {QStringLiteral("ACT_FIND")}, 0); }, true,
         {QStringLiteral("ACT_FIND")}},
        {"only ACT_PRINT, the rest NULL",
         [this] { addRow(1, Clerk, {QStringLiteral("ACT_PRINT")}, std::nullopt); }, true,
         {QStringLiteral("ACT_PRINT")}},
        {"the group holds every right, his own row none",
         [this] {
             // In these cases RIGHTID 2 is used for the group's row and RIGHTID 1 for the
             // operator's own.
             addRow(2, ClerksGroup, {}, 1);
             addRow(1, Clerk, {}, 0);
         },
         false, {}},
        {"the group holds every right, he has no row", [this] { addRow(2, ClerksGroup, {}, 1); }, false, {}},
        {"his row holds every right, the group none",
         [this] {
             addRow(2, ClerksGroup, {}, 0);
             addRow(1, Clerk, {}, 1);
         },
         true, allColumns()},
    };
    loginAs(Clerk, QStringLiteral("C01"), QStringLiteral("张三"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the clerk's and the group's rows left by the previous case, so each case sees
        // only what its arrange writes.
        execAccountSet(QStringLiteral("delete from BAS_RIGHT where OPERID in (?, ?) and RIGHTID in (1, 2) "
                                      "and not (RIGHTID=1 and OPERID=1)"),
                       {Clerk, ClerksGroup});
        c.arrange();

        // One action per flag, captioned by its column.
        QObject owner;
        RightsTargets targets;
        QList<QAction *> actions;
        for (int f = 0; f < ModuleRights::FlagCount; ++f) {
            actions << new QAction(QString::fromLatin1(ModuleRights::column(ModuleRights::Flag(f))), &owner);
            // Each flag's slot gets exactly one action, the one captioned with that flag's column.
            targets.actions[size_t(f)] = {actions.last()};
        }
        bool opened = true;
        try {
            // A refusal surfaces as an AppError carrying the fixed message checked below.
            CheckRights(QString::number(OperatorsModule), targets);
        } catch (const AppError &e) {
            opened = false;
            EXPECT_EQ(e.text(), QStringLiteral("你没有权限访问该功能模块，请与系统管理员联系！"));
        }
        EXPECT_EQ(opened, c.opens);
        // The speed-read transaction must not stay open, whether the check passed or threw.
        EXPECT_FALSE(dataModule->trSpeedRead().isActive());
        if (!opened)
            continue;
        QStringList shown;
        for (QAction *a : std::as_const(actions)) {
            // An action is shown exactly when it is enabled, so hidden actions cannot be reached
            // either.
            EXPECT_EQ(a->isVisible(), a->isEnabled()) << a->text().toStdString();
            if (a->isVisible())
                shown << a->text();
        }
        // With every flag 1 in the clerk's row, this list equals allColumns().
        EXPECT_EQ(shown, c.grantedFlags);
    }
}

TEST_F(ModuleRightsTest, TheAdministratorHoldsEveryRightOfTheTemplate)
{
    // The administrator's template row has every flag true; a module number with no row gives an
    // empty optional.
    const std::optional<ModuleRights> rights = ModuleRights::read(QString::number(OperatorsModule));
    ASSERT_TRUE(rights.has_value());
    for (bool granted : rights->flags)
        EXPECT_TRUE(granted);
    EXPECT_FALSE(ModuleRights::read(QStringLiteral("999999")).has_value());
}
