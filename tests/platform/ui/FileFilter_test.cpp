/*
 * Checks the conversion of Windows filter strings, alternating shown names and patterns split by
 * '|', into Qt name filters, and the lookup of a chosen filter's entry number. The cases show that
 * ';' between patterns becomes a space, each extension gains its other-case form, "*.*" becomes
 * "*", an empty pattern gives "*", a trailing name without a pattern is dropped, and a string
 * already in Qt's ";;" form passes through unchanged.
 */
#include <gtest/gtest.h>

#include "platform/ui/FileFilter.h"

using ui::FileFilter;

TEST(FileFilter, WindowsFiltersBecomeQtNameFilters)
{
    struct Case { const char *windows; QStringList qt; };
    const Case cases[] = {
        {"", {}},
        {"Corvane报表文件|*.apt|所有文件|*.*",
         {QStringLiteral("Corvane报表文件 (*.apt *.APT)"), QStringLiteral("所有文件 (*)")}},
        {"EXCEL电子表格文件(*.xls)|*.XLS", {QStringLiteral("EXCEL电子表格文件(*.xls) (*.XLS *.xls)")}},
        {"JPEG Image File (*.jpg)|*.jpg;*.jpeg", {QStringLiteral("JPEG Image File (*.jpg) (*.jpg *.JPG *.jpeg *.JPEG)")}},
        {"*.eml|*.eml|*.txt|*.txt", {QStringLiteral("*.eml (*.eml *.EML)"), QStringLiteral("*.txt (*.txt *.TXT)")}},
        // A pattern-less entry keeps its place, so entry numbers stay those of Windows.
        {"A||B|*.b", {QStringLiteral("A (*)"), QStringLiteral("B (*.b *.B)")}},
        {"Dangling|*.x|NoPattern", {QStringLiteral("Dangling (*.x *.X)")}},
        {"Qt (*.a);;All (*)", {QStringLiteral("Qt (*.a)"), QStringLiteral("All (*)")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileFilter::toQt(QString::fromUtf8(c.windows)), c.qt) << c.windows;
}

TEST(FileFilter, TheChosenEntryIsFoundByItsFilterOrItsShownName)
{
    const QStringList filters = FileFilter::toQt(QStringLiteral("文本文件 (*.txt)|*.TXT|网页文件(*.htm)|*.HTM"));
    // Entry numbers count from 1, as Windows does, so filters.at(1), the second entry, is number
    // 2; a name that matches nothing, or an empty list, gives 0.
    EXPECT_EQ(FileFilter::entryNumber(filters, filters.at(1)), 2);
    EXPECT_EQ(FileFilter::entryNumber(filters, QStringLiteral("网页文件(*.htm)")), 2);
    EXPECT_EQ(FileFilter::entryNumber(filters, QStringLiteral("文本文件 (*.txt)")), 1);
    EXPECT_EQ(FileFilter::entryNumber(filters, QStringLiteral("其他")), 0);
    EXPECT_EQ(FileFilter::entryNumber({}, QString()), 0);
}
