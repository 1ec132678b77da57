#include "app/core/printing/DefaultTemplates.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QFontMetricsF>
#include <QImage>

#include "app/core/kit/BillType.h"
#include "platform/report/DataSource.h"
#include "platform/report/Formatting.h"
#include "platform/report/RenderedReport.h"

namespace {

using report::Item;

constexpr double kRowHeight = 6;
constexpr double kMillimetresPerPixel = 25.4 / 96;
// What a cell keeps free beside its text (half a millimetre each side as
// drawn, and a little to spare), millimetres.
constexpr double kCellPadding = 1.6;
// A column whose text wraps counts at most this wide when the page and the
// font are chosen, millimetres.
constexpr double kWrappedWidth = 50;
// The rows a default layout reads to fit its columns to their texts.
constexpr int kMeasuredRows = 500;

// Texts measured as the report lays them out (at report::kLayoutDpi), in
// millimetres.
class TextMeasure
{
public:
    explicit TextMeasure(const report::FontSpec &font) : m_device(1, 1, QImage::Format_Mono)
    {
        m_device.setDotsPerMeterX(int(kDpi / 0.0254));
        m_device.setDotsPerMeterY(int(kDpi / 0.0254));
        m_metrics.emplace(report::toQFont(font), &m_device);
    }

    [[nodiscard]] double width(const QString &text) const { return m_metrics->horizontalAdvance(text) / kPxPerMm; }
    // Wrapped at words within `width`, the cell's inner width.
    [[nodiscard]] double height(const QString &text, double width) const
    {
        return m_metrics->boundingRect(QRectF(0, 0, std::max(1.0, width * kPxPerMm), 1e6), Qt::TextWordWrap, text)
                   .height()
               / kPxPerMm;
    }
    // The widest piece that no wrapping breaks: a run without blanks and
    // Chinese characters (a code, a number, a date), or one such character.
    [[nodiscard]] double unbreakable(const QString &text) const
    {
        double widest = 0;
        QString run;
        const auto end = [&] {
            widest = std::max(widest, width(run));
            run.clear();
        };
        for (const QChar c : text) {
            if (c.isSpace()) {
                end();
            } else if (c.unicode() >= 0x2E80) {
                end();
                widest = std::max(widest, width(QString(c)));
            } else {
                run += c;
            }
        }
        end();
        return widest;
    }

private:
    static constexpr double kDpi = report::kLayoutDpi;
    static constexpr double kPxPerMm = kDpi / 25.4;
    QImage m_device;
    std::optional<QFontMetricsF> m_metrics;
};

// The template's font and that of the column titles.
const report::FontSpec kFont{QStringLiteral("SimSun"), 9};
const report::FontSpec kTitleFont{QStringLiteral("SimSun"), 9, true};

enum class ColumnKind { Text, Integer, Quantity, Price, Amount, Flag };

// The flags of the print views: printed as the grids' tick.
const QStringList kFlagNames = {QStringLiteral("完成")};

// What the first values of a column are; Text when they are no numbers.
ColumnKind kindOf(const report::DataSource &data, int column, const QString &name)
{
    for (int r = 0; r < std::min(data.rowCount(), 20); ++r) {
        const db::Value v = data.value(r, column);
        switch (v.type()) {
        case db::Value::Type::Null:
            continue;
        case db::Value::Type::Int:
            return kFlagNames.contains(name) ? ColumnKind::Flag : ColumnKind::Integer;
        case db::Value::Type::Decimal:
        case db::Value::Type::Double:
            if (name.contains(QStringLiteral("数量")) || name.contains(QStringLiteral("数")) ||
                name.contains(QStringLiteral("重量")) || name.contains(QStringLiteral("QTY"), Qt::CaseInsensitive))
                return ColumnKind::Quantity;
            if (name.contains(QStringLiteral("价")) || name.contains(QStringLiteral("PRICE"), Qt::CaseInsensitive))
                return ColumnKind::Price;
            return ColumnKind::Amount;
        default:
            return ColumnKind::Text;
        }
    }
    return ColumnKind::Text;
}

// Whether a quantity or an amount of a print view adds up over the lines. A
// count per unit or package ("单位含数", "重量含数") does not, nor a weight
// (of pieces of different goods), nor the figures of the bill a line
// settles ("源单金额", "已结算金额").
bool totalled(const QString &name)
{
    return !name.contains(QStringLiteral("含数")) && !name.contains(QStringLiteral("重量"))
           && !name.startsWith(QStringLiteral("源单")) && name != QStringLiteral("已结算金额");
}

QString numberFormat(int places)
{
    return places > 0 ? QStringLiteral("#,##0.") + QString(places, u'0') : QStringLiteral("#,##0");
}

Item cell(Item::Kind kind, const QString &content, double x, double width, double height = kRowHeight)
{
    Item it;
    it.kind = kind;
    if (kind == Item::Kind::Field)
        it.field = content;
    else if (kind == Item::Kind::Expression)
        it.expression = content;
    else
        it.text = content;
    it.x = x;
    it.width = width;
    it.height = height;
    it.border = true;
    return it;
}

// The tallest a row's picture is printed, in millimetres.
constexpr double kPictureHeight = 20;
// The width a column of pictures is given, room for a thumbnail that high.
constexpr double kPictureWidth = 25;

// A column of pictures prints each row's picture as a thumbnail in the
// column's frame, fitted to its width and at most kPictureHeight high (the
// row grows to it), instead of its bytes as text. A column holds pictures
// when its values are bytes (binary blobs).
void showPictures(report::Template &t, const report::DataSource &data)
{
    const auto pictureColumn = [&data](const Item &it) {
        const int column = it.kind == Item::Kind::Field ? data.columnIndex(it.field) : -1;
        for (int r = 0; column >= 0 && r < data.rowCount(); ++r)
            if (const db::Value v = data.value(r, column); !v.isNull())
                return v.type() == db::Value::Type::Bytes;
        return false;
    };
    QList<Item> pictures;
    for (Item &frame : t.detail->items) {
        if (!pictureColumn(frame))
            continue;
        Item picture = cell(Item::Kind::Picture, QString(), frame.x + 0.5, std::max(0.0, frame.width - 1),
                            kPictureHeight - 1);
        picture.field = std::exchange(frame.field, QString());
        picture.y = 0.5;
        picture.border = false;
        frame.kind = Item::Kind::Text;
        pictures.append(picture);
    }
    t.detail->items.append(pictures);
}

// A name as an expression operand.
QString quoted(const QString &name)
{
    QString n = name;
    n.replace(u']', u' ');
    return u'[' + n + u']';
}

report::HAlign horizontal(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return report::HAlign::Right;
    if (a & Qt::AlignHCenter)
        return report::HAlign::Center;
    return report::HAlign::Left;
}

// A text as an expression literal.
QString literal(const QString &text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// A summary of a group as an expression whose value is its text as the
// grid shows it; empty for one the print cannot compute.
QString summaryExpression(const grid::GroupSummary &s)
{
    switch (s.type) {
    case grid::FooterType::Sum:
        return QStringLiteral("FormatFloat(%1, Sum(%2))").arg(literal(s.format), quoted(s.fieldName));
    case grid::FooterType::Average:
        return QStringLiteral("FormatFloat(%1, Avg(%2))").arg(literal(s.format), quoted(s.fieldName));
    case grid::FooterType::Count:
        return QStringLiteral("FormatFloat(%1, Count())").arg(literal(grid::GridProxyModel::countFormat(s.format)));
    case grid::FooterType::StaticText:
        return literal(s.format);
    default:
        return {};
    }
}

// The widths of a column's texts as printed, without the cell's padding,
// millimetres at the default font: the widest, and the widest piece that no
// wrapping breaks (a number, a date, a code) of its title, its values and
// the total under it.
struct TextWidths
{
    double widest = 0;
    double fixed = 0;
};

TextWidths measure(const PrintColumn &column, const report::DataSource &data)
{
    static const TextMeasure text(kFont);
    static const TextMeasure titles(kTitleFont);
    TextWidths w{titles.width(column.title), titles.unbreakable(column.title)};
    const auto take = [&w](const TextMeasure &m, const QString &shown) {
        w.widest = std::max(w.widest, m.width(shown));
        w.fixed = std::max(w.fixed, m.unbreakable(shown));
    };
    const int source = data.columnIndex(column.field);
    db::Decimal total;
    for (int r = 0; source >= 0 && r < data.rowCount(); ++r) {
        const db::Value v = data.value(r, source);
        if (column.footerSum)
            total += report::toDecimal(v).value_or(db::Decimal());
        if (r >= kMeasuredRows)
            continue;
        // A picture prints as a thumbnail, not as its bytes.
        if (v.type() == db::Value::Type::Bytes) {
            w.fixed = w.widest = std::max(w.widest, kPictureWidth);
            continue;
        }
        take(text, report::displayText(v, column.displayFormat));
    }
    // The footer under the column is a number or a caption too.
    if (column.footerSum)
        take(titles, report::displayText(db::Value(total),
                                         column.footerText.isEmpty() ? column.displayFormat : column.footerText));
    else if (column.footerCount)
        take(titles, report::displayText(db::Value(data.rowCount()), column.footerText));
    else if (!column.footerText.isEmpty())
        take(titles, column.footerText);
    return w;
}

int pixels(double millimetres) { return int(std::ceil(millimetres / kMillimetresPerPixel)); }

// A column's widths from its texts as printed: as wide as its widest text
// or title, never narrower than what cannot wrap.
void fitToTexts(PrintColumn &column, const report::DataSource &data)
{
    const TextWidths w = measure(column, data);
    column.width = pixels(w.widest + kCellPadding);
    column.minimumWidth = pixels(w.fixed + kCellPadding);
}

// The smallest font a default layout shrinks to, points.
constexpr double kSmallestFont = 5;

// A band of totals under the columns, one cell per column with a footer;
// "合计" in the first column when it has none and no cell of the band names
// itself ("合计:" under a column).
struct Totals
{
    report::Band band{kRowHeight, {}};
    bool captioned = false;

    // Cells wrap where their column is narrower than their text (narrow
    // paper), as the rows above them do.
    void add(Item item, bool caption)
    {
        item.align = report::HAlign::Right;
        item.wordWrap = item.canGrow = true;
        band.items.append(item);
        captioned = captioned || caption;
    }
    std::optional<report::Band> finish(const Item &firstCell)
    {
        if (band.items.isEmpty())
            return std::nullopt;
        if (!captioned && band.items.first().x > firstCell.x) {
            Item label = cell(Item::Kind::Text, QStringLiteral("合计"), firstCell.x, firstCell.width);
            label.font = report::FontSpec{QString(), 0, true};
            label.wordWrap = label.canGrow = true;
            band.items.prepend(label);
        }
        return band;
    }
};

} // namespace

QString defaultReportTitle(int reportType, const QString &caption)
{
    if (const BillType *bt = BillType::find(reportType))
        return bt->titleText();
    return caption;
}

report::Template defaultGridTemplate(const QString &title, const QList<PrintColumn> &allColumns,
                                     const report::DataSource &data, const PrintGrouping &grouping,
                                     const std::optional<report::PageSetup> &page)
{
    report::Template t;
    t.name = title;
    t.font = kFont;

    QList<PrintColumn> columns;
    QList<double> naturals, fixed; // millimetres at the default font; fixed: its text, no padding
    double deciding = 0; // what chooses the page and the font
    for (PrintColumn c : allColumns) {
        if (!c.visible)
            continue;
        if (c.minimumWidth <= 0)
            c.minimumWidth = pixels(measure(c, data).fixed + kCellPadding);
        columns.append(c);
        fixed.append(std::max(0.0, c.minimumWidth * kMillimetresPerPixel - kCellPadding));
        const double minimum = fixed.last() + kCellPadding;
        naturals.append(std::max(std::max(1, c.width) * kMillimetresPerPixel, minimum));
        deciding += std::max(minimum, std::min(naturals.last(), kWrappedWidth));
    }
    // The paper and orientation chosen; else the columns choose between an
    // upright and a turned A4.
    if (page)
        t.page = *page;
    const auto printableWidth = [&t] { return t.page.pageWidth() - t.page.marginLeft - t.page.marginRight; };
    if (!page)
        t.page.landscape = deciding > printableWidth();
    const double printable = std::max(1.0, printableWidth());
    const double scale = deciding > 0 ? printable / deciding : 1;
    if (scale < 0.55)
        t.font.size = 7;
    else if (scale < 0.75)
        t.font.size = 8;
    // What cannot wrap (a figure, a date, a code) is never cut: the font
    // shrinks until it all fits.
    QList<double> minimums;
    double minimum = 0;
    for (;;) {
        minimums.clear();
        minimum = 0;
        for (double f : std::as_const(fixed)) {
            minimums.append(f * t.font.size / kFont.size + kCellPadding);
            minimum += minimums.last();
        }
        if (minimum <= printable || t.font.size <= kSmallestFont)
            break;
        t.font.size -= 0.5;
    }
    double natural = 0;
    for (qsizetype i = 0; i < naturals.size(); ++i) {
        naturals[i] = std::max(naturals[i], minimums[i]);
        natural += naturals[i];
    }
    // Together the columns fill the page, so none runs off its edge. Where
    // they are wider than the page, each keeps what cannot wrap and shares
    // the rest in the screen's proportions; texts wrap in their column.
    const auto widthOf = [&](qsizetype i) {
        if (natural <= printable)
            return naturals[i] * printable / natural;
        if (minimum >= printable)
            return minimums[i] * printable / minimum;
        return minimums[i] + (naturals[i] - minimums[i]) * (printable - minimum) / (natural - minimum);
    };

    // Lines centred on the page itself, also between unequal margins, and
    // within the printable width.
    const double side = std::max(t.page.marginLeft, t.page.marginRight);
    const double centredX = std::clamp(side - t.page.marginLeft, 0.0, printable);
    const double centredWidth = std::max(1.0, std::min(t.page.pageWidth() - 2 * side, printable - centredX));

    // Title: the company and the report's title.
    t.title = report::Band{18, {}};
    Item company = cell(Item::Kind::Expression, QStringLiteral("公司名称"), centredX, centredWidth, 8);
    company.border = false;
    company.align = report::HAlign::Center;
    company.font = report::FontSpec{QString(), 14, true};
    t.title->items.append(company);
    Item heading = cell(Item::Kind::Text, title, centredX, centredWidth, 7);
    heading.y = 9;
    heading.border = false;
    heading.align = report::HAlign::Center;
    heading.font = report::FontSpec{QString(), 12, true};
    t.title->items.append(heading);

    // Column titles on every page, the rows below them, the totals last.
    t.pageHeader = report::Band{kRowHeight, {}};
    t.detail = report::Band{kRowHeight, {}};
    Totals totals, groupTotals;
    double x = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const PrintColumn &c = columns[i];
        const double width = i + 1 == columns.size() ? printable - x : widthOf(i);
        Item caption = cell(Item::Kind::Text, c.title.isEmpty() ? c.field : c.title, x, width);
        caption.align = report::HAlign::Center;
        caption.font = report::FontSpec{QString(), 0, true};
        caption.wordWrap = caption.canGrow = true;
        t.pageHeader->items.append(caption);

        Item value = cell(Item::Kind::Field, c.field, x, width);
        const int source = data.columnIndex(c.field);
        const bool number = source >= 0 && kindOf(data, source, c.field) != ColumnKind::Text;
        value.align = c.alignment                             ? horizontal(c.alignment)
                      : c.displayFormat == PrintFlagFormat() ? report::HAlign::Center
                      : number                              ? report::HAlign::Right
                                                            : report::HAlign::Left;
        value.format = c.displayFormat;
        value.wordWrap = value.canGrow = true;
        value.hideRepeats = c.hideRepeats;
        t.detail->items.append(value);

        if (c.footerSum || c.footerCount) {
            Item total = cell(Item::Kind::Expression,
                              c.footerSum ? QStringLiteral("Sum(%1)").arg(quoted(c.field)) : QStringLiteral("Count()"), x,
                              width);
            total.format = c.footerText.isEmpty() && c.footerSum ? c.displayFormat : c.footerText;
            totals.add(total, c.footerCount);
        } else if (!c.footerText.isEmpty()) {
            totals.add(cell(Item::Kind::Text, c.footerText, x, width), true);
        }

        // The group footer: the summaries under this column, as the grid
        // joins them.
        QStringList parts;
        bool named = false;
        for (const grid::GroupSummary &s : grouping.summaries) {
            if (s.place != grid::GroupSummary::Place::GroupFooter || s.fieldName.compare(c.field, Qt::CaseInsensitive))
                continue;
            if (const QString e = summaryExpression(s); !e.isEmpty()) {
                parts << e;
                named = named || s.type == grid::FooterType::Count || s.type == grid::FooterType::StaticText;
            }
        }
        if (!parts.isEmpty())
            groupTotals.add(cell(Item::Kind::Expression, parts.join(QStringLiteral(" + ' ' + ")), x, width), named);
        x += width;
    }
    if (!columns.isEmpty())
        t.summary = totals.finish(t.detail->items.first());

    if (!grouping.field.isEmpty()) {
        // Each group under its row: the group's text and the group-row
        // summaries, two blanks apart; its footer row under its rows.
        report::Group group;
        group.expression = quoted(grouping.field);
        QString text = quoted(grouping.field);
        for (const grid::GroupSummary &s : grouping.summaries)
            if (s.place == grid::GroupSummary::Place::GroupRow)
                if (const QString e = summaryExpression(s); !e.isEmpty())
                    text += QStringLiteral(" + '  ' + ") + e;
        Item row = cell(Item::Kind::Expression, text, 0, printable);
        row.font = report::FontSpec{QString(), 0, true};
        row.wordWrap = row.canGrow = true;
        group.header = report::Band{kRowHeight, {row}};
        if (grouping.footers && !columns.isEmpty())
            group.footer = groupTotals.finish(t.detail->items.first());
        t.groups.append(group);
    }

    showPictures(t, data);

    t.pageFooter = report::Band{8, {}};
    Item pages = cell(Item::Kind::Expression, QStringLiteral("'第' + Page + '页/共' + TotalPages + '页'"), centredX,
                      centredWidth, 6);
    pages.y = 2;
    pages.border = false;
    pages.align = report::HAlign::Center;
    t.pageFooter->items.append(pages);
    return t;
}

namespace {

// Whether a column holds a value in any row.
bool holdsValues(const report::DataSource &data, int column)
{
    for (int r = 0; r < data.rowCount(); ++r)
        if (!data.value(r, column).isNull())
            return true;
    return false;
}

// Whether a column of a print view is money of one kind of the bills that
// share the view: the cash of the bill ("本次现收", "本次退款") or an amount
// ("对冲金额"); the other kind's rows leave it empty.
bool isMoneyOfItsOwn(const QString &name)
{
    return name.startsWith(QStringLiteral("本次")) || name.contains(QStringLiteral("金额"));
}

// The display format of a column of a kind.
QString formatOf(ColumnKind kind, const ReportDecimals &decimals)
{
    switch (kind) {
    case ColumnKind::Quantity: return numberFormat(decimals.quantity);
    case ColumnKind::Price: return numberFormat(decimals.price);
    case ColumnKind::Amount: return numberFormat(decimals.amount);
    case ColumnKind::Flag: return PrintFlagFormat();
    default: return {};
    }
}

// One column per field of the data set, but those named in `leaveOut` and
// keys ("...ID"), each as wide as its texts; quantities and amounts with a
// total where they add up.
QList<PrintColumn> dataColumns(const report::DataSource &data, const ReportDecimals &decimals,
                               const QStringList &leaveOut = {})
{
    QList<PrintColumn> columns;
    for (int c = 0; c < data.columnCount(); ++c) {
        const QString name = data.columnName(c);
        if (name.endsWith(QStringLiteral("ID"), Qt::CaseInsensitive) || leaveOut.contains(name, Qt::CaseInsensitive))
            continue;
        PrintColumn column;
        column.title = column.field = name;
        const ColumnKind kind = kindOf(data, c, name);
        column.displayFormat = formatOf(kind, decimals);
        column.footerSum = (kind == ColumnKind::Quantity || kind == ColumnKind::Amount) && totalled(name);
        fitToTexts(column, data);
        columns.append(column);
    }
    return columns;
}

// Rows of several bills (a "单据ID" column): each bill on its own page, its
// total under its lines; the bills' total after the last of several.
void groupByBill(report::Template &t, const report::DataSource &data)
{
    const int billIdColumn = data.columnIndex(u"单据ID");
    if (billIdColumn < 0)
        return;
    report::Group bill;
    bill.expression = quoted(data.columnName(billIdColumn));
    bill.newPage = true;
    bill.footer = t.summary;
    t.groups.append(bill);
    bool several = false;
    for (int r = 1; r < data.rowCount() && !several; ++r)
        several = !(data.value(r, billIdColumn) == data.value(0, billIdColumn));
    if (!several || !t.summary) {
        t.summary.reset();
        return;
    }
    for (Item &it : t.summary->items)
        if (it.kind == Item::Kind::Text && it.text == QStringLiteral("合计"))
            it.text = QStringLiteral("总计");
}

} // namespace

report::Template defaultReportTemplate(const QString &title, const report::DataSource &data,
                                       const ReportDecimals &decimals, const std::optional<report::PageSetup> &page)
{
    report::Template t = defaultGridTemplate(title, dataColumns(data, decimals), data, {}, page);
    groupByBill(t, data);
    return t;
}

report::Template defaultBillTemplate(const QString &title, const QStringList &allHeaderFields,
                                     const report::DataSource &data, const ReportDecimals &decimals,
                                     const QStringList &hiddenFields, const std::optional<report::PageSetup> &page)
{
    QStringList headerFields;
    for (const QString &name : allHeaderFields)
        if (!hiddenFields.contains(name, Qt::CaseInsensitive))
            headerFields << name;
    // The lines' columns: neither the header's, nor the hidden ones, nor the
    // bill's type (the title names it; a bill whose header lists it shows it
    // there), nor, where no line fills them, those of a bill without lines
    // and the money of the other kind of bill sharing the print view.
    // Empty goods columns (a size, a colour no goods has) stay, as the
    // window shows them.
    QStringList leaveOut = allHeaderFields + hiddenFields;
    leaveOut << QStringLiteral("单据类型");
    const int itemNo = data.columnIndex(QStringLiteral("序号"));
    const bool noLines = itemNo >= 0 && !holdsValues(data, itemNo);
    for (int c = 0; c < data.columnCount(); ++c)
        if (!holdsValues(data, c) && (noLines || isMoneyOfItsOwn(data.columnName(c))))
            leaveOut << data.columnName(c);
    report::Template t = defaultGridTemplate(title, dataColumns(data, decimals, leaveOut), data, {}, page);
    groupByBill(t, data);
    if (t.groups.isEmpty())
        return t;
    // The header: "label：value", three to a row; a value too long for its
    // cell gets a row of its own below them, as high as its text wraps, so
    // nothing runs into its neighbour.
    const double printable = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    const TextMeasure measure(t.font);
    struct Field
    {
        QString name;
        QString format;
        QStringList texts; // as each bill shows it
    };
    QList<Field> fields;
    double labelWidth = 0;
    for (const QString &name : headerFields) {
        const int c = data.columnIndex(name);
        if (c < 0)
            continue;
        Field field{name, {}, {}};
        field.format = formatOf(kindOf(data, c, name), decimals);
        for (int r = 0; r < std::min(data.rowCount(), kMeasuredRows); ++r)
            field.texts << report::displayText(data.value(r, c), field.format);
        labelWidth = std::max(labelWidth, measure.width(name + QStringLiteral("：")) + kCellPadding);
        fields.append(field);
    }
    const double third = printable / 3;
    labelWidth = std::min(labelWidth, third / 2);
    const auto fits = [&](const Field &f) {
        return std::all_of(f.texts.begin(), f.texts.end(),
                           [&](const QString &s) { return measure.width(s) + kCellPadding <= third - labelWidth; });
    };
    report::Band header{0, {}};
    const auto place = [&](const Field &f, double x, double y, double valueWidth, double height) {
        Item label = cell(Item::Kind::Text, f.name + QStringLiteral("："), x, labelWidth);
        Item value = cell(Item::Kind::Field, f.name, x + labelWidth, valueWidth, height);
        value.format = f.format;
        value.wordWrap = true;
        value.valign = report::VAlign::Top;
        label.valign = report::VAlign::Top;
        for (Item *it : {&label, &value}) {
            it->y = y;
            it->border = false;
            header.items.append(*it);
        }
    };
    int i = 0;
    for (const Field &f : std::as_const(fields))
        if (fits(f)) {
            place(f, (i % 3) * third, (i / 3) * kRowHeight, third - labelWidth, kRowHeight);
            ++i;
        }
    double y = ((i + 2) / 3) * kRowHeight;
    for (const Field &f : std::as_const(fields)) {
        if (fits(f))
            continue;
        const double width = printable - labelWidth;
        double height = kRowHeight;
        for (const QString &s : f.texts)
            height = std::max(height, measure.height(s, width - 1.0) + 1.0);
        place(f, 0, y, width, height);
        y += height;
    }
    // The column titles follow the header, above the first line, instead of
    // standing over the header at the top of the page.
    const double captionsTop = y + 2;
    const std::optional<report::Band> captions = std::exchange(t.pageHeader, std::nullopt);
    for (report::Item caption : captions->items) {
        caption.y = captionsTop;
        header.items.append(caption);
    }
    header.height = captionsTop + kRowHeight;
    // Each bill's document opens with the title, as its own print does: the
    // bills of one print each start a new page, where a title band (once a
    // report) would stand over the first bill alone.
    if (t.title) {
        for (report::Item &it : header.items)
            it.y += t.title->height;
        header.items = t.title->items + header.items;
        header.height += t.title->height;
        t.title.reset();
    }
    t.groups.first().header = header;
    return t;
}
