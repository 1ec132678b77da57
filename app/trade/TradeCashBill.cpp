/*
 * Reads CompanyKind and the bill's price option when the window opens. When the price option is
 * "1", the grid's price column becomes read-only and the detail menu offers "指定单价", which hands
 * the detail lines, the price field and the prompt to PriceOverride.
 */
#include "app/trade/TradeCashBill.h"

#include <QAction>
#include <QMenu>

#include "app/core/bases/PriceOverride.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/bases/TradeApproval.h"
#include "app/trade/TradeBills.h"
#include "platform/grid/DataGrid.h"

using bill::text;

TradeCashBill::TradeCashBill(QWidget *owner, const bill::Descriptor &descriptor, const char16_t *priceOption,
                             const char16_t *pricePrompt)
    : Tfrm_MasterDetail2(owner, descriptor), m_priceOption(priceOption), m_pricePrompt(pricePrompt)
{
    // Without a price option, act_price stays null and the menu gets no entry.
    if (!priceOption)
        return;
    act_price = MakeWindowAction(this, QStringLiteral("指定单价"), {}, "act_price");
    pmDetail->addAction(act_price);
    onCommand(act_price, &QAction::triggered, [this] { act_priceExecute(); });
    // The visibility is checked each time the menu opens, so the entry shows only while saving is
    // enabled and the option is "1".
    connect(pmDetail, &QMenu::aboutToShow, this,
            [this] { act_price->setVisible(act_Save->isEnabled() && NotAllowPrice == QLatin1String("1")); });
}

void TradeCashBill::InitWindow(int billId)
{
    // Both options are read before the base's InitWindow opens the bill.
    CompanyKind = TradeApproval::option(QStringLiteral("CompanyKind"));
    NotAllowPrice = m_priceOption ? TradeApproval::option(text(m_priceOption)) : QStringLiteral("0");
    Tfrm_MasterDetail2::InitWindow(billId);
    if (NotAllowPrice != QLatin1String("1"))
        return;
    const QString price = text(descriptor().lineFields.price);
    // Columns are matched to the descriptor's price field ignoring case, and each match is made
    // read-only, leaving "指定单价" as the only way to change a price.
    for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
        grid::GridColumn c = DBGridEh1->column(i);
        if (c.fieldName.compare(price, Qt::CaseInsensitive) == 0) {
            c.readOnly = true;
            DBGridEh1->setColumn(i, c);
        }
    }
}

void TradeCashBill::act_priceExecute()
{
    // The action does nothing unless the option is "1".
    if (NotAllowPrice != QLatin1String("1"))
        return;
    PriceOverride::run(*qryDetail, text(descriptor().lineFields.price), text(m_pricePrompt));
}
