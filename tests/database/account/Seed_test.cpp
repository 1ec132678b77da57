// The rows a new account set comes with.

#include "../TemplateDatabase.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

namespace {

// Every module code that a window looks up in the module tree.
const int kModuleCodes[] = {
    1001, 1002, 1003, 7104, 2001, 2002, 2003, 2004, 3001, 3002, 3003, 4001, 4002, 4003, 5001,
    5002, 5003, 5004, 6001, 6002, 6003, 6004, 6006, 7035, 7036, 7047, 7090, 7107, 7108, 7109,
    7111, 7112, 10001, 10002, 10003,
    2, 4, 5, 12, 14, 15, 22, 23, 25, 26, 30, 31, 35, 61, 62, 63, 76, 77, 7037, 7038, 7039, 7041,
    7042, 7043, 7045, 7046, 7048, 7049, 7050, 7051, 7077, 7078,
    7001, 7002, 7003, 7004, 7005, 7006, 7007, 7008, 7010, 7011, 7012, 7013, 7014, 7015, 7016,
    7017, 7019, 7020, 7021, 7022, 7023, 7024, 7025, 7026, 7027, 7028, 7029, 7030, 7031, 7032,
    7033, 7034, 7053, 7054, 7055, 7056, 7057, 7058, 7059, 7060, 7061, 7062, 7063, 7065, 7066,
    7067, 7068, 7069, 7070, 7071, 7072, 7073, 7074, 7075, 7076, 7079, 7080, 7081, 7082, 7083,
    7084, 7085, 7086, 7087, 7088, 7089, 7091, 7092, 7093, 7094, 7095, 7096, 7097, 7098, 7099,
    7102, 7103, 7105, 7106, 7107, 7108, 7110};

// Bill type ids; each of them is also among the module codes.
const int kBillTypes[] = {2, 4, 5, 12, 14, 15, 22, 23, 25, 26, 30, 31, 35, 61, 62, 63, 76, 77,
                          7037, 7038, 7039, 7041, 7042, 7043, 7045, 7046, 7048, 7049, 7050, 7051,
                          7077, 7078};

class SeedTest : public ::testing::Test
{
protected:
    // Runs a count query with the values bound in order and returns the result as an int.
    int count(const char *sql, std::initializer_list<db::Value> values = {})
    {
        return tr.selectValue(QString::fromLatin1(sql), values).toInt();
    }

    TemplateDatabase t;
    db::Transaction tr{t.db};
};

TEST_F(SeedTest, ModuleTreeHasOneRootAndEveryModuleOnce)
{
    // The tree has exactly one row without a parent, its root, and that root has a name.
    EXPECT_EQ(count("select count(*) from bas_modName where (PARENTID is null )"), 1);
    EXPECT_FALSE(tr.selectValue("select Name from bas_modName where (PARENTID is null )")
                     .toString().isEmpty());
    for (int code : kModuleCodes) {
        // Windows look modules up by IDMark, so a code that is missing, doubled, not in use or
        // hidden fails here.
        EXPECT_EQ(count("select count(*) from bas_modName where IDMark=? and isuse=1 and isvisible=1",
                        {code}), 1) << code;
    }
    // Every module hangs below a grouping node that the rights window lists.
    EXPECT_EQ(count("select count(*) from bas_modname m join bas_modname g on g.modid = m.parentid"
                    " where m.isuse = 1 and (g.isuse <> 1 or g.isuse is null) and g.parentid is not null"),
              count("select count(*) from bas_modname where isuse = 1"));
}

TEST_F(SeedTest, AdministratorLogsInWithAnEmptyPasswordAndHoldsEveryRight)
{
    // Keeps operators whose isuse is not 1; exactly one row must come back.
    db::Statement st(tr, QStringLiteral(
        "select opcode,opname,oppassword,opid,Seek from BAS_OPTER where isuse<>1 or isuse is null"));
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).toString().toUpper(), "ADMIN");
    // The stored password reads as an empty string.
    EXPECT_EQ(st.value(2).toString(), "");
    const int opid = st.value(3).toInt();
    EXPECT_FALSE(st.fetch());

    // The rows for rightid 1 and this operator that have every action flag set must be as many as
    // the rows in the module tree.
    EXPECT_EQ(count("select count(*) from bas_right where rightid=1 and operid=?"
                    " and act_add=1 and act_edit=1 and act_find=1 and act_save=1 and act_delete=1"
                    " and act_check=1 and act_uncheck=1 and act_print=1 and act_printset=1"
                    " and act_export=1 and act_set=1", {opid}),
              count("select count(*) from bas_modname"));
}

TEST_F(SeedTest, BillTypesNumberEveryBill)
{
    // Each bill type must be open (closed 0 or null) and have a head and a code; comparing with >
    // '' rejects both empty and null.
    for (int type : kBillTypes)
        EXPECT_EQ(count("select count(*) from bas_billtype where id=? and (closed=0 or closed is null)"
                        " and head > '' and code > ''", {type}), 1) << type;
}

TEST_F(SeedTest, SystemRowsOfTheBasicFiles)
{
    // The seeded payment modes 1, 11 and 21 all carry upflag 1.
    EXPECT_EQ(count("select count(*) from bas_paymode where paymethodid in (1, 11, 21) and upflag=1"), 3);
    EXPECT_EQ(count("select count(*) from bas_lxfs where lxfsid in (1, 11, 21, 31) and isdefault=1"), 4);
    EXPECT_EQ(count("select count(*) from bas_lxmd where lxmdid=11 and isdefault=1"), 1);
    EXPECT_EQ(count("select count(*) from bas_datalib where id=1 and kind in (10, 11)"), 2);
    // Kind 12 must hold exactly six rows; the other checks look for fixed ids within a kind.
    EXPECT_EQ(count("select count(*) from bas_datalib where kind=12"), 6);
    EXPECT_EQ(count("select count(*) from bas_datalib where kind=106 and id in (1, 2, 3)"), 3);
    EXPECT_EQ(count("select count(*) from bas_datalib where kind=102 and id in (1, 2, 3)"), 3);
}

} // namespace
