#include "app/core/printing/DefaultTemplates.h"

#include "app/core/mainwindow/BillType.h"
#include "platform/report/DataSource.h"

namespace {

using report::Item;

constexpr double kRowHeight = 6;
constexpr double kMinColumn = 14;

enum class ColumnKind { Text, Integer, Quantity, Price, Amount };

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

// A name as an expression operand.
QString quoted(const QString &name)
{
    QString n = name;
    n.replace(u']', u' ');
    return u'[' + n + u']';
}

} // namespace

QString defaultReportTitle(int reportType, const QString &caption)
{
    if (const BillType *bt = BillType::find(reportType))
        return bt->titleText();
    return caption;
}

report::Template defaultReportTemplate(const QString &title, const report::DataSource &data,
                                       const ReportDecimals &decimals)
{
    report::Template t;
    t.name = title;
    t.font = report::FontSpec{QStringLiteral("SimSun"), 9};

    struct Column
    {
        QString name;
        ColumnKind kind;
    };
    QList<Column> columns;
    const int billIdColumn = data.columnIndex(u"单据ID");
    for (int c = 0; c < data.columnCount(); ++c) {
        const QString name = data.columnName(c);
        if (name.endsWith(QStringLiteral("ID"), Qt::CaseInsensitive))
            continue;
        columns.append({name, kindOf(data, c, name)});
    }
    double printable = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    if (columns.size() * kMinColumn > printable) {
        t.page.landscape = true;
        printable = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    }
    const double width = columns.isEmpty() ? printable : std::max(kMinColumn, printable / columns.size());
    if (columns.size() * width > printable)
        t.font.size = 7;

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

    // Column captions on every page, the rows below them.
    t.pageHeader = report::Band{kRowHeight, {}};
    t.detail = report::Band{kRowHeight, {}};
    QString totals;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        const double x = i * width;
        Item caption = cell(Item::Kind::Text, c.name, x, width);
        caption.align = report::HAlign::Center;
        caption.font = report::FontSpec{QString(), 0, true};
        t.pageHeader->items.append(caption);
        Item value = cell(Item::Kind::Field, c.name, x, width);
        switch (c.kind) {
        case ColumnKind::Text:
            value.wordWrap = value.canGrow = true;
            break;
        case ColumnKind::Integer:
            value.align = report::HAlign::Right;
            break;
        case ColumnKind::Quantity:
            value.align = report::HAlign::Right;
            value.format = numberFormat(decimals.quantity);
            break;
        case ColumnKind::Price:
            value.align = report::HAlign::Right;
            value.format = numberFormat(decimals.price);
            break;
        case ColumnKind::Amount:
            value.align = report::HAlign::Right;
            value.format = numberFormat(decimals.amount);
            break;
        }
        t.detail->items.append(value);
    }

    // Totals of quantities and amounts, per bill and for the whole.
    auto totalsBand = [&](const QString &label) {
        report::Band band{kRowHeight, {}};
        bool any = false;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const Column &c = columns[i];
            if (c.kind != ColumnKind::Quantity && c.kind != ColumnKind::Amount)
                continue;
            Item sum = cell(Item::Kind::Expression, QStringLiteral("Sum(%1)").arg(quoted(c.name)), i * width, width);
            sum.align = report::HAlign::Right;
            sum.format = numberFormat(c.kind == ColumnKind::Quantity ? decimals.quantity : decimals.amount);
            band.items.append(sum);
            any = true;
        }
        if (!any)
            return std::optional<report::Band>();
        band.items.prepend(cell(Item::Kind::Text, label, 0, width));
        return std::optional<report::Band>(band);
    };
    if (billIdColumn >= 0) {
        report::Group bill;
        bill.expression = quoted(data.columnName(billIdColumn));
        bill.newPage = true;
        bill.footer = totalsBand(QStringLiteral("合计"));
        t.groups.append(bill);
    } else {
        t.summary = totalsBand(QStringLiteral("合计"));
    }

    t.pageFooter = report::Band{8, {}};
    Item pages = cell(Item::Kind::Expression, QStringLiteral("'第' + Page + '页/共' + TotalPages + '页'"), 0, printable, 6);
    pages.y = 2;
    pages.border = false;
    pages.align = report::HAlign::Center;
    t.pageFooter->items.append(pages);
    return t;
}
