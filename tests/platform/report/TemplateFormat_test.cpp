/*
 * Checks the JSON template format both ways: write and read must round-trip a template that uses
 * many item and band features, and read must turn away malformed, oversized or out-of-range input
 * with a message that starts with a fixed prefix and names the problem. validate must return an
 * empty string for a good template and a message otherwise, which covers pictures and the number
 * of items.
 */
#include <gtest/gtest.h>

#include "platform/report/TemplateFormat.h"
#include "support/ImageBytes.h"

using report::Item;
using report::Template;
using report::TemplateFormat;

namespace {

// Builds a template with a landscape page, a title expression with a font, a bordered detail field
// with a number format, a group with a summing footer and a page break, and a page-footer line, so
// round trips and text edits reach many fields.
Template sample()
{
    Template t;
    t.name = QStringLiteral("送货单");
    t.dataSet = QStringLiteral("数据字段");
    t.page.landscape = true;
    t.page.marginLeft = 15;
    t.title = report::Band{20, {}};
    Item title;
    title.kind = Item::Kind::Expression;
    title.expression = QStringLiteral("公司名称 + '送货单'");
    title.width = 180;
    title.height = 10;
    title.align = report::HAlign::Center;
    title.font = report::FontSpec{QString(), 16, true};
    t.title->items.append(title);
    Item amount;
    amount.kind = Item::Kind::Field;
    amount.field = QStringLiteral("金额");
    amount.format = QStringLiteral("#,##0.00");
    amount.x = 150;
    amount.width = 30;
    amount.height = 6;
    amount.border = true;
    amount.hideRepeats = true;
    t.detail = report::Band{6, {amount}};
    report::Group g;
    g.expression = QStringLiteral("[单据ID]");
    g.newPage = true;
    // The total copies the amount item and changes only kind and expression, so the footer holds
    // an item with the same geometry.
    Item total = amount;
    total.kind = Item::Kind::Expression;
    total.expression = QStringLiteral("Sum([金额])");
    g.footer = report::Band{8, {total}};
    t.groups.append(g);
    Item line;
    line.kind = Item::Kind::Line;
    line.width = 180;
    t.pageFooter = report::Band{10, {line}};
    return t;
}

// Encodes a solid red image of the given size as PNG bytes for picture items.
QByteArray png(int w, int h)
{
    return testsupport::imageBytes({w, h}, Qt::red, "PNG");
}

} // namespace

TEST(TemplateFormatTest, WritesAndReadsBackTheSameTemplate)
{
    Template t = sample();
    Item pic;
    pic.kind = Item::Kind::Picture;
    pic.width = pic.height = 20;
    pic.picture = png(8, 8);
    t.summary = report::Band{25, {pic}};
    const QByteArray bytes = TemplateFormat::write(t);
    QString error;
    const auto back = TemplateFormat::read(bytes, &error);
    ASSERT_TRUE(back) << error.toStdString();
    // Equality with the original and a second, byte-identical write show that the output is stable
    // for the same template.
    EXPECT_EQ(*back, t);
    EXPECT_EQ(TemplateFormat::write(*back), bytes);
}

TEST(TemplateFormatTest, EmptyBytesAreAnEmptyTemplate)
{
    // Empty input reads as an empty template, not as an error.
    const auto t = TemplateFormat::read({});
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isEmpty());
}

TEST(TemplateFormatTest, RefusesWhatFailsValidationWithAClearMessage)
{
    const QByteArray good = TemplateFormat::write(sample());
    // Edits the serialised sample by plain text replacement; the EXPECT catches a spelling that no
    // longer appears in the output, which would leave the case checking the unchanged good file.
    auto edited = [&](const char *from, const char *to) {
        QByteArray b = good;
        const QByteArray f = QByteArray(from);
        EXPECT_TRUE(b.contains(f)) << from;
        return b.replace(f, QByteArray(to));
    };
    struct Case
    {
        QByteArray bytes;
        const char *says;
    };
    // Each case pairs bad bytes with a fragment the error must contain; the edited cases rely on
    // the writer putting a space after each colon.
    const Case cases[] = {
        {QByteArray("not json"), "不是本系统的报表样式文件"},
        {QByteArray(R"({"format":"other","version":1})"), "不是本系统的报表样式文件"},
        {edited("\"version\": 1", "\"version\": 7"), "版本7"},
        {edited("\"size\": 16", "\"size\": 900"), "字号超出范围"},
        {edited("\"width\": 30", "\"width\": -3"), "宽度超出范围"},
        {edited("\"width\": 30", "\"width\": \"wide\""), "“width”应为数字"},
        {edited("Sum([金额])", "Sum([金额]"), "表达式"},
        {edited("Sum([金额])", "Shell('rm')"), "未知函数"},
        {edited("\"kind\": \"line\"", "\"kind\": \"script\""), "“kind”的值“script”无效"},
        {edited("\"orientation\": \"landscape\"", "\"orientation\": \"sideways\""), "方向"},
        {QByteArray(TemplateFormat::MaxBytes + 1, ' '), "超过"},
    };
    // The last case is all spaces, which is not JSON either, yet it must give the size message, so
    // the limit is checked before the text is parsed.
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(TemplateFormat::read(c.bytes, &error)) << c.says;
        // Every refusal starts with the same prefix, whatever the cause.
        EXPECT_TRUE(error.startsWith(QStringLiteral("报表样式无效："))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString() << " / " << c.says;
    }
}

TEST(TemplateFormatTest, RefusesPicturesThatAreNotSmallImages)
{
    Template t = sample();
    Item pic;
    pic.kind = Item::Kind::Picture;
    pic.width = pic.height = 20;
    // A shell script given as picture bytes is not an image and must be refused.
    pic.picture = QByteArray("#!/bin/sh\necho hi\n");
    t.summary = report::Band{25, {pic}};
    EXPECT_TRUE(TemplateFormat::validate(t).contains(QStringLiteral("图片")));
    // An image one pixel wider than MaxPictureSide is refused even though it is only one pixel
    // high.
    t.summary->items[0].picture = png(TemplateFormat::MaxPictureSide + 1, 1);
    EXPECT_TRUE(TemplateFormat::validate(t).contains(QStringLiteral("图片")));
    t.summary->items[0].picture = png(10, 10);
    // An empty string from validate means the template is accepted.
    EXPECT_EQ(TemplateFormat::validate(t), QString());
}

TEST(TemplateFormatTest, LimitsTheNumberOfItems)
{
    Template t = sample();
    Item it;
    it.kind = Item::Kind::Text;
    it.width = it.height = 1;
    // MaxItems + 1 tiny text items in one band go over the limit.
    t.detail->items = QList<Item>(TemplateFormat::MaxItems + 1, it);
    EXPECT_TRUE(TemplateFormat::validate(t).contains(QStringLiteral("项目多于")));
    // write() still produces bytes for the over-full template, and read() refuses them, so the
    // limit holds on load.
    EXPECT_FALSE(TemplateFormat::read(TemplateFormat::write(t)));
}
