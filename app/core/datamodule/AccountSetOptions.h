#pragma once

#include <QString>
#include <QStringList>

#include <span>

class Tfrm_Base0003;
struct TLogInfo;

// The options of an account set (rows of BASESYSTEMINFO: NAME, DATAVALUE)
// that the new-account-set wizard writes and the options window shows: each
// described once, with its caption, the kind of control, the values a
// choice offers and the value a new account set starts with. Each window
// lists the options it shows in its own order, by name.
class AccountSetOptions
{
public:
    enum class Kind {
        Text,        // a line of text
        Ratio,       // a number as typed, never rounded (up to 9 digits and 6 decimals)
        Flag,        // a check box; checked when the value is "1"
        FlagNotZero, // a check box; checked unless the value is empty or starts with "0"
        Number,      // a whole number from minimum to maximum
        Choice,      // the index of one of the choices
    };
    struct Option
    {
        const char16_t *name;
        const char16_t *caption; // a check box's text, else the text before the control
        Kind kind;
        const char16_t *defaultValue = nullptr; // a new account set's value
        std::span<const char16_t *const> choices{};
        int minimum = 0;
        int maximum = 0;
        const char16_t *unit = nullptr;          // the text after the control
        const char16_t *wizardCaption = nullptr; // where the wizard words it otherwise

        [[nodiscard]] QString nameText() const { return QString::fromUtf16(name); }
        [[nodiscard]] QString captionText() const { return QString::fromUtf16(caption); }
        [[nodiscard]] QString wizardCaptionText() const;
        [[nodiscard]] QString unitText() const { return unit ? QString::fromUtf16(unit) : QString(); }
        [[nodiscard]] QString defaultText() const { return defaultValue ? QString::fromUtf16(defaultValue) : QString(); }
        [[nodiscard]] QStringList choiceTexts() const;
        // Whether a stored value checks a flag's box.
        [[nodiscard]] bool isChecked(const QString &value) const;
    };

    [[nodiscard]] static std::span<const Option> all();
    // The option of that name (exact); nullptr when there is none.
    [[nodiscard]] static const Option *find(QStringView name);
    // The option of that name, which the program's own lists always name.
    [[nodiscard]] static const Option &option(QStringView name);

    // The numbers of decimals, in the order the options window shows them.
    static constexpr const char16_t *Decimals[] = {u"QtyDecimal", u"PriceDecimal", u"AmountDecimal", u"RateDecimal"};
    // Reads the options the login record keeps: the posting period, the
    // state, the shop, the bills listed, printing after approval and the
    // decimals. Database errors pass on.
    static void readInto(Tfrm_Base0003 &dm, TLogInfo &info);
    // Only the decimals (after the options window wrote them).
    static void readDecimals(Tfrm_Base0003 &dm, TLogInfo &info);
};
