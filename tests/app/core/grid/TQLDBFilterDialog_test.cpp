/*
 * Tests the filter dialog. ShowFilterDialog opens a modal TQLDBFilterForm for a data set and its
 * grid, and onModal, registered before that call, fills and closes the form. The accepted
 * conditions become the data set's filter text, which is checked both as text and by fetching the
 * rows left. The cases cover lookup columns filtered on their key, "包含" and "始于" that treat % and
 * _ as plain characters, and date and flag editors building text through
 * FilterCondition::filterText.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include "app/core/grid/TQLDBFilterDialog.h"
#include "app/core/grid/TQLDBFilterForm.h"
#include "app/support/AppFixture.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/grid/DataGrid.h"
#include "support/ModalDriver.h"

using apptest::AppFixture;
using testsupport::onModal;

namespace {

// findText returns -1 for text not in the box, and setting index -1 leaves no item chosen.
void choose(QComboBox *box, const QString &text) { box->setCurrentIndex(box->findText(text)); }

class FilterDialogTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
        // Three warehouses, 901 to 903, that the lookup and the filters below pick from.
        for (const auto &[id, code, name] : {std::tuple{901, "W1", "一号仓"}, {902, "W2", "二号仓"}, {903, "W3", "三号仓"}})
            execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (?, ?, ?)"),
                           {id, QString::fromUtf8(code), QString::fromUtf8(name)});
    }
};

} // namespace

TEST_F(FilterDialogTest, LookupConditionsFilterTheKeyWithTheirOwnComparisonAndKey)
{
    db::DataSet names(dataModule->dbDemo());
    names.setSelectSql(QStringLiteral("select STOREID, NAME from BAS_DEPOT"));
    db::DataSet list(dataModule->dbDemo());
    list.setSelectSql(QStringLiteral("select STOREID, CODE from BAS_DEPOT where STOREID >= 901"));
    // DEPOTNAME shows the NAME of the names row whose STOREID matches the list's STOREID.
    list.addLookupField(QStringLiteral("DEPOTNAME"), QStringLiteral("STOREID"), &names, QStringLiteral("STOREID"),
                        QStringLiteral("NAME"));
    list.open();
    db::DataSetModel model(&list);
    grid::DataGrid grid;
    grid::GridColumn code, depot, hidden;
    code.fieldName = QStringLiteral("CODE");
    code.title = QStringLiteral("代号");
    depot.fieldName = QStringLiteral("DEPOTNAME");
    depot.title = QStringLiteral("仓库");
    hidden.fieldName = QStringLiteral("STOREID");
    hidden.visible = false;
    grid.setColumns({code, depot, hidden});
    grid.setSourceModel(&model);

    onModal<TQLDBFilterForm>([](TQLDBFilterForm *f) {
        // Only the visible columns are offered; the lookup column offers what
        // its key's type (an integer) allows.
        EXPECT_EQ(f->fieldBox()->count(), 2);
        // Field 1 is the lookup column, since the hidden STOREID is not offered.
        f->selectField(1);
        EXPECT_EQ(f->comparisonBox()->count(), 6);
        // "大于 一号仓" becomes STOREID > 901 and "不等于 二号仓" becomes STOREID <> 902. The names are
        // turned into their keys, and the two conditions are joined with AND.
        choose(f->comparisonBox(), QStringLiteral("大于"));
        choose(f->lookupValue(), QStringLiteral("一号仓"));
        f->addCondition();
        choose(f->comparisonBox(), QStringLiteral("不等于"));
        choose(f->lookupValue(), QStringLiteral("二号仓"));
        f->addCondition();
        f->accept();
    });
    ShowFilterDialog(&list, &grid);
    EXPECT_EQ(list.filter(), QStringLiteral("STOREID > 901 AND STOREID <> 902"));
    // Rows are fetched before counting. Of 901 to 903, only 903 passes both conditions, so only W3
    // is left.
    list.fetchAll();
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.value(0, list.fieldIndex(u"CODE")).toString(), QStringLiteral("W3"));

    // "取消" leaves the filter as it was.
    onModal<TQLDBFilterForm>([](TQLDBFilterForm *f) { f->reject(); });
    ShowFilterDialog(&list, &grid);
    EXPECT_EQ(list.filter(), QStringLiteral("STOREID > 901 AND STOREID <> 902"));
}

TEST_F(FilterDialogTest, ContainsAndBeginsWithMatchPercentAndUnderscoreAsTyped)
{
    // If % or _ were wildcards, both rows of each pair would match: "5%" would also match "50仓",
    // and "A_" would also match "AB1". Only the first row of each pair must come back.
    for (const auto &[id, code, name] : {std::tuple{904, "W4", "5%仓"}, {905, "W5", "50仓"}, {906, "A_1", "甲"}, {907, "AB1", "乙"}})
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (?, ?, ?)"),
                       {id, QString::fromUtf8(code), QString::fromUtf8(name)});
    db::DataSet list(dataModule->dbDemo());
    list.setSelectSql(QStringLiteral("select CODE, NAME from BAS_DEPOT where STOREID >= 904 order by STOREID"));
    list.open();
    db::DataSetModel model(&list);
    grid::DataGrid grid;
    // No columns are set, so the fields offered come from the model: field 0 is CODE and field 1
    // is NAME.
    grid.setSourceModel(&model);
    // Scripts the form to make one condition on the field and accept it. It then runs the dialog,
    // fetches all rows and returns the CODE of each one.
    const auto codesFor = [&](int field, const QString &comparison, const QString &value) {
        onModal<TQLDBFilterForm>([&](TQLDBFilterForm *f) {
            f->selectField(field);
            choose(f->comparisonBox(), comparison);
            f->textValue()->setText(value);
            f->addCondition();
            f->accept();
        });
        ShowFilterDialog(&list, &grid);
        list.fetchAll();
        QStringList codes;
        for (int r = 0; r < list.rowCount(); ++r)
            codes << list.value(r, 0).toString();
        return codes;
    };
    EXPECT_EQ(codesFor(1, QStringLiteral("包含"), QStringLiteral("5%")), QStringList{QStringLiteral("W4")});
    EXPECT_EQ(codesFor(0, QStringLiteral("始于"), QStringLiteral("A_")), QStringList{QStringLiteral("A_1")});
}

TEST(FilterFormTest, DatesAndFlagsTakeTheirEditorsValues)
{
    TQLDBFilterForm::FieldChoice date{QStringLiteral("BILLDATE"), QStringLiteral("日期"), db::FieldType::Date};
    TQLDBFilterForm::FieldChoice flag{QStringLiteral("CLOSED"), QStringLiteral("结清"), db::FieldType::Boolean};
    // The form is built directly from field choices, with no data set. The date field is the one
    // selected first, so the date editor supplies its value.
    TQLDBFilterForm form({date, flag});
    form.dateValue()->setDate(QDate(2024, 1, 31));
    choose(form.comparisonBox(), QStringLiteral("小于"));
    form.addCondition();
    form.selectField(1);
    // A boolean field offers only two comparisons.
    EXPECT_EQ(form.comparisonBox()->count(), 2);
    // Ticking OR joins the next condition with OR instead of AND.
    form.orButton()->setChecked(true);
    choose(form.flagValue(), QStringLiteral("否"));
    form.addCondition();
    // The date is written quoted in ISO form and "否" as 0.
    EXPECT_EQ(FilterCondition::filterText(form.conditions()), QStringLiteral("BILLDATE < '2024-01-31' OR CLOSED = 0"));
}
