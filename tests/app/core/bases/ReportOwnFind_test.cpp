/*
 * Checks a report window that builds and runs its own find from a ReportDescriptor: preset
 * required dates, named parameters bound wherever they appear, a look-up whose empty choice binds
 * -1, a row filter over a calculated field, and no find log. It also checks RowExpression, the
 * exact arithmetic that calculated fields use. The fixture grants report 9901 all five flags, adds
 * two warehouses and goods 1, and adds three purchase bills of one line each. RunReportFind
 * triggers the find and waits for findEnded.
 */
#include <QAction>
#include <QComboBox>
#include <QDate>

#include <memory>

#include "app/core/bases/NullableDateEdit.h"
#include "app/core/bases/ReportFind.h"
#include "app/core/bases/ReportResult.h"
#include "app/core/bases/RowExpression.h"
#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/support/AppFixture.h"
#include "platform/grid/DataGrid.h"

using R = ReportDescriptor;
using DS = ui::DialogService;

namespace {

// Both dates required and preset; the warehouse a look-up whose empty choice
// binds -1; ":startDate" named three times.
constexpr R::Condition kOwnFindConditions[] = {
    {.label = u"统计日期：",
     .control = R::Control::Date,
     .name = u"dtBill1",
     .name2 = u"dtBill2",
     .clause = {.bind = R::Bind::Date},
     .param = u"startDate",
     .param2 = u"endDate",
     .required = u"统计日期不能为空!",
     .preset = R::DatePreset::MonthStart,
     .preset2 = R::DatePreset::Today},
    {.label = u"统计仓库：",
     .control = R::Control::Lookup,
     .name = u"cbDepot",
     .clause = {.bind = R::Bind::Key},
     .listSql = u"select STOREID, NAME from BAS_DEPOT order by STOREID",
     .param = u"storeid",
     .emptyKey = -1}};

// QTY is shown with the quantity decimals. AMT is in neither this list nor the head; it comes from
// kCalculated.
constexpr R::Field kFields[] = {{u"CODE", u"单号"}, {u"QTY", u"数量", R::Number::Quantity}};
// AMT is a money column whose footer sums it.
constexpr R::Column kOwnFindColumns[] = {{u"CODE"}, {u"QTY"}, {.field = u"AMT", .footer = grid::FooterType::Sum, .money = true}};

// The amount of each line, computed exactly.
constexpr R::Calculated kCalculated[] = {{u"AMT", u"QTY * PRICE", u"金额", R::Number::Amount}};

// The head names :startDate three times and :storeid three times. The row filter hides a row only
// when both QTY and AMT are zero, and noFindLog keeps the find out of SYSLOGMARK.
constexpr R kOwnFind{.className = u"Tfrm_repTestOwnFind",
                     .caption = u"自查测试表",
                     .reportId = u"9901",
                     .conditions = kOwnFindConditions,
                     .head = u"select m.billcode as CODE, cast(:startDate as date) as FROMDATE, "
                             u"cast(:storeid as integer) as STOREPARAM, b.quantity as QTY, b.price as PRICE "
                             u"from PUR_BUY m join PUR_BUYDETAIL b on m.billid=b.billid "
                             u"where m.billdate>=:startDate and m.billdate<=:endDate and m.billdate>=:startDate "
                             u"and (m.storeid=:storeid or :storeid=-1)",
                     .tail = u" order by m.billid",
                     .fields = kFields,
                     .columns = kOwnFindColumns,
                     .calculated = kCalculated,
                     .rowFilter = u" QTY<>0 or AMT<>0 ",
                     .noFindLog = true};

class OwnFindTest : public apptest::ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // Grants all five flags: find, print, print set, export and set.
        grantTestReport(QStringLiteral("1,1,1,1,1"));
        for (int s : {1, 2})
            execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (?, ?, ?)"),
                           {s, QStringLiteral("K%1").arg(s), QStringLiteral("%1号仓").arg(s)});
        execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME) values (1, 'G01', '扳手')"));
        // Amounts 3 × 2.5 = 7.5 in warehouse 1 and 4 × 1 = 4 in warehouse 2; the third bill's 0 ×
        // 8 = 0 falls to the row filter.
        bill(1, 1, "3", "2.5");
        bill(2, 2, "4", "1");
        bill(3, 1, "0", "8"); // all zero: hidden
    }

    // One bill of kind 1 in state 0 with a single line of goods 1; quantity and price are bound as
    // exact decimals.
    void bill(int id, int store, const char *qty, const char *price)
    {
        execAccountSet(QStringLiteral("insert into PUR_BUY (BILLID, BILLCODE, BILLDATE, BILLKIND, BILLSTATE, STOREID) "
                                      "values (?, ?, ?, 1, 0, ?)"),
                       {id, QStringLiteral("CJ%1").arg(id), QDate(2024, 3, 10), store});
        execAccountSet(QStringLiteral("insert into PUR_BUYDETAIL (BILLID, ITEMNO, GOODSID, QUANTITY, PRICE) "
                                      "values (?, 1, 1, ?, ?)"),
                       {id, db::Decimal::fromString(QString::fromLatin1(qty)),
                        db::Decimal::fromString(QString::fromLatin1(price))});
    }

    // The named condition cast to a date edit; the cast gives null when the control is of another
    // type.
    static NullableDateEdit *date(Tfrm_BaseQry &w, const char *name)
    {
        return qobject_cast<NullableDateEdit *>(w.condition(QString::fromLatin1(name)));
    }

    // The shown text of one field in every row of qryComm, in row order.
    static QStringList column(const Tfrm_BaseQry &w, const char16_t *field)
    {
        QStringList out;
        for (int r = 0; r < w.qryComm->recordCount(); ++r)
            out << w.qryComm->displayText(r, w.qryComm->fieldIndex(field));
        return out;
    }
};

} // namespace

TEST_F(OwnFindTest, RequiredDatesParametersLookupFilterAndCalculatedFields)
{
    auto w = std::unique_ptr<Tfrm_BaseQry>(Tfrm_BaseQry::create(nullptr, kOwnFind));
    const QDate today = QDate::currentDate();
    // The presets: the first of this month, and today.
    EXPECT_EQ(date(*w, "dtBill1")->value(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(date(*w, "dtBill2")->value(), today);

    // An empty date: its message, and nothing runs.
    date(*w, "dtBill2")->clear();
    // Set only if a find starts and ends; with the empty date it must stay false.
    bool ended = false;
    QObject::connect(w.get(), &Tfrm_BaseQry::findEnded, [&] { ended = true; });
    // The required message is shown, no find starts, and qryComm is never opened.
    dialogs.expectMessage(DS::Ok, QStringLiteral("统计日期不能为空!"));
    w->act_find->trigger();
    dialogs.verifyAllConsumed();
    EXPECT_FALSE(ended);
    EXPECT_FALSE(w->isFinding());
    EXPECT_FALSE(w->qryComm->isActive());

    // ":startDate" binds its date at all three places; the empty warehouse -1.
    date(*w, "dtBill1")->setValue(QDate(2024, 3, 1));
    date(*w, "dtBill2")->setValue(QDate(2024, 3, 31));
    // Builds the query without running it: the month's first day appears at all three :startDate
    // places, and the empty warehouse writes -1 at both :storeid places.
    const ReportQuery q = w->BuildQuerySQL();
    EXPECT_EQ(q.literal().count(QStringLiteral("'2024-03-01'")), 3) << q.literal().toStdString();
    EXPECT_TRUE(q.literal().contains(QStringLiteral("(m.storeid=-1 or -1=-1)"))) << q.literal().toStdString();
    EXPECT_EQ(q.values().first().type(), db::Value::Type::Date);

    // CJ3 is hidden by the filter; AMT of the first row is 7.5, shown as "7.5", and the second
    // row's shows as "4".
    ASSERT_TRUE(apptest::RunReportFind(*w, 30000));
    EXPECT_EQ(column(*w, u"CODE"), (QStringList{QStringLiteral("CJ1"), QStringLiteral("CJ2")})); // CJ3 all zero
    EXPECT_EQ(w->qryComm->value(0, w->qryComm->fieldIndex(u"FROMDATE")).toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(w->qryComm->value(0, w->qryComm->fieldIndex(u"STOREPARAM")).toInt(), -1);
    EXPECT_EQ(w->qryComm->value(0, w->qryComm->fieldIndex(u"AMT")).toDecimal(), db::Decimal::fromString(u"7.5"));
    EXPECT_EQ(column(*w, u"AMT"), (QStringList{QStringLiteral("7.5"), QStringLiteral("4")}));
    EXPECT_EQ(w->qryComm->field(w->qryComm->fieldIndex(u"AMT")).displayLabel, QStringLiteral("金额"));
    // The computed amount is a money column, summed in the footer.
    const int amt = w->DBGridEh1->findColumn(QStringLiteral("AMT"));
    ASSERT_GE(amt, 0);
    EXPECT_TRUE(w->DBGridEh1->column(amt).isCurrency);
    w->DBGridEh1->fetchAllRows();
    // After every row is fetched, the footer is 7.5 + 4 = 11.5.
    EXPECT_EQ(w->DBGridEh1->footerValue(amt), db::Decimal::fromString(u"11.5"));

    // The chosen warehouse binds its key, not its name.
    auto *depot = qobject_cast<QComboBox *>(w->condition(QStringLiteral("cbDepot")));
    // The empty choice at index 0, then the two warehouses in STOREID order.
    ASSERT_EQ(depot->count(), 3); // the empty choice and two warehouses
    // Index 2 is warehouse 2; its key 2 is bound, so only CJ2 remains and STOREPARAM reads 2.
    depot->setCurrentIndex(2);
    EXPECT_EQ(depot->currentText(), QStringLiteral("2号仓"));
    ASSERT_TRUE(apptest::RunReportFind(*w, 30000));
    EXPECT_EQ(column(*w, u"CODE"), QStringList{QStringLiteral("CJ2")});
    EXPECT_EQ(w->qryComm->value(0, w->qryComm->fieldIndex(u"STOREPARAM")).toInt(), 2);

    // No "查找" row for this record.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where WINDOWNAME=? and OPERATION='查找'"),
                              {QStringLiteral("自查测试表")})
                  .toInt(),
              0);
}

// Exact arithmetic: precedence, parentheses, empty fields as 0, division by
// zero empty; a text that is no expression, or names no field, is refused.
TEST(RowExpressionTest, ComputesExactlyAndRefusesBadTexts)
{
    // Field indexes: QTY 0, PRICE 1, 期初 2 and EMPTY 3; EMPTY's value is null.
    const QStringList names = {QStringLiteral("QTY"), QStringLiteral("PRICE"), QStringLiteral("期初"),
                               QStringLiteral("EMPTY")};
    const QList<db::Value> row = {db::Value(db::Decimal::fromString(u"3")), db::Value(db::Decimal::fromString(u"2.5")),
                                  db::Value(db::Decimal::fromString(u"0.1")), db::Value()};
    auto eval = [&](const QString &text) -> QString {
        RowExpression e = RowExpression::parse(text);
        // Names resolve through indexOf, which gives -1 for a name not in the list.
        e.bind([&](const QString &n) { return int(names.indexOf(n)); });
        // A null result prints as "null", which is how division by zero shows.
        const auto v = e.evaluate([&](int i) { return row[i]; });
        return v ? v->toString() : QStringLiteral("null");
    };
    // Three times 0.1 gives exactly 0.3; -QTY - -1 is -3 + 1 = -2; a quoted name resolves as
    // PRICE, 2.5 / 4 = 0.625.
    const std::pair<const char *, const char *> cases[] = {
        {"QTY * PRICE", "7.5"},       {"QTY + PRICE * 2", "8"},      {"(QTY + PRICE) * 2", "11"},
        {"期初 + 期初 + 期初", "0.3"}, {"EMPTY + 1", "1"},            {"QTY / 0", "null"},
        {"-QTY - -1", "-2"},          {"\"PRICE\" / 4", "0.625"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(eval(QString::fromUtf8(text)), QString::fromLatin1(expected)) << text;
    // A dangling operator, an open parenthesis, two names with no operator and an unknown name
    // must each throw invalid_argument somewhere in parse, bind or evaluate.
    for (const char *bad : {"QTY *", "(QTY", "QTY PRICE", "NOSUCH + 1"})
        EXPECT_THROW(eval(QString::fromUtf8(bad)), std::invalid_argument) << bad;
}
