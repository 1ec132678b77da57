/*
 * Tests the goods edit dialog opened in add, edit and view modes: the pieces-per-weight
 * computation under the trade option, the defaults and the values carried over by save-and-new,
 * and the order of the save checks, including the case rule for taken codes. It also covers
 * pictures stored byte for byte and kept until a new goods is first saved, colours added from the
 * lookup, and which editors are enabled for each right and option. Most cases set a modal callback
 * first and then call an opener helper, which runs it; cancel answers the cancel confirmation with
 * Yes.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "GoodsFixture.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/GoodsDialogOpeners.h"
#include "app/masterdata/GoodsPictures.h"
#include "app/masterdata/Tfrm_CUSTITEMAddtion.h"
#include "app/masterdata/Tfrm_WareInfoaddtion.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

namespace {

// kDialog is the dialog class name given to the opener helpers, and kCancel is the confirmation
// text that cancel expects.
const QString kDialog = QStringLiteral("Tfrm_WareInfoaddtion");
const QString kCancel = QStringLiteral("您确认要取消这次操作?");

// A small picture saved as a JPEG file; its bytes (none when it could not
// be written).
QByteArray writeJpeg(const QString &path, Qt::GlobalColor colour)
{
    // The 32 by 24 picture is saved as JPEG and read back; if the save or the reopen fails, an
    // empty array is returned, and the callers assert against that.
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    QFile file(path);
    if (!image.save(path, "JPEG") || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void typeName(Tfrm_WareInfoaddtion *d, const QString &name)
{
    // The name editor is a combo box, so the text is typed into its line edit.
    type(d->editor<QComboBox>(u"NAME")->lineEdit(), name);
}

} // namespace

class GoodsDialogTest : public goodstest::GoodsFixture
{
protected:
    // The goods list as a data set the dialog edits, on the goods of that code.
    std::unique_ptr<db::DataSet> goodsOn(const QString &code)
    {
        // The data set reads all goods in code order with cached updates and GOODSID as the update
        // key, and it is positioned on the given code; EXPECT lets the test go on if the locate
        // fails.
        auto ds = std::make_unique<db::DataSet>(dataModule->dbDemo());
        ds->setSelectSql(QStringLiteral("select * from BAS_WAREINF order by CODE"));
        ds->setCachedUpdates(true);
        dataModule->PrepareUpdateSQL(QStringLiteral("GOODSID"), QStringLiteral("BAS_WAREINF"), *ds);
        EXPECT_TRUE(ds->locate(QStringLiteral("CODE"), code));
        return ds;
    }
    void cancel(Tfrm_WareInfoaddtion *d)
    {
        dialogs.expectMessage(Button::Yes, kCancel);
        d->cancelCloseClick();
    }
};

TEST_F(GoodsDialogTest, PiecesPerKilogramAndPieceWeightComputeEachOtherOnlyUnderTheTradeOptionZero)
{
    const struct
    {
        const char *zipper;
        const char16_t *edited;
        std::initializer_list<const char *> typed; // key by key
        bool leave;
        const char16_t *other;
        const char *expected; // nullptr: stays empty
    } cases[] = {
        {"0", u"PERNUM", {"2", "25"}, false, u"WEIGHT", "40"},
        {"0", u"WEIGHT", {"8"}, true, u"PERNUM", "125"},
        {"0", u"WEIGHT", {"8"}, false, u"PERNUM", nullptr}, // computed when leaving
        {"0", u"PERNUM", {"0", "0.", "0.5"}, false, u"WEIGHT", "2000"},
        {"0", u"PERNUM", {"3"}, false, u"WEIGHT", "333.333333"},
        {"0", u"PERNUM", {"-", ".", "00", "0", ""}, false, u"WEIGHT", nullptr},
        {"0", u"WEIGHT", {"0."}, true, u"PERNUM", nullptr},
        {"1", u"PERNUM", {"25"}, false, u"WEIGHT", nullptr},
        {"1", u"WEIGHT", {"8"}, true, u"PERNUM", nullptr},
    };
    // Each case sets isZipper, opens the add dialog, types into one field keystroke by keystroke,
    // and optionally leaves the field before reading the other one.
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.edited).toStdString() + " " + *(c.typed.end() - 1) + " zipper " + c.zipper);
        setOption(QStringLiteral("isZipper"), QString::fromLatin1(c.zipper));
        onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
            auto *edit = d->editor<QLineEdit>(c.edited);
            for (const char *text : c.typed) {
                type(edit, QString::fromLatin1(text));
                // What was typed stays as typed on its way to a number.
                EXPECT_EQ(edit->text(), QString::fromLatin1(text));
            }
            // WEIGHT is computed into PERNUM only on leaving (compare the second and third cases),
            // while PERNUM updates WEIGHT as it is typed.
            if (c.leave)
                Q_EMIT edit->editingFinished();
            const db::Value other = d->dsMaster()->value(c.other);
            // Each expected value is 1000 over the typed one, e.g. 25 gives 40 and 3 gives
            // 333.333333; zero or incomplete input such as "-", "." or "0." leaves the other field
            // null, and option "1" never computes.
            if (c.expected)
                EXPECT_EQ(other.toDecimal(), db::Decimal::fromString(QString::fromLatin1(c.expected))) << other.toString().toStdString();
            else
                EXPECT_TRUE(other.isNull()) << other.toString().toStdString();
            // Every dialog is cancelled, so nothing is stored, and the cancel confirmation must be
            // the only message before the reset for the next case.
            cancel(d);
        });
        ShowAddDialog(kDialog, 1, QStringLiteral("新增料号"));
        EXPECT_EQ(dialogs.messageTexts(), QStringList{kCancel});
        dialogs.reset();
    }
}

TEST_F(GoodsDialogTest, ANewGoodsTakesItsDefaultsAndTheTypeAndUnitsOfTheGoodsSavedBeforeIt)
{
    // The rate option becomes the U1U2RATE default of a new goods.
    setOption(QStringLiteral("rate"), QStringLiteral("2.5"));
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        db::DataSet &ds = *d->dsMaster();
        EXPECT_EQ(ds.value(u"COSTTYPE").toInt(), 3);
        EXPECT_EQ(ds.value(u"U1U2RATE").toDecimal(), db::Decimal::fromString(u"2.5"));
        EXPECT_TRUE(ds.isNull(u"GDTYPEID"));
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("N-1"));
        typeName(d, QStringLiteral("新货"));
        ds.setValue(u"GDTYPEID", 12);
        ds.setValue(u"UNITID", 2);
        ds.setValue(u"UINT2", 1);
        type(d->editor<QLineEdit>(u"PERNUM"), QStringLiteral("4"));
        // Save-and-new stores the goods, then starts a new one that keeps the type and both units
        // but clears the code.
        d->saveNewClick();
        EXPECT_EQ(ds.state(), db::DataSet::State::Insert);
        EXPECT_TRUE(ds.isNull(u"CODE"));
        EXPECT_EQ(ds.value(u"GDTYPEID").toInt(), 12);
        EXPECT_EQ(ds.value(u"UNITID").toInt(), 2);
        EXPECT_EQ(ds.value(u"UINT2").toInt(), 1);
        EXPECT_EQ(ds.value(u"COSTTYPE").toInt(), 3);
        EXPECT_EQ(d->editor<ui::LookupComboBox>(u"UNITID")->currentText(), QStringLiteral("公斤"));
        cancel(d);
    });
    ShowAddDialog(kDialog, 1);
    // PERNUM 4 was stored as WEIGHT 250, which is 1000 over 4.
    EXPECT_EQ(goods(QStringLiteral("N-1"), "WEIGHT").toDecimal(), db::Decimal(250));
    EXPECT_EQ(goods(QStringLiteral("N-1"), "STATUS").toInt(), 0);
    EXPECT_EQ(goods(QStringLiteral("N-1"), "U1U2RATE").toDecimal(), db::Decimal::fromString(u"2.5"));
    // A new dialog starts without them.
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        EXPECT_TRUE(d->dsMaster()->isNull(u"GDTYPEID"));
        EXPECT_TRUE(d->dsMaster()->isNull(u"UNITID"));
        cancel(d);
    });
    ShowAddDialog(kDialog, 1);
}

// Each step's save is refused for the first check that fails, and the step then mends that cause,
// so the checks are met in the order listed.
TEST_F(GoodsDialogTest, ASaveChecksCostMethodNameCodeTypeAndPiecesInTurnAndRefusesATakenCode)
{
    const struct
    {
        const char *code; // typed before the save
        const char *expected;
    } steps[] = {
        {"", "成本算法不能为空"},
        {"", "品名不能为空！"},
        {"", "料号不能为空"},
        {"abc", "料号重复,请您重新输入料号！"},
        {"ABC", "料号重复,请您重新输入料号！"}, // "abc" is its lower-case form
        {"xyz", "货品类别不能为空"},              // only "XYZ" is stored
        {"xyz", "单位含数不能为空"},
    };
    qint64 key = 0;
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        db::DataSet &ds = *d->dsMaster();
        ds.setValue(u"COSTTYPE", db::Value());
        for (const auto &s : steps) {
            SCOPED_TRACE(s.expected);
            type(d->editor<QLineEdit>(u"CODE"), QString::fromUtf8(s.code));
            dialogs.expectMessage(Button::Ok, QString::fromUtf8(s.expected));
            d->saveCloseClick();
            ASSERT_TRUE(d->isVisible());
            // No message may be left unconsumed after a refused save.
            ASSERT_EQ(dialogs.pendingCount(), 0);
            // Each refusal is mended before the next save.
            if (ds.isNull(u"COSTTYPE"))
                ds.setValue(u"COSTTYPE", 3);
            else if (ds.value(u"NAME").toString().isEmpty())
                typeName(d, QStringLiteral("垫圈"));
            else if (QByteArray(s.expected) == "货品类别不能为空")
                ds.setValue(u"GDTYPEID", 11);
        }
        type(d->editor<QLineEdit>(u"PERNUM"), QStringLiteral("100"));
        d->saveCloseClick();
        EXPECT_FALSE(d->isVisible());
    });
    // The helper returns the new goods' key, which must match the GOODSID stored for "xyz".
    key = ShowGoodsDialog(kDialog, 1, QStringLiteral("料号新增"));
    EXPECT_EQ(goods(QStringLiteral("xyz"), "GOODSID").toLongLong(), key);
    EXPECT_GT(key, 0);
}

TEST_F(GoodsDialogTest, MovingOnFromAGoodsWhoseCodeAnotherHasInLowerCaseIsRefused)
{
    execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, COSTTYPE) values (110, 'ABC', '大写', 3)"));
    const auto ds = goodsOn(QStringLiteral("ABC"));
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        // Opened with mode 2 on a given data set and no caption, the title is only the edit
        // suffix.
        EXPECT_EQ(d->windowTitle(), QStringLiteral("--编辑"));
        dialogs.expectMessage(Button::Ok, QStringLiteral("料号重复,请您重新输入料号！"));
        // Moving back from ABC is refused while abc exists, and the cursor stays on ABC.
        d->priorClick();
        EXPECT_EQ(ds->value(u"CODE").toString(), QStringLiteral("ABC"));
        // No other goods has "XYZ" in either form: it moves on.
        ds->locate(QStringLiteral("CODE"), QStringLiteral("XYZ"));
        d->nextClick();
        // In the code order of this data set, abc follows XYZ.
        EXPECT_EQ(ds->value(u"CODE").toString(), QStringLiteral("abc"));
        d->reject();
    });
    ShowGoodsDialog(kDialog, 2, {}, ds.get());
    EXPECT_EQ(dialogs.pendingCount(), 0);
}

TEST_F(GoodsDialogTest, PicturesAreStoredByteForByteAndTheStockOfEachWarehouseIsShown)
{
    execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (1, 'C1', '一号仓')"));
    execAccountSet(QStringLiteral("insert into BAS_ONDEPOT (GOODSID, STOREID, QUANTITY) values (100, 1, 12.5)"));
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("goods.jpg"));
    const QByteArray bytes = writeJpeg(jpeg, Qt::darkCyan);
    ASSERT_FALSE(bytes.isEmpty());

    const auto ds = goodsOn(QStringLiteral("abc"));
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        EXPECT_EQ(d->qryOnDepot->rowCount(), 1);
        EXPECT_EQ(d->qryOnDepot->value(u"STORE_NAME").toString(), QStringLiteral("一号仓"));
        // XH numbers the stock rows from 1.
        EXPECT_EQ(d->qryOnDepot->value(u"XH").toInt(), 1);
        dialogs.expectOpenFile(jpeg);
        d->pictures->loadPicture(0);
        EXPECT_FALSE(d->pictures->Image[0]->pixmap().isNull());
        // A cancelled choice for the second picture keeps the row.
        dialogs.expectOpenFile({});
        d->pictures->loadPicture(1);
        d->reject();
    });
    ShowGoodsDialog(kDialog, 2, {}, ds.get());
    // The stored bytes equal the file's bytes, so the picture is kept as loaded.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select IMAGE1 from BAS_WAREPIC where GOODSID=100 and ITEMNO=1")).toByteArray(),
              bytes);
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select IMAGE2 from BAS_WAREPIC where GOODSID=100")).isNull());

    // A goods without pictures keeps an empty row when the choice is cancelled.
    ASSERT_TRUE(ds->locate(QStringLiteral("CODE"), QStringLiteral("XYZ")));
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        EXPECT_EQ(d->qryOnDepot->rowCount(), 0);
        dialogs.expectOpenFile({});
        d->pictures->loadPicture(0);
        d->reject();
    });
    ShowGoodsDialog(kDialog, 2, {}, ds.get());
    // Goods 101, which is XYZ, gets a picture row whose IMAGE1 is null.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from BAS_WAREPIC where GOODSID=101 and IMAGE1 is null")).toInt(), 1);

    // Cleared, the picture is gone; the new goods after it shows none.
    ASSERT_TRUE(ds->locate(QStringLiteral("CODE"), QStringLiteral("abc")));
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        // showPicture shows the stored picture, and clearPicture then removes it from the view.
        d->pictures->showPicture(0);
        EXPECT_FALSE(d->pictures->Image[0]->pixmap().isNull());
        d->pictures->clearPicture(0);
        EXPECT_TRUE(d->pictures->Image[0]->pixmap().isNull());
        d->saveNewClick();
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
        EXPECT_TRUE(d->pictures->isNewGoods());
        d->pictures->showPicture(0);
        EXPECT_TRUE(d->pictures->Image[0]->pixmap().isNull());
        cancel(d);
    });
    ShowGoodsDialog(kDialog, 2, {}, ds.get());
    // The cleared picture was written by save-and-new, leaving IMAGE1 null.
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select IMAGE1 from BAS_WAREPIC where GOODSID=100")).isNull());
}

// A new goods takes its pictures before its first save: they are kept with
// it and written with its key when it is saved; a new goods given up, or
// refused, writes none.
TEST_F(GoodsDialogTest, ANewGoodsKeepsItsPicturesUntilItIsSaved)
{
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("new.jpg"));
    const QByteArray bytes = writeJpeg(jpeg, Qt::darkRed);
    ASSERT_FALSE(bytes.isEmpty());
    // The count covers every picture row of every goods.
    auto pictureRows = [this] { return queryAccountSet(QStringLiteral("select count(*) from BAS_WAREPIC")).toInt(); };
    const int before = pictureRows();
    auto fill = [](Tfrm_WareInfoaddtion *d, const QString &code) {
        type(d->editor<QLineEdit>(u"CODE"), code);
        typeName(d, QStringLiteral("新货"));
        d->dsMaster()->setValue(u"GDTYPEID", 12);
        type(d->editor<QLineEdit>(u"PERNUM"), QStringLiteral("4"));
    };
    auto load = [&](Tfrm_WareInfoaddtion *d) {
        EXPECT_TRUE(d->pictures->btnLoad[0]->isEnabled());
        dialogs.expectOpenFile(jpeg);
        d->pictures->loadPicture(0);
        EXPECT_FALSE(d->pictures->Image[0]->pixmap().isNull());
        EXPECT_EQ(pictureRows(), before) << "kept, not written yet";
    };

    // Given up: nothing written.
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        load(d);
        fill(d, QStringLiteral("N-8"));
        cancel(d);
    });
    ShowAddDialog(kDialog, 1, QStringLiteral("新增料号"));
    EXPECT_EQ(pictureRows(), before);

    // Refused for its code, then saved under another: written once, with
    // the goods; the next new goods starts without pictures.
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        load(d);
        fill(d, QStringLiteral("abc"));
        // The refusal for the taken code abc is answered with Ok.
        dialogs.expectMessage(Button::Ok);
        d->saveNewClick();
        // After the refusal the goods is still new and the loaded picture is still kept.
        EXPECT_TRUE(d->pictures->isNewGoods());
        EXPECT_FALSE(d->pictures->Image[0]->pixmap().isNull());
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("N-9"));
        d->saveNewClick();
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
        // Once the goods is saved, the next new goods starts with no picture.
        EXPECT_TRUE(d->pictures->Image[0]->pixmap().isNull());
        cancel(d);
    });
    ShowAddDialog(kDialog, 1, QStringLiteral("新增料号"));
    const int goodsId = goods(QStringLiteral("N-9"), "GOODSID").toInt();
    ASSERT_GT(goodsId, 0);
    // Exactly one picture row was added, for N-9; the earlier given-up and refused attempts wrote
    // none.
    EXPECT_EQ(pictureRows(), before + 1);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select IMAGE1 from BAS_WAREPIC where GOODSID=? and ITEMNO=1"), {goodsId})
                  .toByteArray(),
              bytes);
    EXPECT_TRUE(queryAccountSet(QStringLiteral("select IMAGE2 from BAS_WAREPIC where GOODSID=?"), {goodsId}).isNull());
}

TEST_F(GoodsDialogTest, AColourAddedFromTheLookupIsStoredUnderItsKindAndNamesTheGoods)
{
    setOption(QStringLiteral("isZipper"), QStringLiteral("0"));
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        auto *colours = d->editor<ui::LookupComboBox>(u"COLOR");
        ASSERT_NE(colours, nullptr);
        EXPECT_NE(d->editor<QLineEdit>(u"SPECS"), nullptr);
        onModal<Tfrm_CUSTITEMAddtion>([&](Tfrm_CUSTITEMAddtion *c) {
            EXPECT_EQ(c->windowTitle(), QStringLiteral("颜色资料--编辑"));
            type(c->editor<QLineEdit>(u"NAME"), QStringLiteral("天蓝"));
            type(c->editor<QLineEdit>(u"CODE"), QStringLiteral("TL"));
            c->saveCloseClick();
        });
        // The add request opens the colour dialog set up just above, and the saved name becomes
        // the goods' colour and the lookup's text.
        Q_EMIT colours->addRequested();
        EXPECT_EQ(d->dsMaster()->value(u"COLOR").toString(), QStringLiteral("天蓝"));
        EXPECT_EQ(colours->currentText(), QStringLiteral("天蓝"));
        cancel(d);
    });
    ShowAddDialog(kDialog, 1, QStringLiteral("新增料号"));
    // The new colour is stored with KIND 21.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select KIND from BAS_DATALIB where NAME='天蓝'")).toInt(), 21);

    // Under the trade option "1" the size (规格) is the option lookup and
    // the colour a drop-down of the colour names.
    setOption(QStringLiteral("isZipper"), QStringLiteral("1"));
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        EXPECT_NE(d->editor<ui::LookupComboBox>(u"SPECS"), nullptr);
        auto *colours = d->editor<QComboBox>(u"COLOR");
        // Under option "1" the colour is a plain combo box, not the lookup, and its list holds the
        // colour just added.
        EXPECT_EQ(qobject_cast<ui::LookupComboBox *>(colours), nullptr);
        EXPECT_GE(colours->findText(QStringLiteral("天蓝")), 0);
        type(colours->lineEdit(), QStringLiteral("墨绿"));
        EXPECT_EQ(d->dsMaster()->value(u"COLOR").toString(), QStringLiteral("墨绿"));
        cancel(d);
    });
    ShowAddDialog(kDialog, 1, QStringLiteral("新增料号"));
}

TEST_F(GoodsDialogTest, ViewingOffersASaveOnlyToAnOperatorWhoMayEditGoods)
{
    // The administrator may: a change is saved on closing after the checks.
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("料号资料查看"));
        // In view mode Panel2 is hidden.
        EXPECT_FALSE(d->Panel2()->isVisible());
        EXPECT_EQ(d->editor<QLineEdit>(u"CODE")->text(), QStringLiteral("XYZ"));
        typeName(d, QStringLiteral("自攻钉改"));
        // Rejecting after a change asks whether to save it, and the answer Yes stores the new
        // name.
        dialogs.expectMessage(Button::Yes, QStringLiteral("该记录没有保存，是否保存？"));
        d->reject();
    });
    ViewGoods(kDialog, 101, QStringLiteral("料号资料查看"), QStringLiteral("Goodsid"));
    EXPECT_EQ(goods(QStringLiteral("XYZ"), "NAME").toString(), QStringLiteral("自攻钉改"));

    // An operator without that right only looks.
    addOperator(5, QStringLiteral("C01"), QStringLiteral("张三"));
    loginAs(5, QStringLiteral("C01"), QStringLiteral("张三"));
    onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
        EXPECT_FALSE(d->editor(u"CODE")->isEnabled());
        EXPECT_FALSE(d->editor(u"NAME")->isEnabled());
        EXPECT_FALSE(d->pictures->btnLoad[0]->isEnabled());
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("ZZZ"));
        d->reject();
    });
    ViewGoods(kDialog, 101, QStringLiteral("料号资料查看"), QStringLiteral("Goodsid"));
    // Typing into the disabled code and rejecting raises no prompt, and the goods keeps code XYZ.
    EXPECT_EQ(dialogs.pendingCount(), 0);
    EXPECT_EQ(goods(QStringLiteral("XYZ"), "GOODSID").toInt(), 101);
}

TEST_F(GoodsDialogTest, TheSalePriceIsTypedOnlyWhereTheOptionAllowsIt)
{
    for (const char *allowed : {"0", "1"}) {
        setOption(QStringLiteral("isAllowSprice"), QString::fromLatin1(allowed));
        onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
            // The sale price editor is enabled only when the option is "1", while the purchase
            // price editor is enabled under both values.
            EXPECT_EQ(d->editor(u"SPRICE")->isEnabled(), *allowed == '1');
            EXPECT_TRUE(d->editor(u"PPRICE")->isEnabled());
            cancel(d);
        });
        ShowAddDialog(kDialog, 1, QStringLiteral("新增料号"));
    }
}
