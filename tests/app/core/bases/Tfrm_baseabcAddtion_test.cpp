/*
 * Tests of the table-driven add dialog. A Descriptor names a table, its key column, a field list
 * and a select, and Tfrm_baseabcAddtion builds one form row per Field in the list's order.
 * Tfrm_TestGoodsAddtion is registered by class name so that ShowAddDialog and ShowTraderCard can
 * open it, and its constructor supplies the one Own editor through placeEditor. Each case runs
 * against an account set that the fixture connects and seeds with two units. Modal dialogs are
 * driven from onModal callbacks set up before the opener is called, and each expected message is
 * queued on dialogs before the click that raises it.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/Tfrm_baseabcAddtion.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/support/AppFixture.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using apptest::AppFixture;
using testsupport::onModal;
using Button = ui::DialogService::Button;
using FieldKind = Tfrm_baseabcAddtion::FieldKind;

namespace {

// A goods dialog as a table: every kind of editor, a required field with a
// message of its own and an own editor in the middle of the form.
constexpr Tfrm_baseabcAddtion::Field kGoodsFields[] = {
    {u"货品编号", u"CODE", FieldKind::Text, true, nullptr, 32},
    {u"货品名称", u"NAME", FieldKind::Text, true, u"请输入货品名称！"},
    {u"单位", u"UNITID", FieldKind::Lookup, false, nullptr, 0, false, u"select UNITID, NAME from BAS_UNIT order by UNITID"},
    {u"规格", u"SPECS", FieldKind::Own},
    {u"每箱数量", u"PERNUM", FieldKind::Number},
    {u"销售价", u"SPRICE", FieldKind::Money},
    {u"停用", u"STATUS", FieldKind::Flag},
    {u"备注", u"REMARK", FieldKind::Memo},
    {u"图片", u"IMAGE1", FieldKind::Picture},
    {u"重量编码", u"WEIGHTCODE", FieldKind::Text, false, nullptr, 0, true},
};
// Field entries are positional: label, column and kind, then required, own message, maximum
// length, read-only and lookup select. The checks on CODE (length 32), NAME (own message),
// WEIGHTCODE (read-only) and UNITID (lookup) bear this out.
constexpr Tfrm_baseabcAddtion::Descriptor kGoods{u"BAS_WAREINF", u"GOODSID", kGoodsFields,
                                                 u"select * from BAS_WAREINF"};

// Takes and ignores an int. It adds only the SPECS editor, which the field table leaves to the
// subclass as an Own field.
class Tfrm_TestGoodsAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    Tfrm_TestGoodsAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kGoods)
    {
        auto *specs = new QComboBox;
        specs->setEditable(true);
        specs->addItems({QStringLiteral("大"), QStringLiteral("小")});
        // The combo goes into the row reserved by the SPECS Own field, so its place in the form
        // and in the focus order follows the table. Choosing index 1 later stores the second
        // item's text.
        placeEditor(u"SPECS", specs);
    }
};

// Registration lets ShowAddDialog and ShowTraderCard create this dialog from the string
// "Tfrm_TestGoodsAddtion".
TARVO_REGISTER_WINDOW(Tfrm_TestGoodsAddtion)

// A date has no column in the goods table; its editor is checked alone.
constexpr Tfrm_baseabcAddtion::Field kDateFields[] = {{u"日期", u"BILLDATE", FieldKind::Date}};

// QLineEdit emits textEdited only for user edits, not for setText, so the signal is raised by hand
// to look like typing to handlers that listen for it.
void type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

class DialogTableTest : public AppFixture
{
protected:
    // The account set must be connected before the seed rows go in. AmountDecimal = 2 is what
    // makes the money editor refuse a third decimal, and units 1 and 2 give the UNITID lookup its
    // two rows.
    void SetUp() override
    {
        AppFixture::SetUp();
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
        appContext().logInfo().AmountDecimal = 2;
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (1, '个')"));
        execAccountSet(QStringLiteral("insert into BAS_UNIT (UNITID, NAME) values (2, '箱')"));
    }
};

} // namespace

TEST_F(DialogTableTest, TheFormFollowsTheTable)
{
    Tfrm_TestGoodsAddtion d(nullptr, 0);
    // The dialog lays its editors out in a QFormLayout on Panel1; any other layout fails here.
    auto *form = qobject_cast<QFormLayout *>(d.Panel1()->layout());
    ASSERT_NE(form, nullptr);
    // One form row per field, ten in all, with no extra rows.
    ASSERT_EQ(form->rowCount(), int(std::size(kGoodsFields)));
    QList<QWidget *> focusable;
    for (int row = 0; row < form->rowCount(); ++row) {
        const Tfrm_baseabcAddtion::Field &f = kGoodsFields[row];
        const QString label = QString::fromUtf16(f.label);
        QWidget *editor = d.editor(QString::fromUtf16(f.field));
        ASSERT_NE(editor, nullptr) << row;
        // A Flag row spans both columns and carries its label as the checkbox text instead of a
        // QLabel.
        if (f.kind == FieldKind::Flag) {
            EXPECT_EQ(form->itemAt(row, QFormLayout::SpanningRole)->widget(), editor);
            EXPECT_EQ(static_cast<QCheckBox *>(editor)->text(), label);
        } else {
            EXPECT_EQ(form->itemAt(row, QFormLayout::FieldRole)->widget(), editor) << row;
            EXPECT_EQ(qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text(), label);
        }
        // Collects editors in table order for the Enter check below. A QLabel, such as the
        // picture's, has NoFocus by default and so drops out.
        if (editor->focusPolicy() != Qt::NoFocus)
            focusable << editor;
    }
    EXPECT_NE(d.editor<QLineEdit>(u"CODE"), nullptr);
    EXPECT_EQ(d.editor<QLineEdit>(u"CODE")->maxLength(), 32);
    EXPECT_NE(d.editor<ui::LookupComboBox>(u"UNITID"), nullptr);
    EXPECT_NE(d.editor<QComboBox>(u"SPECS"), nullptr);
    EXPECT_NE(d.editor<QCheckBox>(u"STATUS"), nullptr);
    EXPECT_NE(d.editor<QPlainTextEdit>(u"REMARK"), nullptr);
    EXPECT_NE(d.editor<QLabel>(u"IMAGE1"), nullptr);
    EXPECT_TRUE(d.editor<QLineEdit>(u"WEIGHTCODE")->isReadOnly());

    // Numbers take digits with a sign and a point; money no more decimals
    // than the account set's amounts.
    int pos = 0;
    QString text;
    // Returns false when the editor has no validator, so a plain text field can never pass by
    // accident. text and pos are reused across calls because validate takes them by reference.
    const auto accepts = [&](QStringView field, const char *typed) {
        text = QString::fromLatin1(typed);
        const QValidator *v = d.editor<QLineEdit>(field)->validator();
        return v && v->validate(text, pos) == QValidator::Acceptable;
    };
    // Numbers take a sign and any number of decimals; 12a fails on the letter.
    EXPECT_TRUE(accepts(u"PERNUM", "-12.125"));
    EXPECT_FALSE(accepts(u"PERNUM", "12a"));
    EXPECT_TRUE(accepts(u"SPRICE", "12.50"));
    // 12.505 has three decimals, one more than AmountDecimal allows, while 12.50 fits.
    EXPECT_FALSE(accepts(u"SPRICE", "12.505"));

    // Enter moves through the editors in the table's order.
    for (qsizetype i = 0; i + 1 < focusable.size(); ++i) {
        QWidget *next = focusable[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || !focusable.contains(next))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, focusable[i + 1]) << i;
    }

    // A descriptor with no table or key column still builds its form, which lets the Date editor
    // be checked without a table column.
    Tfrm_baseabcAddtion dated(nullptr, {nullptr, nullptr, kDateFields});
    EXPECT_NE(dated.editor<QDateEdit>(u"BILLDATE"), nullptr);
}

TEST_F(DialogTableTest, RequiredFieldsAreCheckedInOrderAndTheRowIsSaved)
{
    qint64 key = 0;
    onModal<Tfrm_TestGoodsAddtion>([&](Tfrm_TestGoodsAddtion *d) {
        // CODE is required and has no message of its own, so the message starts with its label;
        // focus must then land on CODE.
        dialogs.expectMessage(Button::Ok, QStringLiteral("货品编号不能为空"));
        d->saveCloseClick();
        EXPECT_EQ(d->focusWidget(), d->editor(u"CODE"));
        type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("G01"));
        // NAME's own message replaces the default one and is shown with the error icon.
        dialogs.expectMessage(Button::Ok, QStringLiteral("请输入货品名称！"));
        d->saveCloseClick();
        EXPECT_EQ(dialogs.shown().last().icon, ui::DialogService::Icon::Error);

        type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("螺丝"));
        auto *unit = d->editor<ui::LookupComboBox>(u"UNITID");
        EXPECT_EQ(unit->list()->rowCount(), 2);
        // setKey alone does not raise keyChosen, so the test emits it to look like a user's
        // choice.
        unit->setKey(2);
        Q_EMIT unit->keyChosen(2);
        d->editor<QComboBox>(u"SPECS")->setCurrentIndex(1);
        type(d->editor<QLineEdit>(u"SPRICE"), QStringLiteral("12.5"));
        d->editor<QCheckBox>(u"STATUS")->click();
        // With every required field filled, this save should close the dialog. The reject below
        // only ends the modal loop if it did not, in which case the key check fails instead of the
        // test hanging.
        d->saveCloseClick();
        if (d->isVisible())
            d->reject();
    });
    // Returns the new row's key, which must be positive after a save.
    key = ShowAddDialog(QStringLiteral("Tfrm_TestGoodsAddtion"), 1, QStringLiteral("货品资料"));
    ASSERT_GT(key, 0);
    // coalesce turns a missing column into '-'. Expected G01|螺丝|2|小|1: UNITID 2 from the chosen
    // key, SPECS the text of combo index 1, and STATUS 1 from the clicked checkbox.
    const QString stored = queryAccountSet(QStringLiteral("select coalesce(CODE,'-')||'|'||coalesce(NAME,'-')||'|'||"
                                                          "coalesce(UNITID,'-')||'|'||coalesce(SPECS,'-')||'|'||"
                                                          "coalesce(STATUS,'-') from BAS_WAREINF where GOODSID=?"),
                                           {key})
                               .toString();
    EXPECT_EQ(stored, QStringLiteral("G01|螺丝|2|小|1"));
    // The typed 12.5 reads back from the column as 12.500000.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select SPRICE from BAS_WAREINF where GOODSID=?"), {key}).toString(),
              QStringLiteral("12.500000"));
}

TEST_F(DialogTableTest, APictureShowsTheRecordsBlob)
{
    // An 8×6 red image saved as JPEG into memory becomes the IMAGE1 blob of goods row 7.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPEG"));
    execAccountSet(QStringLiteral("insert into BAS_WAREINF (GOODSID, CODE, NAME, IMAGE1) values (7, 'G07', '图', ?)"),
                   {jpeg});
    // Set only inside the callback, so the last check proves the dialog was opened at all.
    bool shown = false;
    onModal<Tfrm_TestGoodsAddtion>([&](Tfrm_TestGoodsAddtion *d) {
        shown = true;
        EXPECT_FALSE(d->editor<QLabel>(u"IMAGE1")->pixmap().isNull());
        d->reject();
    });
    // Opens record 7 by the GOODSID key column; the picture label must show a pixmap loaded from
    // the blob.
    ShowTraderCard(QStringLiteral("Tfrm_TestGoodsAddtion"), 7, QStringLiteral("货品查看"), QStringLiteral("GOODSID"));
    EXPECT_TRUE(shown);
}

#include "Tfrm_baseabcAddtion_test.moc"
