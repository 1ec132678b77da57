#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QIntValidator>
#include <QLineEdit>
#include <QToolTip>

#include "platform/ui/LengthLimit.h"

// A paste longer than the room left is cut at the limit and the line says
// so; what fits, and what a validator refuses, is no cut.
TEST(LengthLimit, ACutPasteIsToldWithTheLimit)
{
    const struct
    {
        const char16_t *before;
        const char16_t *pasted;
        bool digitsOnly;
        const char16_t *after;
        bool told;
    } cases[] = {
        {u"", u"一二三四五六七八", false, u"一二三四五六", true},
        {u"AB", u"CDEFG", false, u"ABCDEF", true},
        {u"AB", u"CDEF", false, u"ABCDEF", false},
        {u"", u"甲乙", false, u"甲乙", false},
        {u"12", u"x", true, u"12", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.pasted).toStdString());
        QToolTip::hideText();
        QLineEdit edit;
        ui::setLengthLimit(&edit, 6);
        ui::setLengthLimit(&edit, 6); // once is watched once
        if (c.digitsOnly)
            edit.setValidator(new QIntValidator(&edit));
        edit.setText(QString::fromUtf16(c.before));
        edit.show();
        QGuiApplication::clipboard()->setText(QString::fromUtf16(c.pasted));
        edit.paste();
        EXPECT_EQ(edit.text(), QString::fromUtf16(c.after));
        EXPECT_EQ(edit.maxLength(), 6);
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == ui::lengthLimitNotice(6), c.told);
    }
    QToolTip::hideText();
    EXPECT_TRUE(ui::lengthLimitNotice(6).contains(QStringLiteral("最多6个字符")));
}
