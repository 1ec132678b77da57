/*
 * Tests the account-set options window. Each option that AccountSetOptions describes gets a
 * control, found by name through optionControl. Values load from BASESYSTEMINFO with names matched
 * regardless of case, and confirm writes them back and updates the login info in appContext.
 * Confirm first requires the company name boxes; a tab whose values fail to load is disabled and
 * left unwritten. The bill format model computes an example number from head, mode and start code,
 * and BillNumberFormat is also tested alone with a fixed time.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include "AdminFixture.h"
#include "app/core/admin/BillFormatModel.h"
#include "app/core/admin/BillNumberFormat.h"
#include "app/core/admin/Tfrm_sysoption.h"
#include "app/core/datamodule/AccountSetOptions.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"

using Button = ui::DialogService::Button;

class SysOptionTest : public admintest::AdminFixture
{
protected:
    void setOption(const QString &name, const QString &value)
    {
        // NAME is upper-cased on both sides, so the stored name's case does not matter; an update
        // for a missing name changes nothing.
        execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE=? where upper(NAME)=upper(?)"), {value, name});
    }
    QString option(const QString &name)
    {
        return queryAccountSet(QStringLiteral("select DATAVALUE from BASESYSTEMINFO where upper(NAME)=upper(?)"), {name})
            .toString();
    }
    template<typename W>
    W *control(Tfrm_sysoption &w, const char *name)
    {
        // Casts to the expected widget type; a missing name or a different type gives nullptr and
        // a failure tagged with the name.
        auto *c = qobject_cast<W *>(w.optionControl(QLatin1String(name)));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Fills the required company boxes, which the template leaves empty.
    void fillCompany(Tfrm_sysoption &w)
    {
        control<QLineEdit>(w, "CompanyName")->setText(QStringLiteral("五金行"));
        control<QLineEdit>(w, "zdName")->setText(QStringLiteral("默认账套"));
    }
};

// The window shows every option the table describes, captioned as the table
// says, with the choices the table lists.
TEST_F(SysOptionTest, EveryDescribedOptionHasItsControl)
{
    Tfrm_sysoption w;
    // For each described option, checkboxes must carry the option's caption and combo boxes
    // exactly its choice texts in order; other control types only need to exist.
    for (const AccountSetOptions::Option &o : AccountSetOptions::all()) {
        QWidget *c = w.optionControl(o.nameText());
        ASSERT_NE(c, nullptr) << o.nameText().toStdString();
        if (auto *box = qobject_cast<QCheckBox *>(c))
            EXPECT_EQ(box->text(), o.captionText());
        if (auto *choice = qobject_cast<QComboBox *>(c)) {
            QStringList items;
            for (int i = 0; i < choice->count(); ++i)
                items << choice->itemText(i);
            EXPECT_EQ(items, o.choiceTexts());
        }
    }
}

TEST_F(SysOptionTest, FlagsShowAsTickedBoxesAndAreSavedAsZeroOrOne)
{
    // Each case pairs a stored value with whether the box shows ticked and what confirm writes
    // back.
    struct Case
    {
        const char *name;
        const char *stored;
        bool ticked;
        const char *saved;
    } cases[] = {
        {"SalOnlyOrder", "2", true, "1"},   {"PurOnlyOrder", "0", false, "0"},
        {"CheckorIsSame", "1", true, "1"},  {"ZeroOnhand", "2", false, "0"},
        {"PrintAfterCheck", "0", false, "0"}, {"NotAllowModiCode", "1", true, "1"},
        {"isIntSalCh", "1", true, "1"},     {"isIntSenInt", "0", false, "0"},
        {"NegCloseOff", "1", true, "1"},   {"isIntSalTH", "10", false, "0"},
    };
    // The table shows the rule per option: 2 counts as ticked for SalOnlyOrder but not for
    // ZeroOnhand, and 10 leaves isIntSalTH unticked. After confirm, every value is written as 0 or
    // 1.
    for (const Case &c : cases)
        setOption(QLatin1String(c.name), QLatin1String(c.stored));

    Tfrm_sysoption w;
    w.show();
    // The window opens on its first tab.
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    for (const Case &c : cases)
        EXPECT_EQ(control<QCheckBox>(w, c.name)->isChecked(), c.ticked) << c.name;
    fillCompany(w);
    // fillCompany must come first; otherwise the empty company boxes stop the save.
    w.confirm();

    EXPECT_FALSE(w.isVisible());
    for (const Case &c : cases)
        EXPECT_EQ(option(QLatin1String(c.name)), QLatin1String(c.saved)) << c.name;
    // A valid save must show no message.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SysOptionTest, NumbersIndexesAndDecimalsRoundTripAndTheLoginRecordFollows)
{
    setOption(QStringLiteral("PriceTrack"), QStringLiteral("2"));
    setOption(QStringLiteral("BackupMode"), QStringLiteral("1"));
    Tfrm_sysoption w;
    w.show();
    // Index options map stored numbers straight to combo indexes, so 2 selects the third entry.
    EXPECT_EQ(control<QComboBox>(w, "PriceTrack")->currentIndex(), 2);
    EXPECT_EQ(control<QComboBox>(w, "BackupMode")->currentIndex(), 1);
    // Options the test did not set show the account set's own values, for example StartNum 1000
    // and MaxLogCount 15.
    EXPECT_EQ(control<QSpinBox>(w, "StartNum")->value(), 1000);
    EXPECT_EQ(control<QSpinBox>(w, "MaxLogCount")->value(), 15);
    EXPECT_EQ(control<QSpinBox>(w, "QtyDecimal")->value(), 2);

    fillCompany(w);
    control<QComboBox>(w, "PriceTrack")->setCurrentIndex(1);
    control<QComboBox>(w, "BackupMode")->setCurrentIndex(0);
    control<QSpinBox>(w, "StartNum")->setValue(50);
    control<QSpinBox>(w, "DetailRecordNum")->setValue(30);
    control<QSpinBox>(w, "QtyDecimal")->setValue(4);
    control<QSpinBox>(w, "RateDecimal")->setValue(0);
    w.confirm();

    EXPECT_EQ(option(QStringLiteral("PriceTrack")), QStringLiteral("1"));
    EXPECT_EQ(option(QStringLiteral("BackupMode")), QStringLiteral("0"));
    EXPECT_EQ(option(QStringLiteral("StartNum")), QStringLiteral("50"));
    EXPECT_EQ(option(QStringLiteral("DetailRecordNum")), QStringLiteral("30"));
    EXPECT_EQ(option(QStringLiteral("QtyDecimal")), QStringLiteral("4"));
    // Confirm also pushes the decimals into the login info held by appContext, so QtyDecimal 4 and
    // RateDecimal 0 take effect without reloading.
    EXPECT_EQ(appContext().logInfo().QtyDecimal, 4);
    EXPECT_EQ(appContext().logInfo().RateDecimal, 0);
}

// A tab that could not be shown is disabled and "确定" leaves its options as
// the account set holds them; the other tabs are written.
TEST_F(SysOptionTest, ATabThatDidNotLoadIsNeitherEditableNorWritten)
{
    // A non-integer value for an index option makes loading its tab fail with the message expected
    // below.
    setOption(QStringLiteral("PriceTrack"), QStringLiteral("x"));
    setOption(QStringLiteral("SalOnlyOrder"), QStringLiteral("1"));
    setOption(QStringLiteral("StartNum"), QStringLiteral("300"));
    // The message is Chinese and names the option.
    dialogs.expectMessage(Button::Ok, QStringLiteral("选项PriceTrack的值“x”不是有效的整数。"));
    Tfrm_sysoption w;
    w.show();
    // The load failure disables tab 1 only; tab 2 stays editable.
    EXPECT_FALSE(w.tabs()->widget(1)->isEnabled());
    EXPECT_TRUE(w.tabs()->widget(2)->isEnabled());

    fillCompany(w);
    control<QSpinBox>(w, "QtyDecimal")->setValue(3);
    w.confirm();
    EXPECT_FALSE(w.isVisible());
    // Values on the disabled tab keep their stored text, while QtyDecimal and CompanyName from the
    // other tabs are written.
    EXPECT_EQ(option(QStringLiteral("PriceTrack")), QStringLiteral("x"));
    EXPECT_EQ(option(QStringLiteral("SalOnlyOrder")), QStringLiteral("1"));
    EXPECT_EQ(option(QStringLiteral("StartNum")), QStringLiteral("300"));
    EXPECT_EQ(option(QStringLiteral("QtyDecimal")), QStringLiteral("3"));
    EXPECT_EQ(option(QStringLiteral("CompanyName")), QStringLiteral("五金行"));
}

TEST_F(SysOptionTest, AnEmptyRequiredCompanyBoxStopsEverythingAndWritesNothing)
{
    // Every option's value before the confirm, compared afterwards to show that the refused
    // confirm wrote nothing.
    const QStringList before = optionSnapshot();
    const QString listName = queryList(QStringLiteral("select ZDNAME from TBL_ZD where CODE='001'")).toString();
    Tfrm_sysoption w;
    w.show();
    control<QLineEdit>(w, "zdName")->setText(QStringLiteral("新名称"));
    control<QCheckBox>(w, "SalOnlyOrder")->setChecked(true);
    control<QSpinBox>(w, "QtyDecimal")->setValue(5);
    dialogs.expectMessage(Button::Ok, QStringLiteral("公司名称不能为空"));
    // CompanyName is still empty while zdName is set, so confirm shows the message and keeps the
    // window open.
    w.confirm();

    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(optionSnapshot(), before);
    EXPECT_EQ(queryList(QStringLiteral("select ZDNAME from TBL_ZD where CODE='001'")).toString(), listName);
    // QtyDecimal stays 0, not the 5 typed, because the refusal comes before anything is applied.
    EXPECT_EQ(appContext().logInfo().QtyDecimal, 0);
}

TEST_F(SysOptionTest, TheCompanyTabWritesTypedTextAsItIsAndRenamesTheAccountSet)
{
    Tfrm_sysoption w;
    w.show();
    // AccSetName shows the account set code and cannot be edited.
    EXPECT_EQ(control<QLineEdit>(w, "AccSetName")->text(), QStringLiteral("001"));
    EXPECT_FALSE(control<QLineEdit>(w, "AccSetName")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(w, "serverName")->text(), QStringLiteral("Localhost"));
    // Text with a quote and a semicolon must be written exactly as typed, and BAS_OPTER must still
    // hold its one row afterwards.
    const QString company = QStringLiteral("O'Neil 五金; drop table BAS_OPTER");
    control<QLineEdit>(w, "CompanyName")->setText(company);
    control<QLineEdit>(w, "zdName")->setText(QStringLiteral("总店"));
    control<QLineEdit>(w, "tel")->setText(QStringLiteral("020-1234"));
    control<QLineEdit>(w, "Zip")->setText(QStringLiteral("510000"));
    // Saves only the company tab and reports whether it succeeded.
    ASSERT_TRUE(w.applyCompany());

    EXPECT_EQ(option(QStringLiteral("CompanyName")), company);
    EXPECT_EQ(option(QStringLiteral("AccSetName")), QStringLiteral("001"));
    EXPECT_EQ(option(QStringLiteral("Tel")), QStringLiteral("020-1234"));
    EXPECT_EQ(option(QStringLiteral("zip")), QStringLiteral("510000"));
    EXPECT_EQ(option(QStringLiteral("zdName")), QStringLiteral("总店"));
    // The zdName value also renames the TBL_ZD entry with code 001.
    EXPECT_EQ(queryList(QStringLiteral("select ZDNAME from TBL_ZD where CODE='001'")).toString(), QStringLiteral("总店"));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_OPTER")).toInt(), 1);

    // "取消" of the tab reads the stored values again.
    control<QLineEdit>(w, "CompanyName")->setText(QStringLiteral("typed"));
    // The tab's cancel button reloads the stored values, discarding the typed text.
    w.findChild<QPushButton *>(QStringLiteral("btnCompanyCancel"))->click();
    EXPECT_EQ(control<QLineEdit>(w, "CompanyName")->text(), company);
}

TEST_F(SysOptionTest, OptionNamesAreMatchedWithoutCaseAndAMissingOptionShowsAsZero)
{
    // The stored name is upper case while the update below uses lower case, so both reads must
    // ignore case.
    execAccountSet(QStringLiteral("update BASESYSTEMINFO set NAME='POSYEAR', DATAVALUE='2024' where upper(NAME)='POSYEAR'"));
    setOption(QStringLiteral("posmonth"), QStringLiteral("3"));
    // With its row deleted the box shows unticked, and ticking it and confirming does not create
    // the row.
    execAccountSet(QStringLiteral("delete from BASESYSTEMINFO where NAME='isIntPurJh'"));
    Tfrm_sysoption w;
    w.show();

    EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("edtPosYear"))->text(), QStringLiteral("2024"));
    EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("edtPosMonth"))->text(), QStringLiteral("3"));
    // Twelve rows, one per month; row 2 starts on the first of month 3, and row 1 ends on the
    // 29th, the stored year being a leap year.
    ASSERT_EQ(w.periodGrid()->rowCount(), 12);
    EXPECT_EQ(w.periodGrid()->item(2, 1)->text(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(w.periodGrid()->item(1, 2)->text(), QStringLiteral("2024-02-29"));
    EXPECT_FALSE(control<QCheckBox>(w, "isIntPurJh")->isChecked());

    fillCompany(w);
    control<QCheckBox>(w, "isIntPurJh")->setChecked(true);
    w.confirm();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BASESYSTEMINFO where upper(NAME)='ISINTPURJH'")).toInt(),
              0);
}

TEST_F(SysOptionTest, EditingABillFormatShowsItsExampleAndConfirmSavesIt)
{
    Tfrm_sysoption w;
    w.show();
    BillFormatModel *formats = w.billFormats();
    // A fixed clock makes the example number independent of the current time.
    formats->setClock([] { return QDateTime(QDate(2024, 3, 9), QTime(14, 5, 6)); });
    // Finds the row for bill type 14; a negative result means there is no such row.
    const int row = formats->rowOfType(14);
    ASSERT_GE(row, 0);
    EXPECT_EQ(formats->index(row, BillFormatModel::Name).data().toString(), QStringLiteral("销售出货单"));
    // The example column is computed and cannot be edited.
    EXPECT_FALSE(formats->flags(formats->index(row, BillFormatModel::Demo)) & Qt::ItemIsEditable);

    EXPECT_TRUE(formats->setData(formats->index(row, BillFormatModel::Mode), QStringLiteral("月年")));
    EXPECT_TRUE(formats->setData(formats->index(row, BillFormatModel::Head), QStringLiteral("SO")));
    EXPECT_TRUE(formats->setData(formats->index(row, BillFormatModel::Code), QStringLiteral("00001")));
    // With the month-then-year mode, the example is the head, then the clock's two-digit month and
    // two-digit year, then the start code.
    EXPECT_EQ(formats->index(row, BillFormatModel::Demo).data().toString(), QStringLiteral("SO032400001"));

    fillCompany(w);
    w.confirm();
    // Confirm writes head, mode, code and the computed example into BAS_BILLTYPE for that type.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select HEAD||'|'||MODE||'|'||CODE||'|'||DEMO from BAS_BILLTYPE where ID=14"))
                  .toString(),
              QStringLiteral("SO|月年|00001|SO032400001"));
}

TEST(BillNumberFormatTest, TheExampleOfEachModeIsPrefixDateAndFirstNumber)
{
    // Each fixed mode puts the prefix first, then the date parts at two digits each in the mode's
    // order, then the start number. The custom mode and an empty mode both fall back to the system
    // locale's short date-time format.
    const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 6));
    const struct
    {
        QString mode;
        QString example;
    } cases[] = {
        {QStringLiteral("年"), QStringLiteral("XC240001")},
        {QStringLiteral("年月"), QStringLiteral("XC24030001")},
        {QStringLiteral("月年"), QStringLiteral("XC03240001")},
        {QStringLiteral("年月日"), QStringLiteral("XC2403090001")},
        {QStringLiteral("月日年"), QStringLiteral("XC0309240001")},
        {QStringLiteral("自定义"), QStringLiteral("XC") + QLocale::system().toString(when, QLocale::ShortFormat)
                                      + QStringLiteral("0001")},
        {QString(), QStringLiteral("XC") + QLocale::system().toString(when, QLocale::ShortFormat)
                        + QStringLiteral("0001")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BillNumberFormat::example(QStringLiteral("XC"), c.mode, QStringLiteral("0001"), when), c.example)
            << c.mode.toStdString();

    // startNumbers lists 14 choices, each zeros ending in a 1, from two digits up to fifteen.
    const QStringList numbers = BillNumberFormat::startNumbers();
    EXPECT_EQ(numbers.first(), QStringLiteral("01"));
    EXPECT_EQ(numbers.last(), QString(14, QLatin1Char('0')) + QLatin1Char('1'));
    EXPECT_EQ(numbers.size(), 14);
}
