#include <QAction>

#include <optional>

#include "AdminFixture.h"
#include "app/core/admin/ModuleRights.h"

namespace {

constexpr int OperatorsModule = 6001;
constexpr int OperatorsModId = 243;
constexpr int Clerk = 5;
constexpr int ClerksGroup = 7;

QString flagList(const QStringList &columns)
{
    return columns.join(QLatin1Char(','));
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
        execAccountSet(QStringLiteral("insert into BAS_OPERGROUP (GROUPID, OPERID) values (?, ?)"), {ClerksGroup, Clerk});
    }

    // A BAS_RIGHT row of the holder on the operators' module with the flags
    // given set to 1 and every other flag to `others` (NULL when null).
    void addRow(int rightId, int holder, const QStringList &granted, std::optional<int> others)
    {
        QStringList columns, values;
        for (int f = 0; f < ModuleRights::FlagCount; ++f) {
            const QString column = ModuleRights::columnName(ModuleRights::Flag(f));
            columns << column;
            values << (granted.contains(column) ? QStringLiteral("1")
                                                : others ? QString::number(*others) : QStringLiteral("null"));
        }
        execAccountSet(QStringLiteral("insert into BAS_RIGHT (RIGHTID, OPERID, MODID, %1) values (?, ?, ?, %2)")
                           .arg(flagList(columns), flagList(values)),
                       {rightId, holder, OperatorsModId});
    }
};

// The rights check of a window: which operators may open the operators' list,
// and what they then see.
TEST_F(ModuleRightsTest, OnlyTheOperatorsOwnRowWithAFlagSetOpensTheModule)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        bool opens;
        QStringList visibleFlags;
    } cases[] = {
        {"no row", [] {}, false, {}},
        {"a row with every flag 0", [this] { addRow(1, Clerk, {}, 0); }, false, {}},
        {"a row with every flag NULL", [this] { addRow(1, Clerk, {}, std::nullopt); }, false, {}},
        {"only ACT_FIND", [this] { addRow(1, Clerk, {QStringLiteral("ACT_FIND")}, 0); }, true,
         {QStringLiteral("ACT_FIND")}},
        {"only ACT_PRINT, the rest NULL",
         [this] { addRow(1, Clerk, {QStringLiteral("ACT_PRINT")}, std::nullopt); }, true,
         {QStringLiteral("ACT_PRINT")}},
        {"the group holds every right, his own row none",
         [this] {
             addRow(2, ClerksGroup, {}, 1);
             addRow(1, Clerk, {}, 0);
         },
         false, {}},
        {"the group holds every right, he has no row", [this] { addRow(2, ClerksGroup, {}, 1); }, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        execAccountSet(QStringLiteral("delete from BAS_RIGHT where OPERID in (?, ?) and RIGHTID in (1, 2) "
                                      "and not (RIGHTID=1 and OPERID=1)"),
                       {Clerk, ClerksGroup});
        c.arrange();

        std::optional<ModuleRights> rights;
        try {
            rights = ModuleRights::check(*dataModule, Clerk, OperatorsModule);
        } catch (const RightsRefused &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("你没有权限访问该功能模块，请与系统管理员联系！"));
        }
        EXPECT_EQ(rights.has_value(), c.opens);
        EXPECT_FALSE(dataModule->trSpeedRead().isActive());
        if (!rights)
            continue;
        for (int f = 0; f < ModuleRights::FlagCount; ++f) {
            const auto flag = ModuleRights::Flag(f);
            EXPECT_EQ(rights->has(flag), c.visibleFlags.contains(ModuleRights::columnName(flag)))
                << ModuleRights::columnName(flag).toStdString();
        }
    }
}

TEST_F(ModuleRightsTest, DeniedFlagsHideAndDisableTheirActions)
{
    QObject owner;
    QList<QAction *> actions;
    for (const char16_t *caption : {u"新增", u"编辑", u"查找……", u"&删除", u"打印", u"打印预览", u"导出excel文件",
                                    u"导出网页", u"列设置", u"刷新", u"关闭"})
        actions << new QAction(QString::fromUtf16(caption), &owner);
    ModuleRights rights;
    rights.set(ModuleRights::Find, true);
    rights.set(ModuleRights::Set, true);
    rights.apply(actions);

    QStringList shown;
    for (QAction *a : actions) {
        EXPECT_EQ(a->isVisible(), a->isEnabled()) << a->text().toStdString();
        if (a->isVisible())
            shown << a->text();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("查找……"), QStringLiteral("列设置"), QStringLiteral("刷新"),
                                  QStringLiteral("关闭")}));
}

TEST_F(ModuleRightsTest, TheAdministratorHoldsEveryRightOfTheTemplate)
{
    const ModuleRights rights = ModuleRights::check(*dataModule, 1, OperatorsModule);
    ModuleRights all;
    all.setAll(true);
    EXPECT_EQ(rights, all);
    EXPECT_EQ(ModuleRights::moduleId(*dataModule, OperatorsModule), OperatorsModId);
    EXPECT_EQ(ModuleRights::moduleId(*dataModule, 999999), 0);
}
