#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>

#include "BillFixture.h"
#include "platform/ui/LookupComboBox.h"

namespace {

// The bill fixture with a trader and a payment mode of long names, both
// sides of trade.
class HeaderLayoutTest : public billtest::BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR, CLOSED) "
                                      "values (9, 'C09', '深圳市宏达五金制品有限公司', 1, 1, 0)"));
        execAccountSet(QStringLiteral("insert into BAS_PAYMODE (PAYMETHODID, CODE, NAME, INUSED, CLOSED, UPFLAG) "
                                      "values (9, '09', '银行承兑汇票结算', 0, 0, 0)"));
    }
};

// What of the edit page's header and footer is narrower than its text:
// each shown look-up box than the longest name of its list, each shown
// label than its caption.
QStringList cramped(const char *window, const Tfrm_MasterDetail2 &w)
{
    QStringList faults;
    for (const QWidget *panel : {w.Panel2, w.Panel4}) {
        for (const ui::LookupComboBox *box : panel->findChildren<ui::LookupComboBox *>()) {
            if (!box->isVisible() || !box->list())
                continue;
            int longest = 0;
            for (int r = 0; r < box->list()->rowCount(); ++r)
                longest = std::max(longest, box->fontMetrics().horizontalAdvance(
                                                box->list()->index(r, 1).data().toString()));
            if (box->width() < longest)
                faults << QStringLiteral("%1 %2: %3 < %4").arg(QString::fromLatin1(window), box->objectName())
                              .arg(box->width())
                              .arg(longest);
        }
        for (const QLabel *label : panel->findChildren<QLabel *>()) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            if (label->isVisible() && !label->text().isEmpty() && label->width() < needed)
                faults << QStringLiteral("%1 %2: %3 < %4").arg(QString::fromLatin1(window), label->text())
                              .arg(label->width())
                              .arg(needed);
        }
    }
    return faults;
}

} // namespace

// Every registered bill laid out at 1280 × 800 shows every header and
// footer look-up as wide as its longest name and every label whole.
TEST_F(HeaderLayoutTest, EveryHeaderBoxHoldsItsLongestNameAt1280By800)
{
    QStringList faults;
    for (const bill::Descriptor *d : bill::descriptors()) {
        const QByteArray name = d->type().windowClassText().toLatin1();
        const char *window = name.constData();
        auto w = open(window);
        if (!w) {
            faults << QString::fromLatin1(window) + QStringLiteral(" does not open");
            continue;
        }
        w->resize(1280, 800);
        w->show();
        w->act_add->trigger();
        QApplication::processEvents();
        faults << cramped(window, *w);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The settlement's kind box offers the kinds by name.
TEST_F(HeaderLayoutTest, TheSettlementsKindBoxListsTheKindNames)
{
    auto w = open("Tfrm_paycheck");
    ui::LookupComboBox *kind = w->lookupBox(u"BILLKIND");
    ASSERT_TRUE(kind && kind->list());
    QStringList shown;
    for (const int c : kind->shownColumns())
        for (int r = 0; r < kind->list()->rowCount(); ++r)
            shown << kind->list()->index(r, c).data().toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("预收冲应收"), QStringLiteral("预付冲应付"), QStringLiteral("应付转应付"),
                                  QStringLiteral("应收转应收"), QStringLiteral("应收冲应付"), QStringLiteral("应付冲应收")}));
}
