/*
 * Makes, fills and reads the editing widget of an account-set option by its kind. All three
 * functions must see the same kind for a given control, because show and value static_cast the
 * widget to the class that make chose for that kind. Choices are stored as an index, flags as "1"
 * or "0", numbers as decimal text, and text and ratios as typed.
 */
#include "app/core/admin/OptionControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "app/core/bases/EditRoutines.h"

using Kind = AccountSetOptions::Kind;

QWidget *OptionControls::make(const Option &option, QWidget *parent)
{
    switch (option.kind) {
    case Kind::Flag:
    case Kind::FlagNotZero:
        return new QCheckBox(option.captionText(), parent);
    case Kind::Number: {
        auto *box = new QSpinBox(parent);
        box->setRange(option.minimum, option.maximum);
        return box;
    }
    case Kind::Choice: {
        auto *box = new QComboBox(parent);
        box->addItems(option.choiceTexts());
        return box;
    }
    case Kind::Text:
    case Kind::Ratio:
        // Text and Ratio share the line edit after the switch.
        break;
    }
    return new QLineEdit(parent);
}

bool OptionControls::show(const Option &option, QWidget *control, const QString &value)
{
    switch (option.kind) {
    case Kind::Flag:
    case Kind::FlagNotZero:
        static_cast<QCheckBox *>(control)->setChecked(option.isChecked(value));
        return true;
    case Kind::Number:
        // toInt on text that is not a number gives 0, which the spin box then clamps into its
        // range; unlike a choice, no message is shown.
        static_cast<QSpinBox *>(control)->setValue(value.trimmed().toInt());
        return true;
    case Kind::Choice: {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (!ok) {
            AppMessageBox(QStringLiteral("选项%1的值“%2”不是有效的整数。").arg(option.nameText(), value), {}, ui::DialogService::OkOnly,
                          ui::DialogService::Icon::Error);
            return false;
        }
        static_cast<QComboBox *>(control)->setCurrentIndex(index);
        return true;
    }
    case Kind::Text:
    case Kind::Ratio:
        break;
    }
    static_cast<QLineEdit *>(control)->setText(value);
    return true;
}

QString OptionControls::value(const Option &option, const QWidget *control)
{
    switch (option.kind) {
    case Kind::Flag:
    case Kind::FlagNotZero:
        return static_cast<const QCheckBox *>(control)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Number:
        return QString::number(static_cast<const QSpinBox *>(control)->value());
    case Kind::Choice:
        // The choice is stored as its index, not its text, so reordering choiceTexts changes what
        // stored values mean.
        return QString::number(static_cast<const QComboBox *>(control)->currentIndex());
    case Kind::Text:
    case Kind::Ratio:
        break;
    }
    return static_cast<const QLineEdit *>(control)->text();
}
