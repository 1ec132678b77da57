#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include "platform/ui/TableComboBox.h"

namespace {

// Three warehouses: key, name, code.
void fillDepots(ui::TableComboBox &box)
{
    box.addItem(QString()); // the empty first item: none chosen
    for (const auto &[key, name, code] :
         {std::tuple{11, "一号仓", "K1"}, {12, "二号仓", "K2"}, {13, "成品仓", "CP"}})
        box.addRow(key, {QString::fromUtf8(name), QString::fromLatin1(code)});
}

void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &typed);
    }
}

} // namespace

// The box shows the name and stands for the key, as a plain combo box does.
TEST(TableComboBox, ShowsTheNameAndStandsForTheKey)
{
    ui::TableComboBox box({QStringLiteral("仓库名称"), QStringLiteral("仓库代码")});
    fillDepots(box);
    EXPECT_EQ(box.titles(), (QStringList{QStringLiteral("仓库名称"), QStringLiteral("仓库代码")}));
    EXPECT_EQ(box.count(), 4);
    box.setCurrentIndex(box.findText(QStringLiteral("二号仓")));
    EXPECT_EQ(box.currentText(), QStringLiteral("二号仓"));
    EXPECT_EQ(box.currentData().toInt(), 12);
    EXPECT_EQ(box.findData(13), 3);
    box.setCurrentIndex(0);
    EXPECT_FALSE(box.currentData().isValid());
}

// Typed letters seek the seek column (the code), letter after letter; a text
// no row begins with moves nothing.
TEST(TableComboBox, TypingSeeksTheCodeWhileTheNameIsShown)
{
    const struct
    {
        int seekColumn;
        const char16_t *typed;
        const char16_t *shown;
    } cases[] = {
        {1, u"k2", u"二号仓"}, {1, u"cp", u"成品仓"}, {1, u"K", u"一号仓"}, {1, u"x", u""},
        {0, u"成", u"成品仓"}, {0, u"二", u"二号仓"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        ui::TableComboBox box({QStringLiteral("仓库名称"), QStringLiteral("仓库代码")});
        fillDepots(box);
        box.setSeekColumn(c.seekColumn);
        typeText(&box, QString::fromUtf16(c.typed));
        EXPECT_EQ(box.currentText(), QString::fromUtf16(c.shown));
    }
}

// The drop-down shows every column under its title, at least as wide as
// asked, and starts on the chosen row's code, where typing seeks.
TEST(TableComboBox, TheDropDownShowsTheTitledColumns)
{
    ui::TableComboBox box({QStringLiteral("仓库名称"), QStringLiteral("仓库代码")});
    fillDepots(box);
    box.setSeekColumn(1);
    box.setListWidth(400);
    box.resize(120, box.sizeHint().height());
    box.show();
    box.setCurrentIndex(2);
    box.showPopup();
    auto *view = qobject_cast<QTableView *>(box.view());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isColumnHidden(0));
    EXPECT_FALSE(view->isColumnHidden(1));
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("仓库代码"));
    EXPECT_GE(view->window()->width(), 400);
    EXPECT_EQ(view->currentIndex().row(), 2);
    EXPECT_EQ(view->currentIndex().column(), 1);
    box.hidePopup();
}
