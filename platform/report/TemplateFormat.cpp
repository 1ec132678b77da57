/*
 * Converts report templates to and from indented JSON bytes and checks them. Reading works in two
 * passes. First the shape is read: the small readers below take each key, apply its default and
 * throw Invalid on a wrong type. Then checkTemplate applies ranges, sizes and expression syntax to
 * the whole result. read and validate catch Invalid and turn it into user text. write is the
 * inverse of reading: it writes only values that differ from the reading defaults, so reading its
 * output gives the same fields.
 */
#include "platform/report/TemplateFormat.h"

#include "platform/report/Expression.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImageReader>

#include <cmath>
#include <stdexcept>

namespace report {

namespace {

// Every document must carry this under "format". read refuses anything else, and write stamps it
// on each document.
const QString kFormatName = QStringLiteral("tarvo-report");

// The only exception read and validate catch. Its message already holds the location prefix.
struct Invalid : std::runtime_error
{
    explicit Invalid(const QString &m) : std::runtime_error(m.toStdString()) {}
};

[[noreturn]] void fail(const QString &where, const QString &what)
{
    // The location and the problem are joined with a full-width colon, for example "页面：…". An
    // empty location gives the problem alone.
    throw Invalid(where.isEmpty() ? what : where + QStringLiteral("：") + what);
}

// --- reading: shape ---------------------------------------------------------

double number(const QJsonObject &o, const char *key, double fallback, const QString &where)
{
    // An absent or null key gives the fallback. A string, boolean or non-finite value fails rather
    // than being coerced.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        fail(where, QStringLiteral("“%1”应为数字").arg(QLatin1String(key)));
    return v.toDouble();
}

bool flag(const QJsonObject &o, const char *key, bool fallback, const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    // Only JSON true or false is accepted; 0, 1 or "true" fail.
    if (!v.isBool())
        fail(where, QStringLiteral("“%1”应为true或false").arg(QLatin1String(key)));
    return v.toBool();
}

QString text(const QJsonObject &o, const char *key, const QString &where, const QString &fallback = {})
{
    const QJsonValue v = o.value(QLatin1String(key));
    // An absent or null key gives the fallback, which is empty unless the caller passes one.
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isString())
        fail(where, QStringLiteral("“%1”应为文本").arg(QLatin1String(key)));
    return v.toString();
}

QJsonObject object(const QJsonObject &o, const char *key, const QString &where, bool *present = nullptr)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // present is false for both an absent key and a null. An empty object is returned then, so the
    // caller's later lookups fall back to their defaults, for example a page without "margins"
    // keeps 10 mm on each side.
    if (present)
        *present = !(v.isUndefined() || v.isNull());
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isObject())
        fail(where, QStringLiteral("“%1”应为对象").arg(QLatin1String(key)));
    return v.toObject();
}

FontSpec readFont(const QJsonObject &o, const QString &where)
{
    // Keys left out give an empty family and size 0, which effectiveFont reads as keeping the
    // default. For the template's default font, however, size 0 is later refused by checkFont.
    FontSpec f;
    f.family = text(o, "family", where);
    f.size = number(o, "size", 0, where);
    f.bold = flag(o, "bold", false, where);
    f.italic = flag(o, "italic", false, where);
    f.underline = flag(o, "underline", false, where);
    return f;
}

template<typename E, size_t N>
E choice(const QJsonObject &o, const char *key, const std::pair<const char *, E> (&names)[N], E fallback,
         const QString &where)
{
    // Matching is case-insensitive, so "Center" gives HAlign::Center. An absent or empty value
    // gives the fallback, and any other word fails.
    const QString s = text(o, key, where);
    if (s.isEmpty())
        return fallback;
    for (const auto &[name, value] : names)
        if (s.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    fail(where, QStringLiteral("“%1”的值“%2”无效").arg(QLatin1String(key), s));
}

// These tables serve both directions: choice reads with them and nameOf writes with them, so the
// written names are the lower-case ones here.
constexpr std::pair<const char *, Item::Kind> kKinds[] = {
    {"text", Item::Kind::Text},   {"field", Item::Kind::Field}, {"expression", Item::Kind::Expression},
    {"line", Item::Kind::Line},   {"box", Item::Kind::Box},     {"picture", Item::Kind::Picture}};
constexpr std::pair<const char *, HAlign> kHAligns[] = {
    {"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}};
constexpr std::pair<const char *, VAlign> kVAligns[] = {
    {"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}};

Item readItem(const QJsonObject &o, const QString &where)
{
    Item it;
    // The key must be present, but an empty string still reads as Text through choice's fallback.
    if (!o.contains(QLatin1String("kind")))
        fail(where, QStringLiteral("缺少“kind”"));
    it.kind = choice(o, "kind", kKinds, Item::Kind::Text, where);
    it.x = number(o, "x", 0, where);
    it.y = number(o, "y", 0, where);
    it.width = number(o, "width", 0, where);
    it.height = number(o, "height", 0, where);
    it.text = text(o, "text", where);
    it.field = text(o, "field", where);
    it.expression = text(o, "expression", where);
    it.format = text(o, "format", where);
    bool hasFont = false;
    const QJsonObject font = object(o, "font", where, &hasFont);
    if (hasFont)
        it.font = readFont(font, where);
    it.align = choice(o, "align", kHAligns, HAlign::Left, where);
    it.valign = choice(o, "valign", kVAligns, VAlign::Middle, where);
    it.wordWrap = flag(o, "wordWrap", false, where);
    it.canGrow = flag(o, "canGrow", false, where);
    it.border = flag(o, "border", false, where);
    it.hideRepeats = flag(o, "hideRepeats", false, where);
    it.lineWidth = number(o, "lineWidth", 0.2, where);
    const QString picture = text(o, "picture", where);
    if (!picture.isEmpty()) {
        // Base64 turns 3 bytes into 4 characters, so MaxPictureBytes * 4 / 3 plus 8 characters of
        // slack bounds the encoded text. Oversized text is refused before any decoding work.
        if (picture.size() > TemplateFormat::MaxPictureBytes * 4 / 3 + 8)
            fail(where, QStringLiteral("图片超过%1KB").arg(TemplateFormat::MaxPictureBytes / 1024));
        // Any character outside the base64 alphabet aborts the decoding and fails the item. The
        // decoded bytes are only checked as an image later, in checkPicture.
        const auto decoded = QByteArray::fromBase64Encoding(picture.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(where, QStringLiteral("图片数据无效"));
        it.picture = *decoded;
    }
    return it;
}

std::optional<Band> readBand(const QJsonObject &parent, const char *key, const QString &where)
{
    bool present = false;
    const QJsonObject o = object(parent, key, where, &present);
    // An absent or null key means no band. An empty object {} still gives a band with height 0 and
    // no items, and the two stay distinct when written back.
    if (!present)
        return std::nullopt;
    Band b;
    b.height = number(o, "height", 0, where);
    const QJsonValue items = o.value(QLatin1String("items"));
    if (!items.isUndefined() && !items.isNull()) {
        if (!items.isArray())
            fail(where, QStringLiteral("“items”应为数组"));
        const QJsonArray a = items.toArray();
        // This cap applies to one band. checkTemplate caps the total over all bands again.
        if (a.size() > TemplateFormat::MaxItems)
            fail(where, QStringLiteral("项目多于%1个").arg(TemplateFormat::MaxItems));
        int i = 0;
        for (const QJsonValue &v : a) {
            ++i;
            // Items are numbered from 1 in the location text, after the band's name.
            const QString itemWhere = where + QStringLiteral("第%1个项目").arg(i);
            if (!v.isObject())
                fail(itemWhere, QStringLiteral("应为对象"));
            b.items.append(readItem(v.toObject(), itemWhere));
        }
    }
    return b;
}

// --- validation: ranges and contents ----------------------------------------

void checkRange(double v, double lo, double hi, const QString &where, const QString &what)
{
    // The test is written negated so that NaN fails too, because every comparison with NaN is
    // false. JSON input cannot hold NaN, but templates passed to validate can.
    if (!(v >= lo && v <= hi))
        fail(where, QStringLiteral("%1超出范围(%2到%3)").arg(what).arg(lo).arg(hi));
}

void checkFont(const FontSpec &f, const QString &where, bool isDefault)
{
    if (f.family.size() > 64)
        fail(where, QStringLiteral("字体名称过长"));
    // An item font of size 0 keeps the default size and is not range-checked. The default font
    // must always lie within MinFontSize to MaxFontSize.
    if (isDefault || f.size != 0)
        checkRange(f.size, TemplateFormat::MinFontSize, TemplateFormat::MaxFontSize, where, QStringLiteral("字号"));
}

void checkText(const QString &s, const QString &where, const QString &what)
{
    if (s.size() > TemplateFormat::MaxTextLength)
        fail(where, QStringLiteral("%1过长(最多%2个字符)").arg(what).arg(TemplateFormat::MaxTextLength));
}

void checkExpression(const QString &s, const QString &where)
{
    QString error;
    // Parsing only checks the syntax. The message quotes at most the first 80 characters of the
    // expression.
    if (!Expression::parse(s, &error))
        fail(where, QStringLiteral("表达式“%1”有误：%2").arg(s.left(80), error));
}

void checkPicture(const QByteArray &bytes, const QString &where)
{
    // This limit applies to the decoded bytes; readItem has already bounded the encoded text.
    if (bytes.size() > TemplateFormat::MaxPictureBytes)
        fail(where, QStringLiteral("图片超过%1KB").arg(TemplateFormat::MaxPictureBytes / 1024));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is detected from the bytes themselves, lower-cased, and compared with the allowed
    // list; the file's claim about itself plays no part.
    const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
    static const QList<QByteArray> allowed = {"png", "jpeg", "jpg", "bmp", "gif"};
    if (!allowed.contains(format))
        fail(where, QStringLiteral("图片不是PNG、JPEG、BMP或GIF格式"));
    // The buffer is rewound, and the reader is given the detected format before it is asked for
    // the size.
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    // An invalid size, as from an unreadable header, fails the same way as a side longer than
    // MaxPictureSide.
    if (!size.isValid() || size.width() > TemplateFormat::MaxPictureSide || size.height() > TemplateFormat::MaxPictureSide)
        fail(where, QStringLiteral("图片尺寸无效或超过%1像素").arg(TemplateFormat::MaxPictureSide));
}

void checkItem(const Item &it, const Template &t, const QString &where)
{
    const double side = TemplateFormat::MaxPageSide;
    checkRange(it.x, 0, side, where, QStringLiteral("左边距"));
    checkRange(it.y, 0, side, where, QStringLiteral("上边距"));
    // A line runs from (x,y) to (x+width,y+height), so negative sizes draw it left or up; for
    // example, width -20 ends 20 mm to the left of x. Every other kind needs non-negative sizes.
    if (it.kind == Item::Kind::Line) {
        checkRange(it.width, -side, side, where, QStringLiteral("宽度"));
        checkRange(it.height, -side, side, where, QStringLiteral("高度"));
    } else {
        checkRange(it.width, 0, side, where, QStringLiteral("宽度"));
        checkRange(it.height, 0, side, where, QStringLiteral("高度"));
    }
    checkRange(it.lineWidth, 0, 10, where, QStringLiteral("线宽"));
    if (it.font)
        checkFont(*it.font, where, false);
    checkText(it.text, where, QStringLiteral("文本"));
    checkText(it.format, where, QStringLiteral("格式"));
    if (it.field.size() > 200)
        fail(where, QStringLiteral("字段名过长"));
    switch (it.kind) {
    case Item::Kind::Field:
        // A field made only of spaces counts as unbound.
        if (it.field.trimmed().isEmpty())
            fail(where, QStringLiteral("没有绑定字段"));
        break;
    case Item::Kind::Expression:
        checkExpression(it.expression, where);
        break;
    case Item::Kind::Picture:
        // A picture item without bytes shows its field's picture instead, so only embedded bytes
        // are checked.
        if (!it.picture.isEmpty())
            checkPicture(it.picture, where);
        break;
    default:
        break;
    }
    Q_UNUSED(t);
}

void checkBand(const std::optional<Band> &b, const Template &t, const QString &name)
{
    if (!b)
        return;
    // The bound is the laid-out page height, so turning an A4 page to landscape lowers the limit
    // from 297 to 210 mm.
    checkRange(b->height, 0, t.page.pageHeight(), name, QStringLiteral("高度"));
    int i = 0;
    for (const Item &it : b->items)
        checkItem(it, t, name + QStringLiteral("第%1个项目").arg(++i));
}

QString bandName(const char *key)
{
    // These are the user-facing band names used as error locations. A key not listed gives an
    // empty name.
    static const QHash<QString, QString> names = {
        {QStringLiteral("title"), QStringLiteral("报表标题")},  {QStringLiteral("pageHeader"), QStringLiteral("页眉")},
        {QStringLiteral("detail"), QStringLiteral("明细")},     {QStringLiteral("summary"), QStringLiteral("报表合计")},
        {QStringLiteral("pageFooter"), QStringLiteral("页脚")}};
    return names.value(QLatin1String(key));
}

void checkTemplate(const Template &t)
{
    const PageSetup &p = t.page;
    // Width and height are checked as given, in portrait sense, before any margin test uses
    // pageWidth or pageHeight.
    checkRange(p.width, TemplateFormat::MinPageSide, TemplateFormat::MaxPageSide, QStringLiteral("页面"), QStringLiteral("纸宽"));
    checkRange(p.height, TemplateFormat::MinPageSide, TemplateFormat::MaxPageSide, QStringLiteral("页面"), QStringLiteral("纸高"));
    // The margins must leave at least 10 mm. On A4 portrait, left plus right may reach 200 mm and
    // top plus bottom 287 mm.
    checkRange(p.marginLeft + p.marginRight, 0, p.pageWidth() - 10, QStringLiteral("页面"), QStringLiteral("左右边距之和"));
    checkRange(p.marginTop + p.marginBottom, 0, p.pageHeight() - 10, QStringLiteral("页面"), QStringLiteral("上下边距之和"));
    for (double m : {p.marginLeft, p.marginRight, p.marginTop, p.marginBottom})
        checkRange(m, 0, TemplateFormat::MaxPageSide, QStringLiteral("页面"), QStringLiteral("边距"));
    if (p.paperName.size() > 32)
        fail(QStringLiteral("页面"), QStringLiteral("纸张名称过长"));
    checkFont(t.font, QStringLiteral("默认字体"), true);
    if (t.name.size() > 200 || t.dataSet.size() > 200)
        fail({}, QStringLiteral("名称过长"));
    // This is the total over every band, including group bands. readBand only caps each band on
    // its own.
    if (t.itemCount() > TemplateFormat::MaxItems)
        fail({}, QStringLiteral("项目多于%1个").arg(TemplateFormat::MaxItems));
    if (t.groups.size() > TemplateFormat::MaxGroups)
        fail({}, QStringLiteral("分组多于%1个").arg(TemplateFormat::MaxGroups));
    checkBand(t.title, t, bandName("title"));
    checkBand(t.pageHeader, t, bandName("pageHeader"));
    checkBand(t.detail, t, bandName("detail"));
    checkBand(t.summary, t, bandName("summary"));
    checkBand(t.pageFooter, t, bandName("pageFooter"));
    // The title shares the first page with the page header and footer, so all three must fit the
    // printable height together. On A4 portrait with 10 mm margins that is 277 mm.
    double fixed = 0;
    for (const auto *b : {&t.title, &t.pageHeader, &t.pageFooter})
        if (*b)
            fixed += (*b)->height;
    if (fixed > p.pageHeight() - p.marginTop - p.marginBottom)
        fail(QStringLiteral("页面"), QStringLiteral("报表标题、页眉和页脚高于页面"));
    int gi = 0;
    for (const Group &g : t.groups) {
        ++gi;
        const QString where = QStringLiteral("第%1组").arg(gi);
        // Each group needs a non-blank condition, which must also parse.
        if (g.expression.trimmed().isEmpty())
            fail(where, QStringLiteral("没有分组条件"));
        checkExpression(g.expression, where);
        checkBand(g.header, t, where + QStringLiteral("组头"));
        checkBand(g.footer, t, where + QStringLiteral("组尾"));
    }
}

// --- writing -----------------------------------------------------------------

QJsonObject fontJson(const FontSpec &f)
{
    QJsonObject o;
    // Only values that differ from readFont's defaults are written. An item font with none of them
    // set becomes {}, which still reads back as a present font.
    if (!f.family.isEmpty())
        o.insert(QStringLiteral("family"), f.family);
    if (f.size != 0)
        o.insert(QStringLiteral("size"), f.size);
    if (f.bold)
        o.insert(QStringLiteral("bold"), true);
    if (f.italic)
        o.insert(QStringLiteral("italic"), true);
    if (f.underline)
        o.insert(QStringLiteral("underline"), true);
    return o;
}

template<typename E, size_t N>
QString nameOf(const std::pair<const char *, E> (&names)[N], E value)
{
    // Reverse lookup in a kind or alignment table. A value missing from the table gives an empty
    // string.
    for (const auto &[name, v] : names)
        if (v == value)
            return QLatin1String(name);
    return {};
}

QJsonObject itemJson(const Item &it)
{
    QJsonObject o;
    o.insert(QStringLiteral("kind"), nameOf(kKinds, it.kind));
    // Geometry is always written. Other keys appear only when they differ from readItem's
    // defaults, such as align Left, valign Middle or lineWidth 0.2.
    o.insert(QStringLiteral("x"), it.x);
    o.insert(QStringLiteral("y"), it.y);
    o.insert(QStringLiteral("width"), it.width);
    o.insert(QStringLiteral("height"), it.height);
    auto put = [&o](const char *key, const QString &s) {
        if (!s.isEmpty())
            o.insert(QLatin1String(key), s);
    };
    put("text", it.text);
    put("field", it.field);
    put("expression", it.expression);
    put("format", it.format);
    if (it.font)
        o.insert(QStringLiteral("font"), fontJson(*it.font));
    if (it.align != HAlign::Left)
        o.insert(QStringLiteral("align"), nameOf(kHAligns, it.align));
    if (it.valign != VAlign::Middle)
        o.insert(QStringLiteral("valign"), nameOf(kVAligns, it.valign));
    if (it.wordWrap)
        o.insert(QStringLiteral("wordWrap"), true);
    if (it.canGrow)
        o.insert(QStringLiteral("canGrow"), true);
    if (it.border)
        o.insert(QStringLiteral("border"), true);
    if (it.hideRepeats)
        o.insert(QStringLiteral("hideRepeats"), true);
    if (it.lineWidth != 0.2)
        o.insert(QStringLiteral("lineWidth"), it.lineWidth);
    // The picture is stored as base64 text, the form readItem decodes.
    if (!it.picture.isEmpty())
        o.insert(QStringLiteral("picture"), QString::fromLatin1(it.picture.toBase64()));
    return o;
}

void putBand(QJsonObject &o, const char *key, const std::optional<Band> &b)
{
    // An absent band writes no key, so it reads back as absent rather than as an empty band.
    if (!b)
        return;
    QJsonObject bo;
    bo.insert(QStringLiteral("height"), b->height);
    QJsonArray items;
    for (const Item &it : b->items)
        items.append(itemJson(it));
    // "items" is written even when it is empty, together with the height.
    bo.insert(QStringLiteral("items"), items);
    o.insert(QLatin1String(key), bo);
}

} // namespace

std::optional<Template> TemplateFormat::read(const QByteArray &bytes, QString *error)
{
    // Every refusal carries the same prefix as validate's messages and returns no template.
    auto refuse = [error](const QString &why) -> std::optional<Template> {
        if (error)
            *error = QStringLiteral("报表样式无效：") + why;
        return std::nullopt;
    };
    // Empty bytes give an empty template without any error or check.
    if (bytes.isEmpty())
        return Template{};
    // The size is capped before parsing, so oversized input is never parsed.
    if (bytes.size() > MaxBytes)
        return refuse(QStringLiteral("文件超过%1KB").arg(MaxBytes / 1024));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(QStringLiteral("不是本系统的报表样式文件"));
    const QJsonObject o = doc.object();
    if (o.value(QLatin1String("format")).toString() != kFormatName)
        return refuse(QStringLiteral("不是本系统的报表样式文件"));
    const QJsonValue version = o.value(QLatin1String("version"));
    // The version must be a whole JSON number of 1 or more: "1", 1.5 or a missing key are refused
    // as having no version.
    if (!version.isDouble() || version.toDouble() < 1 || version.toDouble() != std::floor(version.toDouble()))
        return refuse(QStringLiteral("缺少版本号"));
    // A higher whole version is refused with both numbers, for example 2 against 1.
    if (version.toDouble() > Template::CurrentVersion)
        return refuse(QStringLiteral("样式版本%1高于本程序支持的版本%2").arg(version.toInt()).arg(Template::CurrentVersion));
    // Shape errors and range errors both arrive here as Invalid, so either kind ends in refuse
    // with its location.
    try {
        Template t;
        t.name = text(o, "name", {});
        t.dataSet = text(o, "dataSet", {});
        const QString pageWhere = QStringLiteral("页面");
        const QJsonObject page = object(o, "page", pageWhere);
        // Keys left out keep the PageSetup defaults: A4, 210 × 297 mm.
        t.page.paperName = text(page, "paper", pageWhere, t.page.paperName);
        t.page.width = number(page, "width", t.page.width, pageWhere);
        t.page.height = number(page, "height", t.page.height, pageWhere);
        const QString orientation = text(page, "orientation", pageWhere, QStringLiteral("portrait"));
        // Unlike the enums read through choice, the orientation is case-sensitive, so "Landscape"
        // fails.
        if (orientation != u"portrait" && orientation != u"landscape")
            fail(pageWhere, QStringLiteral("方向“%1”无效").arg(orientation));
        t.page.landscape = orientation == u"landscape";
        const QJsonObject margins = object(page, "margins", pageWhere);
        t.page.marginLeft = number(margins, "left", t.page.marginLeft, pageWhere);
        t.page.marginTop = number(margins, "top", t.page.marginTop, pageWhere);
        t.page.marginRight = number(margins, "right", t.page.marginRight, pageWhere);
        t.page.marginBottom = number(margins, "bottom", t.page.marginBottom, pageWhere);
        bool hasFont = false;
        const QJsonObject font = object(o, "font", {}, &hasFont);
        if (hasFont)
            t.font = readFont(font, QStringLiteral("默认字体"));
        // One key drives both the JSON lookup and the band's name in error messages.
        for (const char *key : {"title", "pageHeader", "detail", "summary", "pageFooter"}) {
            std::optional<Band> b = readBand(o, key, bandName(key));
            if (qstrcmp(key, "title") == 0)
                t.title = b;
            else if (qstrcmp(key, "pageHeader") == 0)
                t.pageHeader = b;
            else if (qstrcmp(key, "detail") == 0)
                t.detail = b;
            else if (qstrcmp(key, "summary") == 0)
                t.summary = b;
            else
                t.pageFooter = b;
        }
        const QJsonValue groups = o.value(QLatin1String("groups"));
        if (!groups.isUndefined() && !groups.isNull()) {
            if (!groups.isArray())
                fail({}, QStringLiteral("“groups”应为数组"));
            const QJsonArray a = groups.toArray();
            // The group count is capped before any group is read.
            if (a.size() > MaxGroups)
                fail({}, QStringLiteral("分组多于%1个").arg(MaxGroups));
            int i = 0;
            for (const QJsonValue &v : a) {
                const QString where = QStringLiteral("第%1组").arg(++i);
                if (!v.isObject())
                    fail(where, QStringLiteral("应为对象"));
                const QJsonObject go = v.toObject();
                Group g;
                g.expression = text(go, "expression", where);
                g.newPage = flag(go, "newPage", false, where);
                g.header = readBand(go, "header", where + QStringLiteral("组头"));
                g.footer = readBand(go, "footer", where + QStringLiteral("组尾"));
                t.groups.append(g);
            }
        }
        // Range checks run only after the whole shape is read, because limits such as band height
        // depend on the final page setup.
        checkTemplate(t);
        return t;
    } catch (const Invalid &e) {
        return refuse(QString::fromStdString(e.what()));
    }
}

// Used for templates built in code rather than read from bytes. It returns an empty string when
// the template passes, and the message otherwise.
QString TemplateFormat::validate(const Template &tmpl)
{
    try {
        checkTemplate(tmpl);
        return {};
    } catch (const Invalid &e) {
        return QStringLiteral("报表样式无效：") + QString::fromStdString(e.what());
    }
}

// write does no checking of its own, so a template should pass validate first.
QByteArray TemplateFormat::write(const Template &t)
{
    QJsonObject o;
    o.insert(QStringLiteral("format"), kFormatName);
    o.insert(QStringLiteral("version"), Template::CurrentVersion);
    if (!t.name.isEmpty())
        o.insert(QStringLiteral("name"), t.name);
    QJsonObject page;
    page.insert(QStringLiteral("paper"), t.page.paperName);
    page.insert(QStringLiteral("width"), t.page.width);
    page.insert(QStringLiteral("height"), t.page.height);
    page.insert(QStringLiteral("orientation"), t.page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    page.insert(QStringLiteral("margins"), QJsonObject{{QStringLiteral("left"), t.page.marginLeft},
                                                       {QStringLiteral("top"), t.page.marginTop},
                                                       {QStringLiteral("right"), t.page.marginRight},
                                                       {QStringLiteral("bottom"), t.page.marginBottom}});
    o.insert(QStringLiteral("page"), page);
    o.insert(QStringLiteral("font"), fontJson(t.font));
    if (!t.dataSet.isEmpty())
        o.insert(QStringLiteral("dataSet"), t.dataSet);
    putBand(o, "title", t.title);
    putBand(o, "pageHeader", t.pageHeader);
    putBand(o, "detail", t.detail);
    putBand(o, "summary", t.summary);
    putBand(o, "pageFooter", t.pageFooter);
    if (!t.groups.isEmpty()) {
        QJsonArray groups;
        for (const Group &g : t.groups) {
            QJsonObject go;
            go.insert(QStringLiteral("expression"), g.expression);
            if (g.newPage)
                go.insert(QStringLiteral("newPage"), true);
            putBand(go, "header", g.header);
            putBand(go, "footer", g.footer);
            groups.append(go);
        }
        o.insert(QStringLiteral("groups"), groups);
    }
    // The output is indented JSON, the same form that read parses.
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

} // namespace report
