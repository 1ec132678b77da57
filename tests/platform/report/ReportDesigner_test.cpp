/*
 * Drives the report designer dialog through its widget: it adds items by kind, moves them in the
 * graphics scene, edits the selection, saves through a handler set on the dialog and reads the
 * saved bytes back with TemplateFormat. It also checks that an invalid expression blocks saving
 * and that closing with unsaved changes asks first, with the answers queued on the dialogs
 * fixture. The last test checks that the function list shows variables and registered functions.
 */
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QLabel>

#include "platform/report/DesignerWidget.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportFunctions.h"
#include "platform/report/TemplateFormat.h"
#include "support/DialogsFixture.h"

using report::DesignerWidget;
using report::Item;
using report::Template;

class ReportDesignerTest : public testsupport::DialogsFixture
{
};

TEST_F(ReportDesignerTest, PlacesMovesSizesBindsAndSavesADeliveryNote)
{
    Template t;
    t.title = report::Band{15, {}};
    t.detail = report::Band{6, {}};
    // The second list supplies field names and the third variable names; a new field item takes
    // the first field name, as the check below shows.
    report::ReportDesigner designer(t, {QStringLiteral("货品名称"), QStringLiteral("数量")}, {QStringLiteral("公司名称")});
    QByteArray saved;
    // The handler records the bytes and reports success, so save() can treat the write as done and
    // clear the modified flag.
    designer.setSaveHandler([&saved](const QByteArray &bytes) {
        saved = bytes;
        return true;
    });

    designer.addItemOfKind(Item::Kind::Field);
    ASSERT_TRUE(designer.designer()->hasSelection());
    Item it = designer.designer()->selectedItem();
    EXPECT_EQ(it.field, QStringLiteral("货品名称"));
    // Move with the mouse's own path: the item's position snaps to half millimetres.
    QGraphicsItem *view = designer.designer()->scene()->selectedItems().first();
    // The scene counts four units per millimetre here, so 160.8 units is 40.2 mm, which lands on
    // 40.0 at the nearest half millimetre.
    view->setPos(40 * 4 + 0.8, 0);
    it = designer.designer()->selectedItem();
    EXPECT_DOUBLE_EQ(it.x, 40.0);
    it.width = 50;
    it.font = report::FontSpec{QString(), 12, true};
    it.format = QStringLiteral("0.00");
    // Writing the item back applies width, font and format, so the width of 50 is what bounds the
    // next move.
    designer.designer()->updateSelectedItem(it);
    // Past the band's right edge an item is held inside it.
    view->setPos(10000, 0);
    // The detail band is 190 mm wide for this template, so an item 50 wide stops at x = 140, the
    // value the saved file keeps below.
    EXPECT_DOUBLE_EQ(designer.designer()->selectedItem().x, 190.0 - 50.0);

    // The item is built by a lambda called in place and added to the title band by key rather than
    // through the selection.
    designer.designer()->addItem({DesignerWidget::BandKey::Title}, [] {
        Item title;
        title.kind = Item::Kind::Expression;
        title.expression = QStringLiteral("公司名称 + '送货单'");
        title.width = 100;
        title.height = 8;
        return title;
    }());
    designer.designer()->addGroup(QStringLiteral("[单据ID]"));
    EXPECT_TRUE(designer.isModified());
    // save() serialises the template and passes it to the handler; on success isModified() turns
    // false.
    ASSERT_TRUE(designer.save());
    EXPECT_FALSE(designer.isModified());

    // Reading the bytes back proves each edit reached the file, not only the scene.
    const auto back = report::TemplateFormat::read(saved);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->detail->items.size(), 1);
    EXPECT_EQ(back->detail->items[0].field, QStringLiteral("货品名称"));
    EXPECT_DOUBLE_EQ(back->detail->items[0].x, 140.0);
    EXPECT_EQ(back->detail->items[0].font->size, 12);
    EXPECT_TRUE(back->detail->items[0].font->bold);
    EXPECT_EQ(back->title->items[0].expression, QStringLiteral("公司名称 + '送货单'"));
    ASSERT_EQ(back->groups.size(), 1);
    EXPECT_EQ(back->groups[0].expression, QStringLiteral("[单据ID]"));
}

TEST_F(ReportDesignerTest, RefusesToSaveAnInvalidTemplateAndAsksBeforeClosingUnsaved)
{
    Template t;
    t.detail = report::Band{6, {}};
    report::ReportDesigner designer(t, {}, {});
    int saves = 0;
    designer.setSaveHandler([&saves](const QByteArray &) {
        ++saves;
        return true;
    });
    // An expression item holding the unfinished text Sum( makes the template invalid.
    designer.addItemOfKind(Item::Kind::Expression);
    Item it = designer.designer()->selectedItem();
    it.expression = QStringLiteral("Sum(");
    designer.designer()->updateSelectedItem(it);
    // The queued Ok answers the error box save() shows; its text must name the expression problem,
    // and the handler must not run.
    dialogs.expectMessage(ui::DialogService::Ok);
    EXPECT_FALSE(designer.save());
    EXPECT_TRUE(dialogs.messageTexts().last().contains(QStringLiteral("表达式")));
    EXPECT_EQ(saves, 0);

    // Cancel on the unsaved-changes question keeps the dialog open, so its result stays 0; No
    // closes it without calling the save handler.
    dialogs.expectMessage(ui::DialogService::Cancel, QStringLiteral("样式已修改，是否保存？"));
    designer.reject();
    EXPECT_EQ(designer.result(), 0);
    dialogs.expectMessage(ui::DialogService::No, QStringLiteral("样式已修改，是否保存？"));
    designer.reject();
    EXPECT_EQ(saves, 0);
}

TEST_F(ReportDesignerTest, ListsTheVariablesAndTheAddedFunctionsWithTheirParameters)
{
    report::ReportFunction f;
    f.name = QStringLiteral("Half");
    f.description = QStringLiteral("取一半");
    f.parameters = QStringLiteral("实数");
    f.minArgs = f.maxArgs = 1;
    f.call = [](const QList<db::Value> &) { return db::Value(); };
    // Functions go into a shared table; the designer builds its list when constructed, so removing
    // Half right after still leaves it listed while keeping it out of other tests.
    ASSERT_TRUE(report::ReportFunctions::add(f));
    Template t;
    t.detail = report::Band{6, {}};
    report::ReportDesigner designer(t, {}, {QStringLiteral("公司名称")});
    report::ReportFunctions::remove(f.name);
    // The list is a QLabel found by object name; it names the variables and shows each function as
    // name(parameters), a full-width colon and its description.
    auto *list = designer.findChild<QLabel *>(QStringLiteral("functionList"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->text().contains(QStringLiteral("公司名称")));
    EXPECT_TRUE(list->text().contains(QStringLiteral("Half(实数)：取一半"))) << list->text().toStdString();
}
