#include "app/core/printing/DefaultTemplates.h"

#include "app/core/kit/BillType.h"
#include "platform/report/DataSource.h"

namespace {

using report::Item;

constexpr double kRowHeight = 6;
constexpr double kMillimetresPerPixel = 25.4 / 96;
constexpr int kDefaultWidth = 80; // pixels, a column of the report default

// PerUnit: a count per unit or package ("单位含数", "重量含数"), shown as a
// quantity but never totalled.
enum class ColumnKind { Text, Integer, Quantity, PerUnit, Price, Amount };

// What the first values of a column are; Text when they are no numbers.
ColumnKind kindOf(const report::DataSource &data, int column, const QString &name)
{
    for (int r = 0; r < std::min(data.rowCount(), 20); ++r) {
        const db::Value v = data.value(r, column);
        switch (v.type()) {
        case db::Value::Type::Null:
            continue;
        case db::Value::Type::Int:
            return ColumnKind::Integer;
        case db::Value::Type::Decimal:
        case db::Value::Type::Double:
            if (name.contains(QStringLiteral("含数")))
                return ColumnKind::PerUnit;
            if (name.contains(QStringLiteral("数量")) || name.contains(QStringLiteral("数")) ||
                name.contains(QStringLiteral("QTY"), Qt::CaseInsensitive))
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

} // namespace

QString defaultReportTitle(int reportType, const QString &caption)
{
    if (const BillType *bt = BillType::find(reportType))
        return bt->titleText();
    return caption;
}

report::Template defaultGridTemplate(const QString &title, const QList<PrintColumn> &allColumns,
                                     const report::DataSource &data)
{
    report::Template t;
    t.name = title;
    t.font = report::FontSpec{QStringLiteral("SimSun"), 9};

    QList<PrintColumn> columns;
    double natural = 0; // millimetres at the screen's widths
    for (const PrintColumn &c : allColumns) {
        if (!c.visible)
            continue;
        columns.append(c);
        natural += std::max(1, c.width) * kMillimetresPerPixel;
    }
    const auto printableWidth = [&t] { return t.page.pageWidth() - t.page.marginLeft - t.page.marginRight; };
    t.page.landscape = natural > printableWidth();
    const double printable = printableWidth();
    // Every column keeps its share of the screen's width and together they
    // fill the page, so none runs off its edge; texts wrap in their column.
    const double scale = natural > 0 ? printable / natural : 1;
    if (scale < 0.55)
        t.font.size = 7;
    else if (scale < 0.75)
        t.font.size = 8;

    // Title: the company and the report's title.
    t.title = report::Band{18, {}};
    Item company = cell(Item::Kind::Expression, QStringLiteral("公司名称"), 0, printable, 8);
    company.border = false;
    company.align = report::HAlign::Center;
    company.font = report::FontSpec{QString(), 14, true};
    t.title->items.append(company);
    Item heading = cell(Item::Kind::Text, title, 0, printable, 7);
    heading.y = 9;
    heading.border = false;
    heading.align = report::HAlign::Center;
    heading.font = report::FontSpec{QString(), 12, true};
    t.title->items.append(heading);

    // Column titles on every page, the rows below them, the totals last.
    t.pageHeader = report::Band{kRowHeight, {}};
    t.detail = report::Band{kRowHeight, {}};
    report::Band totals{kRowHeight, {}};
    bool anyTotal = false;
    double x = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const PrintColumn &c = columns[i];
        const double width = i + 1 == columns.size() ? printable - x : std::max(1, c.width) * kMillimetresPerPixel * scale;
        Item caption = cell(Item::Kind::Text, c.title.isEmpty() ? c.field : c.title, x, width);
        caption.align = report::HAlign::Center;
        caption.font = report::FontSpec{QString(), 0, true};
        caption.wordWrap = caption.canGrow = true;
        t.pageHeader->items.append(caption);

        Item value = cell(Item::Kind::Field, c.field, x, width);
        const int source = data.columnIndex(c.field);
        const bool number = source >= 0 && kindOf(data, source, c.field) != ColumnKind::Text;
        value.align = c.alignment ? horizontal(c.alignment) : (number ? report::HAlign::Right : report::HAlign::Left);
        value.format = c.displayFormat;
        value.wordWrap = value.canGrow = true;
        t.detail->items.append(value);

        if (c.footerSum || c.footerCount) {
            Item total = cell(Item::Kind::Expression,
                              c.footerSum ? QStringLiteral("Sum(%1)").arg(quoted(c.field)) : QStringLiteral("Count()"), x,
                              width);
            total.align = report::HAlign::Right;
            total.format = c.footerText.isEmpty() && c.footerSum ? c.displayFormat : c.footerText;
            totals.items.append(total);
            anyTotal = true;
        } else if (!c.footerText.isEmpty()) {
            Item fixed = cell(Item::Kind::Text, c.footerText, x, width);
            fixed.align = report::HAlign::Right;
            totals.items.append(fixed);
            anyTotal = true;
        }
        x += width;
    }
    if (anyTotal) {
        // "合计" stands in the first column when that one has no footer.
        const PrintColumn &first = columns.first();
        if (!first.footerSum && !first.footerCount && first.footerText.isEmpty()) {
            Item label = cell(Item::Kind::Text, QStringLiteral("合计"), 0, t.detail->items.first().width);
            label.font = report::FontSpec{QString(), 0, true};
            totals.items.prepend(label);
        }
        t.summary = totals;
    }

    showPictures(t, data);

    t.pageFooter = report::Band{8, {}};
    Item pages = cell(Item::Kind::Expression, QStringLiteral("'第' + Page + '页/共' + TotalPages + '页'"), 0, printable, 6);
    pages.y = 2;
    pages.border = false;
    pages.align = report::HAlign::Center;
    t.pageFooter->items.append(pages);
    return t;
}

namespace {

// One column per field of the data set, but those named in `leaveOut` and
// keys ("...ID"); quantities and amounts with a total.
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
        column.width = kDefaultWidth;
        switch (kindOf(data, c, name)) {
        case ColumnKind::Text:
        case ColumnKind::Integer:
            break;
        case ColumnKind::Quantity:
            column.displayFormat = numberFormat(decimals.quantity);
            column.footerSum = true;
            break;
        case ColumnKind::PerUnit:
            column.displayFormat = numberFormat(decimals.quantity);
            break;
        case ColumnKind::Price:
            column.displayFormat = numberFormat(decimals.price);
            break;
        case ColumnKind::Amount:
            column.displayFormat = numberFormat(decimals.amount);
            column.footerSum = true;
            break;
        }
        columns.append(column);
    }
    return columns;
}

// Rows of several bills (a "单据ID" column): each bill on its own page, its
// total under its lines.
void groupByBill(report::Template &t, const report::DataSource &data)
{
    const int billIdColumn = data.columnIndex(u"单据ID");
    if (billIdColumn < 0)
        return;
    report::Group bill;
    bill.expression = quoted(data.columnName(billIdColumn));
    bill.newPage = true;
    bill.footer = std::exchange(t.summary, std::nullopt);
    t.groups.append(bill);
}

} // namespace

report::Template defaultReportTemplate(const QString &title, const report::DataSource &data,
                                       const ReportDecimals &decimals)
{
    report::Template t = defaultGridTemplate(title, dataColumns(data, decimals), data);
    groupByBill(t, data);
    return t;
}

report::Template defaultBillTemplate(const QString &title, const QStringList &headerFields,
                                     const report::DataSource &data, const ReportDecimals &decimals)
{
    report::Template t = defaultGridTemplate(title, dataColumns(data, decimals, headerFields), data);
    groupByBill(t, data);
    if (t.groups.isEmpty())
        return t;
    // The header: "label：value", three to a row.
    const double printable = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    const double width = printable / 3;
    report::Band header{0, {}};
    int i = 0;
    for (const QString &field : headerFields) {
        const int c = data.columnIndex(field);
        if (c < 0)
            continue;
        const ColumnKind kind = kindOf(data, c, field);
        const double x = (i % 3) * width;
        const double y = (i / 3) * kRowHeight;
        Item label = cell(Item::Kind::Text, field + QStringLiteral("："), x, width * 0.35);
        Item value = cell(Item::Kind::Field, field, x + width * 0.35, width * 0.65);
        if (kind == ColumnKind::Quantity || kind == ColumnKind::PerUnit)
            value.format = numberFormat(decimals.quantity);
        else if (kind == ColumnKind::Price)
            value.format = numberFormat(decimals.price);
        else if (kind == ColumnKind::Amount)
            value.format = numberFormat(decimals.amount);
        for (Item *it : {&label, &value}) {
            it->y = y;
            it->border = false;
            header.items.append(*it);
        }
        ++i;
    }
    // The column titles follow the header, above the first line, instead of
    // standing over the header at the top of the page.
    const double captionsTop = ((i + 2) / 3) * kRowHeight + 2;
    const std::optional<report::Band> captions = std::exchange(t.pageHeader, std::nullopt);
    for (report::Item caption : captions->items) {
        caption.y = captionsTop;
        header.items.append(caption);
    }
    header.height = captionsTop + kRowHeight;
    t.groups.first().header = header;
    return t;
}
