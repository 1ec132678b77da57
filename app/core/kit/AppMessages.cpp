/*
 * Helpers for message boxes and prompts that choose their own parent window, plus number formats
 * tied to the login's decimal places.
 */
#include "app/core/kit/AppMessages.h"

#include <QApplication>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"

QWidget *DialogParent()
{
    // Prefers the active modal dialog, then the active window, then the main window, so a box
    // opens over whatever the operator is using.
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return appContext().mainWidget();
}

ui::DialogService::Button AppMessageBox(const QString &text, const QString &caption,
                                        ui::DialogService::Buttons buttons, ui::DialogService::Icon icon,
                                        ui::DialogService::Button defaultButton)
{
    // An empty caption falls back to the application title.
    const QString shown = caption.isEmpty() ? appContext().appTitle() : caption;
    return ui::dialogs().messageBox(DialogParent(), shown, text, buttons, icon, defaultButton);
}

QString PromptText(const QString &caption, const QString &prompt, const QString &initialText)
{
    // When the prompt gives no value, the result is an empty string.
    return ui::dialogs().prompt(DialogParent(), caption, prompt, initialText, true).value_or(QString());
}

// For example, decimals 2 gives "0.##;;#"; a negative count is treated as 0.
QString DecimalFormat(int decimals)
{
    // A leading zero ("0.25", never ".25"); zero itself stays blank.
    return QStringLiteral("0.") + QString(qMax(decimals, 0), QLatin1Char('#')) + QStringLiteral(";;#");
}

int LoginDecimals(NumberKind kind)
{
    const TLogInfo &log = appContext().logInfo();
    switch (kind) {
    case NumberKind::Quantity: return log.QtyDecimal;
    case NumberKind::Price: return log.PriceDecimal;
    case NumberKind::Amount: return log.AmountDecimal;
    case NumberKind::None: break;
    }
    // NumberKind::None and any other value give 0.
    return 0;
}
