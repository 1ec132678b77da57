#pragma once

#include <QString>
#include <QStringList>

// The operator's limits beside his rights, as BAS_OPTER keeps them, and the
// rule that protects the administrator.
//
// SEEK (view range): "0" only the bills he made, "1" all; CANEDIT (edit
// range): "0" only the records he made, "1" all.
struct OperatorLimits
{
    // The texts of the two ranges, index = stored value ("0", "1").
    [[nodiscard]] static QStringList viewRangeTexts();
    [[nodiscard]] static QStringList editRangeTexts();
    // The text of a stored value; empty for anything but "0" and "1".
    [[nodiscard]] static QString viewRangeText(const QString &stored);
    [[nodiscard]] static QString editRangeText(const QString &stored);

    // Whether the operator code is the administrator's ("ADMIN" in any case):
    // his code and name cannot change and he cannot be deleted.
    [[nodiscard]] static bool isAdministrator(const QString &opCode);

    // Whether the operator may set a price by hand (ISADMIN 1).
    [[nodiscard]] static bool mayOverridePrice(int opId);
    // Whether typed is the operator's price authorisation password (kept
    // hashed in DESCRIPT; a clear-text value of an older account set matches
    // once and is then replaced by its hash). Database errors pass on.
    [[nodiscard]] static bool checkPricePassword(int opId, const QString &typed);

};
