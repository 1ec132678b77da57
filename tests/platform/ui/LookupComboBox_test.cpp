/*
 * Exercises a lookup combo box that shows the name belonging to a key held in a model, and lets
 * the user narrow the model's rows in a popup table, either through a search line or by typing
 * letters matched against a seek column. setList names the key and name columns and comes before
 * every other use. Choosing a row emits keyChosen with that row's key, shows its name and closes
 * the popup; the add, edit and clear buttons only emit requests for the owner to act on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <tuple>

#include "platform/ui/LookupComboBox.h"

namespace {

// Key and name of three goods types.
void fillGoodsTypes(QStandardItemModel &list)
{
    // Column 0 holds the key and column 1 the name, matching setList(&list, 0, 1) in the tests;
    // the names are picked so that each search below leaves exactly one row.
    for (const auto &[key, name] : {std::pair{"1", "五金"}, {"2", "电器"}, {"3", "五金配件"}})
        list.appendRow({new QStandardItem(QString::fromLatin1(key)), new QStandardItem(QString::fromUtf8(name))});
}

} // namespace

TEST(LookupComboBox, ShowsTheKeysTextAndChoosesFromTheNarrowedList)
{
    QStandardItemModel list(0, 2);
    fillGoodsTypes(list);
    ui::LookupComboBox box;
    box.setList(&list, 0, 1);
    box.setKey(QStringLiteral("2"));
    EXPECT_EQ(box.currentText(), QStringLiteral("电器"));
    // A key that no row holds empties the text instead of keeping the name shown before.
    box.setKey(QStringLiteral("9"));
    EXPECT_TRUE(box.currentText().isEmpty());

    QVariantList chosen;
    QObject::connect(&box, &ui::LookupComboBox::keyChosen, [&](const QVariant &k) { chosen << k; });
    box.showPopup();
    ASSERT_TRUE(box.isPopupVisible());
    // The find button brings up the search line inside the popup.
    box.findButton()->click();
    auto *search = box.findChild<QLineEdit *>();
    ASSERT_TRUE(search && search->isVisible());
    // "配件" appears only inside "五金配件", not at its start, so the search matches anywhere in the
    // name and leaves one row.
    search->setText(QStringLiteral("配件"));
    auto *view = box.findChild<QTableView *>();
    ASSERT_EQ(view->model()->rowCount(), 1);
    // The click falls on the name column of the filtered row; the key emitted is still taken from
    // column 0 of that row, "3".
    Q_EMIT view->clicked(view->model()->index(0, 1));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).toString(), QStringLiteral("3"));
    EXPECT_EQ(box.currentText(), QStringLiteral("五金配件"));
    EXPECT_FALSE(box.isPopupVisible());

    // The buttons hand adding, editing and emptying to the owner.
    QStringList requests;
    QObject::connect(&box, &ui::LookupComboBox::addRequested, [&] { requests << QStringLiteral("add"); });
    QObject::connect(&box, &ui::LookupComboBox::editRequested, [&] { requests << QStringLiteral("edit"); });
    QObject::connect(&box, &ui::LookupComboBox::clearRequested, [&] { requests << QStringLiteral("clear"); });
    box.showPopup();
    box.addButton()->click();
    // Adding closes the popup; edit and clear are clicked with it closed and still emit their
    // requests.
    EXPECT_FALSE(box.isPopupVisible());
    box.editButton()->click();
    box.clearButton()->click();
    EXPECT_EQ(requests, QStringList({"add", "edit", "clear"}));
}

// Search, then Enter: the first row the search leaves is taken.
TEST(LookupComboBox, EnterInTheSearchLineTakesTheFirstRowLeft)
{
    QStandardItemModel list(0, 2);
    fillGoodsTypes(list);
    ui::LookupComboBox box;
    box.setList(&list, 0, 1);
    QVariantList chosen;
    QObject::connect(&box, &ui::LookupComboBox::keyChosen, [&](const QVariant &k) { chosen << k; });
    box.showPopup();
    box.findButton()->click();
    auto *search = box.findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr);
    // "电" occurs only in "电器", so the first and only row left has key 2.
    search->setText(QStringLiteral("电"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(search, &enter);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(box.currentText(), QStringLiteral("电器"));
    EXPECT_FALSE(box.isPopupVisible());
}

// A box that seeks by code: typed letters find the row whose code begins
// with them, letter after letter, and Enter takes it.
TEST(LookupComboBox, TypingSeeksByTheSeekColumn)
{
    QStandardItemModel list(0, 3);
    for (const auto &[key, name, code] : {std::tuple{"1", "华东", "HD"}, {"2", "华北", "HB"}, {"3", "东北", "DB"}})
        list.appendRow({new QStandardItem(QString::fromLatin1(key)), new QStandardItem(QString::fromUtf8(name)),
                        new QStandardItem(QString::fromLatin1(code))});
    ui::LookupComboBox box;
    box.setList(&list, 0, 1);
    // Column 2 holds the codes, so typed letters are matched against them rather than against the
    // names.
    box.setSeekColumn(2);
    QVariantList chosen;
    QObject::connect(&box, &ui::LookupComboBox::keyChosen, [&](const QVariant &k) { chosen << k; });
    // After "h" both HD and HB begin with the letters; "hb" leaves only HB, with lower-case
    // letters matching the upper-case codes.
    for (const char *letter : {"h", "b"}) {
        // The key code is Key_unknown, so the box has to go by the event's text.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(letter));
        QApplication::sendEvent(&box, &typed);
    }
    // Typing alone opens the popup.
    EXPECT_TRUE(box.isPopupVisible());
    auto *view = box.findChild<QTableView *>();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter on the popup's table takes the row the typing reached, key 2.
    QApplication::sendEvent(view, &enter);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(box.currentText(), QStringLiteral("华北"));
}

// The drop-down shows the chosen columns in the order given, not the list's
// (料号 before 品名 where the list selects the name first).
TEST(LookupComboBox, ShowsTheChosenColumnsInTheOrderGiven)
{
    QStandardItemModel list(0, 4);
    list.setHorizontalHeaderLabels({QStringLiteral("GOODSID"), QStringLiteral("品名"), QStringLiteral("料号"),
                                    QStringLiteral("颜色")});
    list.appendRow({new QStandardItem(QStringLiteral("7")), new QStandardItem(QStringLiteral("螺丝")),
                    new QStandardItem(QStringLiteral("A-1")), new QStandardItem(QStringLiteral("黑"))});
    ui::LookupComboBox box;
    box.setList(&list, 0, 1);
    const struct
    {
        QList<int> given;
        QList<int> shown;
    } cases[] = {{{2, 1, 3}, {2, 1, 3}}, {{3, 2}, {3, 2}}, {{}, {1, 2, 3}}, {{1, 2}, {1, 2}}};
    for (const auto &c : cases) {
        box.setListColumns(c.given);
        EXPECT_EQ(box.shownColumns(), c.shown);
    }
    // Read again, the list keeps the order.
    box.setListColumns({2, 1, 3});
    // Clearing and relabelling the model resets it; the shown columns stay in the order last given
    // instead of being worked out again from the model.
    list.clear();
    list.setHorizontalHeaderLabels({QStringLiteral("GOODSID"), QStringLiteral("品名"), QStringLiteral("料号"),
                                    QStringLiteral("颜色")});
    EXPECT_EQ(box.shownColumns(), (QList<int>{2, 1, 3}));
}
