/*
 * Checks that the look-up boxes of add/edit dialogs and of a fixed set of bill windows show
 * readable headings. LookupTitles maps a raw column heading to a Chinese title, or to nothing for
 * a hidden key or flag column. headingFaults walks one window's LookupComboBox children and turns
 * each bad column into a line of text. The second test builds each matching window through
 * WindowClassRegistry, collects every fault, and reports them all at once.
 */
#include <QAbstractItemModel>
#include <QRegularExpression>

#include <memory>

#include "BillFixture.h"
#include "app/core/kit/LookupTitles.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/ui/LookupComboBox.h"

namespace {

class LookupHeadingsTest : public billtest::BillFixture
{
};

// What every look-up box of a window shows over its list: the problems
// found, one line each.
QStringList headingFaults(const QString &window, QWidget &w)
{
    // A title that is still a bare identifier, such as "OPNAME", got no Chinese title; "名称" does
    // not match.
    static const QRegularExpression rawName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList faults;
    for (ui::LookupComboBox *box : w.findChildren<ui::LookupComboBox *>()) {
        // A box with no list model has no columns to check.
        if (!box->list())
            continue;
        const QList<int> shown = box->shownColumns();
        if (shown.isEmpty())
            faults << window + QStringLiteral(" ") + box->objectName() + QStringLiteral(": no column shown");
        for (const int c : shown) {
            const QString heading = box->list()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const QString title = box->columnTitle(c);
            if (rawName.match(title).hasMatch())
                faults << window + QStringLiteral(" ") + box->objectName() + QStringLiteral(": heading ") + title;
            // This tests the model's heading, not the title. It is upper-cased first, so
            // "TraderId" ends in "ID" and counts as a key column.
            if (heading.toUpper().endsWith(QStringLiteral("ID")))
                faults << window + QStringLiteral(" ") + box->objectName() + QStringLiteral(": key column ") + heading;
        }
    }
    return faults;
}

} // namespace

// The titles the program gives the usual columns, and the columns it hides.
TEST(LookupTitles, TitleTheUsualColumnsAndHideKeysAndFlags)
{
    // An empty title means the column is hidden.
    const struct
    {
        const char16_t *heading;
        std::optional<QString> title;
    } cases[] = {
        {u"NAME", QStringLiteral("名称")},  {u"code", QStringLiteral("代码")},     {u"OPNAME", QStringLiteral("姓名")},
        {u"BANKNAME", QStringLiteral("银行名称")}, {u"ACCOUNTNO", QStringLiteral("银行账号")},
        {u"类别名称", QStringLiteral("类别名称")}, {u"TRADERID", std::nullopt}, {u"CLOSED", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LookupTitles::title(QString::fromUtf16(c.heading)), c.title) << QString::fromUtf16(c.heading).toStdString();
}

// Every look-up of every registered add/edit dialog and bill window titles
// its columns in Chinese and shows no key column.
TEST_F(LookupHeadingsTest, EveryDialogAndBillLookupShowsTitlesAndNoKeys)
{
    // Matches "addition" or "addtition" in any case.
    static const QRegularExpression dialogName(QStringLiteral("add(t)?ition"), QRegularExpression::CaseInsensitiveOption);
    const QStringList bills{QStringLiteral("Tfrm_SaleOrder"), QStringLiteral("Tfrm_SaleCH"), QStringLiteral("Tfrm_SaleTH"),
                            QStringLiteral("Tfrm_PurOrder"),  QStringLiteral("Tfrm_PurJH"),  QStringLiteral("Tfrm_PurTH"),
                            QStringLiteral("Tfrm_payIn"),     QStringLiteral("Tfrm_payOut"), QStringLiteral("Tfrm_DepotOtherIn"),
                            QStringLiteral("Tfrm_DepotOtherOut"), QStringLiteral("Tfrm_paycheck")};
    QStringList faults;
    int checked = 0;
    for (const QString &name : WindowClassRegistry::instance().classNames()) {
        // The bill names are compared case-insensitively against the registry's class names.
        if (!dialogName.match(name).hasMatch() && !bills.contains(name, Qt::CaseInsensitive))
            continue;
        std::unique_ptr<QWidget> w(WindowClassRegistry::instance().create(name, nullptr, 0));
        if (!w)
            continue;
        // Qt must not delete the widget on close, because the unique_ptr already owns and deletes
        // it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        ++checked;
        faults << headingFaults(name, *w);
    }
    // Guards against the filter matching too few windows, which would let the test pass with
    // nothing checked.
    EXPECT_GT(checked, 20);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
