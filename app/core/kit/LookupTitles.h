#pragma once

#include <QString>

#include <optional>

// The titles that look-up drop-downs show over the columns of their lists:
// "代码" over CODE, "名称" over NAME and so on. Keys, flags and columns
// without a title of their own are not shown (nullopt); a heading that is
// already a title (an alias in the select) stays as it is.
namespace LookupTitles {

[[nodiscard]] std::optional<QString> title(const QString &heading);
// Makes every look-up box of the program title its columns so.
void install();

} // namespace LookupTitles
