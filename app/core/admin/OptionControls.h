#pragma once

#include <QString>

#include "app/core/datamodule/AccountSetOptions.h"

class QWidget;

// The control of an account-set option, made, filled and read by the
// option's kind: a check box captioned with the caption (flags), a combo box
// of the choices, a spin box from minimum to maximum, or a line (text and
// ratios). The options window and the new-account-set wizard both use it.
class OptionControls
{
public:
    using Option = AccountSetOptions::Option;

    [[nodiscard]] static QWidget *make(const Option &option, QWidget *parent = nullptr);
    // Shows a stored value. False, after the message, when the value of a
    // choice is no number.
    static bool show(const Option &option, QWidget *control, const QString &value);
    // The value to store.
    [[nodiscard]] static QString value(const Option &option, const QWidget *control);
};
