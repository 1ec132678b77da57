/*
 * Lays out a report template over its data sources, either into pages of drawing steps or into a
 * workbook table of the same rows. Renderer collects the sources, variables and progress callback,
 * and builds a new Layout for each call. Layout compiles each band's items into font indexes,
 * pictures and parsed expressions; placeRows then walks the detail rows, placing group headers,
 * footers and the summary through place. place either emits page ops or, while m_table is set,
 * appends a table row. Layout is also the expression scope: names resolve to slots read from
 * m_ctx, which place sets before anything is evaluated, and texts needing TotalPages are filled in
 * only after the last page.
 */
#include "platform/report/Renderer.h"

#include "platform/report/DataSource.h"
#include "platform/report/Expression.h"
#include "platform/report/Formatting.h"
#include "platform/grid/GridSnapshot.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <algorithm>
#include <optional>
#include <vector>

namespace report {

namespace {

// Texts are measured (for bands that grow) at the resolution they are laid
// out at on every device; 1 mm = 28.35 px.
constexpr double kMeasureDpi = kLayoutDpi;
// 720 / 25.4 gives about 28.35 measuring pixels per millimetre; heightOf divides by it to turn
// measured pixels back into millimetres.
constexpr double kMeasurePxPerMm = kMeasureDpi / 25.4;
// A picture read from a field is kept at no more than this resolution for its
// box, so a report of many large pictures stays small.
constexpr double kFieldPictureDpi = 200;

// An item of a band made ready to place. item points into the template that Layout references, so
// it stays valid for the Layout's lifetime.
struct CompiledItem
{
    const Item *item = nullptr;
    // Set for Field items, for Picture items that name a field, and for Expression items whose
    // text parsed.
    std::optional<Expression> expression; // Field and Expression items
    // Index into m_out.fonts(); registered only for Text, Field and Expression items and left 0
    // for the rest.
    int font = 0;
    // A picture stored in the template; stays -1 when there is none or its bytes do not load, and
    // emitBand then skips the item.
    int picture = -1;
    // Such a text is left empty while laying out, and run evaluates it once the page count is
    // final.
    bool deferred = false; // needs TotalPages
    // A picture item bound to a field: the row's picture, fitted to its box.
    bool fieldPicture() const { return item->kind == Item::Kind::Picture && expression.has_value(); }
};

// A row's picture from a field: its index in the report and the height it
// takes when fitted to its item's box with its aspect kept.
struct RowPicture
{
    // -1 when the item shows no picture in this row.
    int index = -1;
    // In millimetres.
    double height = 0;
};

struct CompiledBand
{
    const Band *band = nullptr;
    QList<CompiledItem> items;
    // True when any item can grow with word wrap, or is a field picture; only then does heightOf
    // measure anything.
    bool grows = false;
};

// A row context: the current row and the rows totals run over.
struct Context
{
    // -1 means there is no current row, and detail fields then read null.
    int row = -1;
    // The half-open range [begin, end) of rows that totals run over.
    int begin = 0, end = 0;
    // 1-based number of a detail row within its innermost group; 0 for every other band.
    int line = 0;
};

// A text op waiting for TotalPages: page and op locate it in m_out, and context replays the row it
// was placed for.
struct Deferred
{
    int page;
    qsizetype op;
    const CompiledItem *item;
    Context context;
};

// Used once per render or table call: its state (pages, slots, compiled bands) is built up as it
// runs.
class Layout final : public ExpressionScope
{
public:
    Layout(const Template &t, const QList<QPair<QString, const DataSource *>> &sources,
           const QHash<QString, db::Value> &variables, const std::function<bool(int)> &progress)
        : m_t(t), m_sources(sources), m_variables(variables), m_progress(progress)
    {
        // The loop does not stop at a match, so when several aliases match dataSet
        // case-insensitively, the last one becomes the detail source.
        for (qsizetype i = 0; i < m_sources.size(); ++i)
            if (!t.dataSet.isEmpty() && m_sources[i].first.compare(t.dataSet, Qt::CaseInsensitive) == 0)
                m_detailIndex = int(i);
        // With no match, or no dataSet at all, the first source is the detail source; with no
        // sources there are no rows.
        if (m_detailIndex < 0 && !m_sources.isEmpty())
            m_detailIndex = 0;
        m_detail = m_detailIndex >= 0 ? m_sources[m_detailIndex].second : nullptr;
        m_rows = m_detail ? m_detail->rowCount() : 0;
        // A 1×1 image set to kMeasureDpi (720 / 0.0254 ≈ 28346 dots per metre) lets QFontMetricsF
        // measure at the layout resolution without a screen.
        m_measure = QImage(1, 1, QImage::Format_Mono);
        m_measure.setDotsPerMeterX(int(kMeasureDpi / 0.0254));
        m_measure.setDotsPerMeterY(int(kMeasureDpi / 0.0254));
        // Taken once, so DATE, TIME and NOW give the same moment on every page of a report.
        m_now = QDateTime::currentDateTime();
    }

    RenderedReport run();
    grid::GridSnapshot table();

    // ExpressionScope
    int resolve(const QString &qualifier, const QString &name) override;
    db::Value value(int slot) override;
    int rangeBegin() const override { return m_ctx.begin; }
    int rangeEnd() const override { return m_ctx.end; }
    int currentRow() const override { return m_ctx.row; }
    void setCurrentRow(int row) override { m_ctx.row = row; }
    void warn(const QString &message) override { m_out.addWarning(message); }

private:
    enum class SlotKind { Field, Variable, Page, TotalPages, Line, Date, Time, Now };
    struct Slot
    {
        SlotKind kind;
        int source = -1;
        int column = -1;
        QString variable;
    };

    bool compileAll();
    void placeRows();
    std::optional<CompiledBand> compile(const std::optional<Band> &band);
    FontSpec fontOf(const Item &item) const;
    QString textOf(const CompiledItem &ci);
    QList<RowPicture> picturesOf(const CompiledBand &band);
    double heightOf(const CompiledBand &band, const QList<QString> &texts, const QList<RowPicture> &pictures);
    void place(const std::optional<CompiledBand> &band, const Context &ctx, bool body = true);
    void emitBand(const CompiledBand &band, const QList<QString> &texts, const QList<RowPicture> &pictures, double top,
                  double height);
    void startPage(int nextRow);
    void finishPage();
    // The 1e-6 mm tolerance lets a band that ends exactly at the body's bottom still fit despite
    // rounding.
    bool fits(double height) const { return m_y + height <= m_bodyBottom + 1e-6; }
    QList<const Item *> captionRow() const;
    int tableColumnOf(const Item &item) const;
    void addTableRow(const std::optional<CompiledBand> &band);
    // Every resolve adds a fresh slot, even for a name already seen; the slot number is its
    // position.
    int addSlot(Slot s)
    {
        m_slots.append(std::move(s));
        return int(m_slots.size() - 1);
    }

    const Template &m_t;
    const QList<QPair<QString, const DataSource *>> &m_sources;
    const QHash<QString, db::Value> &m_variables;
    const std::function<bool(int)> &m_progress;
    // Index of the detail source in m_sources, -1 when there are no sources.
    int m_detailIndex = -1;
    const DataSource *m_detail = nullptr;
    int m_rows = 0;

    RenderedReport m_out;
    QList<Slot> m_slots;
    Context m_ctx;
    QImage m_measure;
    QDateTime m_now;
    // Font metrics cached by font index, created lazily in heightOf.
    std::vector<std::optional<QFontMetricsF>> m_metrics;

    std::optional<CompiledBand> m_title, m_pageHeader, m_detailBand, m_summary, m_pageFooter;
    QList<std::optional<CompiledBand>> m_groupHeaders, m_groupFooters;
    QList<std::optional<Expression>> m_groupKeys;

    // -1 until the first startPage; PAGE reads m_page + 1.
    int m_page = -1;
    double m_y = 0;
    double m_bodyBottom = 0;
    // Set once a body band is on the page, so a band too tall for an empty page is still placed
    // there rather than breaking page after page.
    bool m_pageHasBody = false;
    // The texts of the last detail row while detail rows follow each other
    // on one page (hideRepeats); a page or a group band ends the run.
    QList<QString> m_runTexts;
    bool m_inRun = false;
    // The last detail row placed; the page footer is evaluated with it.
    int m_lastRow = -1;
    // Set when the progress callback returns false; place does nothing afterwards.
    bool m_stopped = false;
    QList<Deferred> m_deferred;

    // Set while the rows are taken as a table instead of laid out on pages.
    grid::GridSnapshot *m_table = nullptr;
    QList<int> m_tableItems;          // the detail item of each column
    QList<const Item *> m_captions;   // the column titles, left out of group rows
    // Per column: whether a detail row had a value, and whether every such
    // value was a number (a date). The totals under a column are typed by
    // the workbook (GridSnapshot::totalsAreNumbers).
    struct ColumnKind
    {
        bool seen = false, numeric = true, date = true;
        void note(const db::Value &v);
    };
    QList<ColumnKind> m_kinds;
};

// Nulls are skipped. numeric and date stay true only while every non-null value has their type:
// Int, null, Double leaves numeric true and date false.
void Layout::ColumnKind::note(const db::Value &v)
{
    if (v.isNull())
        return;
    const db::Value::Type t = v.type();
    numeric = numeric && (t == db::Value::Type::Int || t == db::Value::Type::Decimal || t == db::Value::Type::Double);
    date = date && (t == db::Value::Type::Date || t == db::Value::Type::DateTime);
    seen = true;
}

FontSpec Layout::fontOf(const Item &item) const
{
    return effectiveFont(m_t.font, item.font);
}

// An absent band compiles to nullopt, and place skips it.
std::optional<CompiledBand> Layout::compile(const std::optional<Band> &band)
{
    if (!band)
        return std::nullopt;
    CompiledBand cb;
    cb.band = &*band;
    for (const Item &it : band->items) {
        CompiledItem ci;
        ci.item = &it;
        // fontIndex gives one index to equal fonts, so items sharing a font share an entry.
        if (it.kind == Item::Kind::Text || it.kind == Item::Kind::Field || it.kind == Item::Kind::Expression)
            ci.font = m_out.fontIndex(fontOf(it));
        if (it.kind == Item::Kind::Field || (it.kind == Item::Kind::Picture && !it.field.trimmed().isEmpty())) {
            // A field is the expression of its name, qualified when it names a data set.
            QString name = it.field.trimmed();
            QString qualifier;
            // dot > 0 means a leading dot never makes a qualifier. "Orders.Total" is split only
            // when a source is called Orders (in any case); otherwise the whole text stays the
            // name.
            if (const qsizetype dot = name.indexOf(u'.'); dot > 0) {
                const QString alias = name.left(dot);
                for (const auto &s : m_sources)
                    if (s.first.compare(alias, Qt::CaseInsensitive) == 0) {
                        qualifier = alias;
                        name = name.mid(dot + 1);
                    }
            }
            // A ']' in the name would close the bracket early, so it becomes a space: "Qty]x"
            // parses as "[Qty x]".
            name.replace(u']', u' ');
            const QString text = qualifier.isEmpty() ? QString(u'[' + name + u']')
                                                     : QString(u'[' + qualifier + QStringLiteral("].[") + name + u']');
            ci.expression = Expression::parse(text);
        } else if (it.kind == Item::Kind::Expression) {
            QString error;
            ci.expression = Expression::parse(it.expression, &error);
            if (!ci.expression)
                m_out.addWarning(error);
        } else if (it.kind == Item::Kind::Picture && !it.picture.isEmpty()) {
            QImage img;
            if (img.loadFromData(it.picture))
                ci.picture = m_out.addPicture(img);
        }
        // A text using TotalPages is left for run to fill after the last page.
        ci.deferred = ci.expression && ci.expression->usesTotalPages();
        cb.grows = cb.grows || (it.canGrow && it.wordWrap) || ci.fieldPicture();
        cb.items.append(std::move(ci));
    }
    return cb;
}

// Lookup order: a qualified name only searches its source; otherwise the detail source's columns,
// then the other sources in turn, then variables, then the system names. -1 when nothing matches.
int Layout::resolve(const QString &qualifier, const QString &name)
{
    if (!qualifier.isEmpty()) {
        for (qsizetype i = 0; i < m_sources.size(); ++i)
            if (m_sources[i].first.compare(qualifier, Qt::CaseInsensitive) == 0) {
                const int col = m_sources[i].second->columnIndex(name);
                return col < 0 ? -1 : addSlot({SlotKind::Field, int(i), col, {}});
            }
        return -1;
    }
    if (m_detail) {
        if (const int col = m_detail->columnIndex(name); col >= 0)
            return addSlot({SlotKind::Field, m_detailIndex, col, {}});
    }
    for (qsizetype i = 0; i < m_sources.size(); ++i) {
        if (int(i) == m_detailIndex)
            continue;
        if (const int col = m_sources[i].second->columnIndex(name); col >= 0)
            return addSlot({SlotKind::Field, int(i), col, {}});
    }
    // Variable keys are stored upper-cased by setVariable, so variables and system names match in
    // any case.
    const QString upper = name.toUpper();
    if (m_variables.contains(upper))
        return addSlot({SlotKind::Variable, -1, -1, upper});
    static const QList<QPair<QString, SlotKind>> system = {
        {QStringLiteral("PAGE"), SlotKind::Page},   {QStringLiteral("TOTALPAGES"), SlotKind::TotalPages},
        {QStringLiteral("LINE"), SlotKind::Line},   {QStringLiteral("DATE"), SlotKind::Date},
        {QStringLiteral("TIME"), SlotKind::Time},   {QStringLiteral("NOW"), SlotKind::Now}};
    for (const auto &[n, kind] : system)
        if (upper == n)
            return addSlot({kind, -1, -1, {}});
    return -1;
}

// Reads a slot for the current context; the switch covers every SlotKind.
db::Value Layout::value(int slot)
{
    const Slot &s = m_slots.at(slot);
    switch (s.kind) {
    case SlotKind::Field: {
        const DataSource *src = m_sources.at(s.source).second;
        // Detail fields follow m_ctx.row and are null outside [0, m_rows), such as in a summary
        // over no rows, where the row is -1.
        if (s.source == m_detailIndex)
            return m_ctx.row >= 0 && m_ctx.row < m_rows ? src->value(m_ctx.row, s.column) : db::Value();
        // Other sources always give their first row, or null when they are empty.
        return src->rowCount() > 0 ? src->value(0, s.column) : db::Value();
    }
    case SlotKind::Variable:
        return m_variables.value(s.variable);
    case SlotKind::Page:
        return m_page + 1;
    case SlotKind::TotalPages:
        // The page count at the time of the call; this is the final count only in run's last loop,
        // which is why such texts are deferred.
        return int(m_out.pageCount());
    case SlotKind::Line:
        return m_ctx.line;
    case SlotKind::Date:
        return m_now.date();
    case SlotKind::Time:
        return m_now.time();
    case SlotKind::Now:
        return m_now;
    }
    return {};
}

// Text items give their fixed text; Field and Expression items give their formatted value, or
// nothing when unparsed or deferred; Line, Box and Picture give nothing.
QString Layout::textOf(const CompiledItem &ci)
{
    const Item &it = *ci.item;
    switch (it.kind) {
    case Item::Kind::Text:
        return it.text;
    case Item::Kind::Field:
    case Item::Kind::Expression:
        if (!ci.expression || ci.deferred)
            return {};
        return displayText(ci.expression->evaluate(*this), it.format);
    default:
        return {};
    }
}

// The pictures the band's field pictures show in the row at hand, read and
// scaled down once per row; bytes that are no picture show nothing.
QList<RowPicture> Layout::picturesOf(const CompiledBand &band)
{
    // Indexed like band.items, with index -1 for items showing no picture.
    QList<RowPicture> pictures(band.items.size());
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        const CompiledItem &ci = band.items[i];
        if (!ci.fieldPicture())
            continue;
        const Item &it = *ci.item;
        const db::Value v = ci.expression->evaluate(*this);
        // A value that is not bytes, or an item with no width or height, shows no picture.
        if (v.type() != db::Value::Type::Bytes || it.width <= 0 || it.height <= 0)
            continue;
        QByteArray bytes = v.toByteArray();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // reader.size() reads only the image header, so the full-size picture is never decoded
        // when it is to be scaled down.
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty())
            continue;
        // A 1000×500 px image in a 40×40 mm box fits as 40×20 mm; at 200 dpi it is kept as 314×157
        // px.
        const QSizeF fitted = QSizeF(size).scaled(QSizeF(it.width, it.height), Qt::KeepAspectRatio);
        const QSize kept(std::max(1, int(fitted.width() * kFieldPictureDpi / 25.4)),
                         std::max(1, int(fitted.height() * kFieldPictureDpi / 25.4)));
        // Only scales down: a picture smaller than its kept size is read as it is.
        if (kept.width() < size.width())
            reader.setScaledSize(kept);
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        // Every row adds its picture to the report as a new entry, even for the same bytes.
        pictures[i] = {m_out.addPicture(image), fitted.height()};
    }
    return pictures;
}

// The band's own height is the minimum; growing items can only raise it.
double Layout::heightOf(const CompiledBand &band, const QList<QString> &texts, const QList<RowPicture> &pictures)
{
    double h = band.band->height;
    if (!band.grows)
        return h;
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        const CompiledItem &ci = band.items[i];
        const Item &it = *ci.item;
        // A field picture reaches its item's top plus its fitted height.
        if (pictures[i].index >= 0) {
            h = std::max(h, it.y + pictures[i].height);
            continue;
        }
        if (!(it.canGrow && it.wordWrap) || texts[i].isEmpty())
            continue;
        // Metrics are created on first use for each font index and then reused.
        if (m_metrics.size() <= size_t(ci.font))
            m_metrics.resize(ci.font + 1);
        auto &fm = m_metrics[size_t(ci.font)];
        if (!fm)
            fm.emplace(toQFont(m_out.fonts().at(ci.font)), &m_measure);
        // Measured at 720 dpi in the item's width less 1 mm, with no limit on height. Three lines
        // measuring 113 px at y = 2 mm give 2 + 113 / 28.35 + 1 ≈ 7 mm.
        const QRectF need = fm->boundingRect(QRectF(0, 0, std::max(1.0, (it.width - 1.0) * kMeasurePxPerMm), 1e6),
                                             Qt::TextWordWrap, texts[i]);
        h = std::max(h, it.y + need.height() / kMeasurePxPerMm + 1.0);
    }
    return h;
}

void Layout::emitBand(const CompiledBand &band, const QList<QString> &texts, const QList<RowPicture> &pictures,
                      double top, double height)
{
    // Ops go to the current page; positions are offset by the left margin and the band's top.
    QList<PageOp> &ops = m_out.pageRef(m_page);
    const double left = m_t.page.marginLeft;
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        const CompiledItem &ci = band.items[i];
        const Item &it = *ci.item;
        PageOp op;
        op.lineWidth = float(it.lineWidth);
        double h = it.height;
        // A growing wrapped text stretches to the band's bottom, so its frame and vertical
        // alignment follow the grown band.
        if (it.canGrow && it.wordWrap)
            h = std::max(h, height - it.y);
        op.rect = QRectF(left + it.x, top + it.y, it.width, h);
        switch (it.kind) {
        case Item::Kind::Line:
            op.kind = PageOp::Kind::Line;
            break;
        case Item::Kind::Box:
            op.kind = PageOp::Kind::Box;
            break;
        case Item::Kind::Picture:
            op.picture = ci.fieldPicture() ? pictures[i].index : ci.picture;
            if (op.picture < 0)
                continue;
            // A field picture takes its fitted height instead of the item's box height.
            if (ci.fieldPicture())
                op.rect.setHeight(pictures[i].height);
            op.kind = PageOp::Kind::Picture;
            break;
        default:
            // An empty text draws nothing unless it has a border, or is deferred and needs an op
            // to be filled later.
            if (texts[i].isEmpty() && !it.border && !ci.deferred)
                continue;
            op.kind = PageOp::Kind::Text;
            op.text = texts[i];
            op.font = quint16(ci.font);
            op.align = it.align;
            op.valign = it.valign;
            op.wrap = it.wordWrap;
            op.border = it.border;
            if (ci.deferred)
                m_deferred.append({m_page, ops.size(), &ci, m_ctx});
            break;
        }
        ops.append(op);
    }
}

// Places a band at m_y. body is false only for the title and page header, which never break the
// page and do not count as body.
void Layout::place(const std::optional<CompiledBand> &band, const Context &ctx, bool body)
{
    if (!band || m_stopped)
        return;
    m_ctx = ctx;
    if (m_table) {
        addTableRow(band);
        return;
    }
    QList<QString> texts;
    texts.reserve(band->items.size());
    for (const CompiledItem &ci : band->items)
        texts.append(textOf(ci));
    const QList<RowPicture> pictures = picturesOf(*band);
    double h = heightOf(*band, texts, pictures);
    // A band that does not fit moves to a new page, unless the page has no body yet, in which case
    // it is placed even though it overflows.
    if (body && !fits(h) && m_pageHasBody) {
        finishPage();
        if (m_stopped)
            return;
        // startPage places the headers through place, which overwrites m_ctx; the next line
        // restores this band's context.
        startPage(ctx.row);
        m_ctx = ctx;
        // Texts are taken again because PAGE now reads the new page; the pictures already read are
        // reused.
        for (qsizetype i = 0; i < band->items.size(); ++i) // Page has changed
            texts[i] = textOf(band->items[i]);
        h = heightOf(*band, texts, pictures);
    }
    // Compared by address, so only the detail band hides repeats.
    if (&band == &m_detailBand) {
        QList<QString> shown = texts;
        bool hidden = false;
        for (qsizetype i = 0; m_inRun && i < band->items.size(); ++i) {
            // Compared against the previous row's full texts, not those shown, so in rows A, A, A,
            // B the column shows A, blank, blank, B.
            if (band->items[i].item->hideRepeats && i < m_runTexts.size() && texts[i] == m_runTexts[i]) {
                shown[i].clear();
                hidden = true;
            }
        }
        m_runTexts = std::move(texts);
        m_inRun = true;
        texts = std::move(shown);
        if (hidden)
            h = heightOf(*band, texts, pictures);
    } else if (body) {
        // Any other body band (a group header or footer, or the summary) ends the run of detail
        // rows.
        m_inRun = false;
    }
    emitBand(*band, texts, pictures, m_y, h);
    m_y += h;
    if (body)
        m_pageHasBody = true;
}

void Layout::startPage(int nextRow)
{
    m_out.addPage();
    ++m_page;
    m_y = m_t.page.marginTop;
    // The body ends above the page footer's fixed band height; the footer is never grown.
    m_bodyBottom = m_t.page.pageHeight() - m_t.page.marginBottom - (m_pageFooter ? m_pageFooter->band->height : 0);
    m_pageHasBody = false;
    m_inRun = false;
    // The title and page header see nextRow as their current row and all rows as their range.
    const Context all{nextRow, 0, m_rows, 0};
    if (m_page == 0)
        place(m_title, all, false);
    place(m_pageHeader, all, false);
}

void Layout::finishPage()
{
    // The footer shows the last detail row placed and sits at m_bodyBottom, whatever the body
    // actually filled.
    if (m_pageFooter) {
        m_ctx = Context{m_lastRow, 0, m_rows, 0};
        QList<QString> texts;
        for (const CompiledItem &ci : m_pageFooter->items)
            texts.append(textOf(ci));
        emitBand(*m_pageFooter, texts, picturesOf(*m_pageFooter), m_bodyBottom, m_pageFooter->band->height);
    }
    // The callback gets the number of pages finished; returning false stops the layout after this
    // page.
    if (m_progress && !m_progress(m_page + 1))
        m_stopped = true;
}

bool Layout::compileAll()
{
    // An empty template compiles nothing, and run then gives a report with no pages.
    if (m_t.isEmpty())
        return false;
    m_title = compile(m_t.title);
    m_pageHeader = compile(m_t.pageHeader);
    m_detailBand = compile(m_t.detail);
    m_summary = compile(m_t.summary);
    m_pageFooter = compile(m_t.pageFooter);
    // m_groupHeaders, m_groupFooters and m_groupKeys are indexed like m_t.groups.
    for (const Group &g : m_t.groups) {
        m_groupHeaders.append(compile(g.header));
        m_groupFooters.append(compile(g.footer));
        QString error;
        m_groupKeys.append(Expression::parse(g.expression, &error));
        // A key that does not parse stays nullopt and reads as null in placeRows, so its group
        // breaks only at the first row.
        if (!m_groupKeys.last())
            m_out.addWarning(error);
    }
    return true;
}

// The rows with the group headers and footers around them and the summary
// after the last, each placed in turn.
void Layout::placeRows()
{
    // Group 0 is the outermost group.
    const int groupCount = int(m_t.groups.size());
    // Where groups break: the outermost group whose key changes at each row.
    std::vector<int> breakLevel(size_t(m_rows), groupCount);
    if (groupCount > 0 && m_rows > 0) {
        std::vector<db::Value> previous(static_cast<size_t>(groupCount));
        for (int r = 0; r < m_rows; ++r) {
            m_ctx = Context{r, 0, m_rows, 0};
            for (int g = 0; g < groupCount; ++g) {
                const db::Value key = m_groupKeys[g] ? m_groupKeys[g]->evaluate(*this) : db::Value();
                if ((r == 0 || !(key == previous[size_t(g)])) && breakLevel[size_t(r)] == groupCount)
                    breakLevel[size_t(r)] = g;
                previous[size_t(g)] = key;
            }
        }
        // Row 0 always opens every group, so every header is placed before the first row.
        breakLevel[0] = 0;
    } else if (m_rows > 0) {
        breakLevel[0] = 0;
    }
    // The first row after start at which group g or an outer group breaks: the exclusive end of
    // the group. With levels 0, 1, 0, groupEnd(1, 0) is 1 and groupEnd(0, 0) is 2.
    auto groupEnd = [&](int g, int start) {
        int r = start + 1;
        while (r < m_rows && breakLevel[size_t(r)] > g)
            ++r;
        return r;
    };

    std::vector<int> groupStart(size_t(groupCount), 0);
    std::vector<int> groupStop(size_t(groupCount), m_rows);
    for (int r = 0; r < m_rows && !m_stopped; ++r) {
        const int level = breakLevel[size_t(r)];
        // Groups closing before row r get their footers innermost first, each totalling from its
        // start up to r.
        if (r > 0)
            for (int g = groupCount - 1; g >= level; --g)
                place(m_groupFooters[g], Context{r - 1, groupStart[size_t(g)], r, 0});
        for (int g = level; g < groupCount; ++g) {
            groupStart[size_t(g)] = r;
            groupStop[size_t(g)] = groupEnd(g, r);
            // A group's new page is taken only when the page already holds body, so the first
            // group on a page never leaves it blank.
            if (m_t.groups[g].newPage && m_pageHasBody) {
                finishPage();
                // Leaves only the loop over groups; the outer loop then stops on m_stopped.
                if (m_stopped)
                    break;
                startPage(r);
            }
            place(m_groupHeaders[g], Context{r, r, groupStop[size_t(g)], 0});
        }
        // Detail totals run over the innermost group's rows, or over all rows without groups.
        const int begin = groupCount ? groupStart[size_t(groupCount - 1)] : 0;
        const int end = groupCount ? groupStop[size_t(groupCount - 1)] : m_rows;
        place(m_detailBand, Context{r, begin, end, r - begin + 1});
        m_lastRow = r;
    }
    // After the last row, every group's footer is placed, innermost first.
    if (m_rows > 0)
        for (int g = groupCount - 1; g >= 0; --g)
            place(m_groupFooters[g], Context{m_rows - 1, groupStart[size_t(g)], m_rows, 0});
    // Placed even with no rows; its row is then -1, so detail fields read null.
    place(m_summary, Context{m_rows - 1, 0, m_rows, 0});
}

RenderedReport Layout::run()
{
    const PageSetup &p = m_t.page;
    // The page is set before compiling, so even an empty template gives its page size.
    m_out.setPage(QSizeF(p.pageWidth(), p.pageHeight()), p.landscape, p.paperName);
    if (!compileAll())
        return std::move(m_out);
    startPage(0);
    placeRows();
    // When the callback stopped the layout, the page it was told about is already finished.
    if (!m_stopped)
        finishPage();

    // Texts that need the number of pages.
    for (const Deferred &d : m_deferred) {
        // m_page is restored so PAGE reads the op's own page while TotalPages reads the final
        // count.
        m_page = d.page;
        m_ctx = d.context;
        m_out.pageRef(d.page)[d.op].text = displayText(d.item->expression->evaluate(*this), d.item->item->format);
    }
    return std::move(m_out);
}

// The column titles: the lowest row of texts of the first band, among the
// page header, the group headers from the innermost out and the title,
// whose texts stand over any column.
QList<const Item *> Layout::captionRow() const
{
    // Searched in this order: page header, group headers from the innermost out, then the title.
    QList<const std::optional<CompiledBand> *> bands{&m_pageHeader};
    for (qsizetype g = m_groupHeaders.size() - 1; g >= 0; --g)
        bands.append(&m_groupHeaders[g]);
    bands.append(&m_title);
    for (const std::optional<CompiledBand> *band : bands) {
        if (!*band)
            continue;
        double lowest = -1;
        for (const Item &it : (*band)->band->items)
            if (it.kind == Item::Kind::Text && !it.text.trimmed().isEmpty())
                lowest = std::max(lowest, it.y);
        QList<const Item *> row;
        bool over = false;
        for (const Item &it : (*band)->band->items) {
            // Takes the Text items that span the height of the lowest text's top: their top is at
            // or above it, and their bottom below it.
            if (lowest < 0 || it.kind != Item::Kind::Text || it.text.trimmed().isEmpty() || it.y > lowest + 1e-6
                || it.y + it.height <= lowest + 1e-6)
                continue;
            row.append(&it);
            over = over || tableColumnOf(it) >= 0;
        }
        // Since tableColumnOf returns a column for any item whenever there are columns, the first
        // band with a non-blank text gives the captions; with no columns, none do.
        if (over)
            return row;
    }
    return {};
}

// The column an item stands over most; one it touches nowhere goes to the
// nearest. -1 when there are no columns.
int Layout::tableColumnOf(const Item &item) const
{
    // Among columns it overlaps, the largest overlap wins; only while none overlaps does the
    // nearest centre win. An item from 10 to 30 mm over columns 0–15 and 20–40 goes to the second
    // column, with 10 mm of overlap against 5.
    int best = -1;
    double bestOverlap = 0, bestDistance = 0;
    for (qsizetype c = 0; c < m_tableItems.size(); ++c) {
        const Item &col = *m_detailBand->items[m_tableItems[c]].item;
        const double overlap = std::min(item.x + item.width, col.x + col.width) - std::max(item.x, col.x);
        const double distance = std::abs((item.x + item.width / 2) - (col.x + col.width / 2));
        if (best < 0 || (overlap > 0 ? overlap > bestOverlap : bestOverlap <= 0 && distance < bestDistance)) {
            best = int(c);
            bestOverlap = std::max(0.0, overlap);
            bestDistance = distance;
        }
    }
    return best;
}

void Layout::addTableRow(const std::optional<CompiledBand> &band)
{
    grid::GridSnapshot &s = *m_table;
    // A detail row gives one cell per column in x order; unparsed or deferred items give empty
    // cells.
    if (&band == &m_detailBand) {
        QStringList cells;
        for (qsizetype c = 0; c < m_tableItems.size(); ++c) {
            const CompiledItem &ci = band->items[m_tableItems[c]];
            if (!ci.expression || ci.deferred) {
                cells.append(QString());
                continue;
            }
            const db::Value v = ci.expression->evaluate(*this);
            m_kinds[c].note(v);
            cells.append(displayText(v, ci.item->format));
        }
        s.appendRow(cells);
        return;
    }
    QList<QPair<const Item *, QString>> texts;
    // Other bands keep their non-empty texts, leaving out the captions already used as column
    // titles.
    for (const CompiledItem &ci : band->items)
        if (const QString text = textOf(ci); !text.isEmpty() && !m_captions.contains(ci.item))
            texts.append({ci.item, text});
    const auto indexIn = [&band](const QList<std::optional<CompiledBand>> &bands) {
        for (qsizetype i = 0; i < bands.size(); ++i)
            if (&bands[i] == &band)
                return int(i);
        return -1;
    };
    if (const int g = indexIn(m_groupHeaders); g >= 0) {
        // One text in reading order; a label (ending in a colon) runs into
        // its value, and stands apart from the next label when it has none.
        std::stable_sort(texts.begin(), texts.end(), [](const auto &a, const auto &b) {
            return a.first->y + 1e-6 < b.first->y || (std::abs(a.first->y - b.first->y) <= 1e-6 && a.first->x < b.first->x);
        });
        // Both the ASCII colon and the full-width colon count. "Customer:", "Acme", "Note:" join
        // as "Customer:Acme Note:".
        const auto isLabel = [](const QString &text) { return text.endsWith(u'：') || text.endsWith(u':'); };
        QString row;
        for (const auto &[item, text] : texts) {
            if (!row.isEmpty() && (!isLabel(row) || isLabel(text)))
                row += u' ';
            row += text;
        }
        s.appendRow({row}, grid::GridSnapshot::RowKind::Group, g);
        return;
    }
    // Footer and summary texts go to the column they stand over; several texts in one column are
    // joined with a space.
    QStringList cells(m_tableItems.size());
    for (const auto &[item, text] : texts)
        if (const int c = tableColumnOf(*item); c >= 0)
            cells[c] = cells[c].isEmpty() ? text : cells[c] + u' ' + text;
    if (&band == &m_summary)
        s.footer = cells;
    else
        s.appendRow(cells, grid::GridSnapshot::RowKind::GroupFooter, std::max(0, indexIn(m_groupFooters)));
}

grid::GridSnapshot Layout::table()
{
    grid::GridSnapshot s;
    s.title = m_t.name;
    // An empty template, or one with no detail band, gives a table with a title only.
    if (!compileAll() || !m_detailBand)
        return s;
    const QList<CompiledItem> &items = m_detailBand->items;
    for (qsizetype i = 0; i < items.size(); ++i)
        if ((items[i].item->kind == Item::Kind::Field || items[i].item->kind == Item::Kind::Expression)
            && items[i].expression)
            m_tableItems.append(int(i));
    // The sort is stable, so columns at the same x keep their order in the band.
    std::stable_sort(m_tableItems.begin(), m_tableItems.end(),
                     [&items](int a, int b) { return items[a].item->x < items[b].item->x; });
    m_captions = captionRow();
    for (const int i : std::as_const(m_tableItems)) {
        const Item &it = *items[i].item;
        grid::GridSnapshot::Column column;
        // The field name or expression text is the title unless a caption overlaps the column; the
        // caption overlapping it most then wins.
        column.title = it.kind == Item::Kind::Field ? it.field : it.expression;
        double overlap = 0;
        for (const Item *caption : std::as_const(m_captions)) {
            const double o = std::min(it.x + it.width, caption->x + caption->width) - std::max(it.x, caption->x);
            if (o > overlap) {
                overlap = o;
                column.title = caption->text;
            }
        }
        // Millimetres to pixels at 96 dpi, rounded: a 40 mm item is 151 px wide, and any width
        // gives at least 1.
        column.width = std::max(1, int(it.width * 96 / 25.4 + 0.5));
        column.alignRight = it.align == HAlign::Right;
        s.columns.append(column);
    }
    m_kinds = QList<ColumnKind>(m_tableItems.size());
    m_table = &s;
    // PAGE reads 1 in a table. No page is ever started, since place hands every band to
    // addTableRow while m_table is set.
    m_page = 0;
    placeRows();
    m_table = nullptr;
    for (qsizetype c = 0; c < s.columns.size(); ++c) {
        // A column is typed only when it had at least one non-null value and every such value was
        // of that type.
        s.columns[c].numeric = m_kinds[c].seen && m_kinds[c].numeric;
        s.columns[c].date = m_kinds[c].seen && m_kinds[c].date;
    }
    return s;
}

} // namespace

// The template is kept by value; each Layout references it, the sources and the variables only for
// the length of one call.
Renderer::Renderer(Template tmpl) : m_template(std::move(tmpl)) {}

Renderer::~Renderer() = default;

void Renderer::addDataSource(const QString &alias, const DataSource *source)
{
    // Null sources are ignored; aliases are not checked for repeats.
    if (source)
        m_sources.append({alias, source});
}

void Renderer::setVariable(const QString &name, const db::Value &value)
{
    // Keys are upper-cased so names match in any case; setting a name again replaces its value.
    m_variables.insert(name.toUpper(), value);
}

void Renderer::setVariables(const QHash<QString, db::Value> &variables)
{
    for (auto it = variables.begin(); it != variables.end(); ++it)
        setVariable(it.key(), it.value());
}

void Renderer::setProgress(std::function<bool(int)> progress)
{
    m_progress = std::move(progress);
}

RenderedReport Renderer::render()
{
    // A new Layout for each call, so every render starts from the first page with fresh fonts,
    // pictures and warnings.
    Layout layout(m_template, m_sources, m_variables, m_progress);
    return layout.run();
}

grid::GridSnapshot Renderer::table()
{
    // The empty callback is never called: the table mode never finishes a page, so it never stops.
    const std::function<bool(int)> noProgress;
    Layout layout(m_template, m_sources, m_variables, noProgress);
    return layout.table();
}

} // namespace report
