/*
 * Holds a laid-out report and replays it onto a QPainter. The report is a page size, a table of
 * fonts, a table of pictures, and per-page lists of drawing operations that refer to fonts and
 * pictures by index. The renderer fills it through setPage, addPage, fontIndex and addPicture.
 * paintPage draws one page for preview or print, and pageText extracts a page's text. save and
 * load move the report to and from a versioned QDataStream byte array, and load checks the counts
 * and ranges before it keeps anything.
 */
#include "platform/report/RenderedReport.h"

#include "platform/pdf/PdfText.h"

#include <QtCore/QBuffer>
#include <QtCore/QDataStream>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <optional>
#include <vector>

namespace report {

QFont toQFont(const FontSpec &spec, double scale)
{
    // The preview, the layout and the print share the print font, so that
    // they measure alike and the PDF's text layer names every glyph.
    QFont f = pdf::printFont(QFont(spec.family));
    // A size of 0 or below means 10 points, and the scaled size is kept at 0.1 or above.
    f.setPointSizeF(std::max(0.1, (spec.size > 0 ? spec.size : 10) * scale));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

void RenderedReport::setPage(QSizeF sizeMm, bool landscape, const QString &paperName)
{
    m_pageSize = sizeMm;
    m_landscape = landscape;
    m_paperName = paperName;
}

QList<PageOp> &RenderedReport::addPage()
{
    // The returned reference is valid only until the next addPage appends another list.
    m_pages.append(QList<PageOp>());
    return m_pages.last();
}

int RenderedReport::fontIndex(const FontSpec &font)
{
    // Equal specs share one index, so each distinct font is stored once; the lookup is linear in
    // the number of fonts.
    const qsizetype i = m_fonts.indexOf(font);
    if (i >= 0)
        return int(i);
    m_fonts.append(font);
    return int(m_fonts.size() - 1);
}

int RenderedReport::addPicture(const QImage &image)
{
    // Pictures are not deduplicated: each call adds an entry and returns its new index.
    m_pictures.append(image);
    return int(m_pictures.size() - 1);
}

void RenderedReport::addWarning(const QString &warning)
{
    // Duplicates are dropped, and at most 100 warnings are kept; later ones are not recorded.
    if (!m_warnings.contains(warning) && m_warnings.size() < 100)
        m_warnings.append(warning);
}

void RenderedReport::paintPage(QPainter &painter, int index, double k, double fontScale) const
{
    if (index < 0 || index >= m_pages.size())
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    struct FontState
    {
        QFont font;
        std::optional<QFontMetricsF> metrics;
    };
    // Fonts and their metrics are built only for the fonts the page uses, and painter.setFont runs
    // only when the font index changes.
    std::vector<std::optional<FontState>> fonts(m_fonts.size());
    int current = -1;
    auto useFont = [&](int i) -> FontState & {
        auto &slot = fonts[size_t(i)];
        if (!slot) {
            slot.emplace();
            slot->font = toQFont(m_fonts.at(i), fontScale);
        }
        if (current != i) {
            painter.setFont(slot->font);
            current = i;
            // Metrics are taken on the painter's device, so single lines are measured as that
            // device draws them.
            if (!slot->metrics)
                slot->metrics.emplace(painter.font(), painter.device());
        }
        return *slot;
    };
    // A wrapped text is laid out in units of kLayoutDpi with the font as
    // large as it is there, and scaled to the device. Laid out in the
    // device's own pixels, a small font's hinted glyphs are wider and its
    // lines taller than in proportion: on a screen a title that breaks into
    // two lines on paper would break into more, and its cell would cut them.
    const double layoutPxPerMm = kLayoutDpi / 25.4;
    const QTransform base = painter.transform();
    // Scales point sizes so that text laid out in kLayoutDpi units keeps its size on paper. The
    // device's logical dpi is kept at 1 or above.
    const double layoutFontScale = kLayoutDpi / std::max(1, painter.device()->logicalDpiY());
    std::vector<std::optional<QFont>> layoutFonts(m_fonts.size());
    float penWidth = -1;
    // Widths are in millimetres; a width of 0 gives Qt's cosmetic one-pixel pen. The pen is
    // rebuilt only when the width changes.
    auto usePen = [&](float widthMm) {
        if (widthMm != penWidth) {
            penWidth = widthMm;
            painter.setPen(QPen(Qt::black, std::max(0.0, double(widthMm) * k)));
        }
    };
    for (const PageOp &op : m_pages.at(index)) {
        const QRectF r(op.rect.x() * k, op.rect.y() * k, op.rect.width() * k, op.rect.height() * k);
        switch (op.kind) {
        case PageOp::Kind::Text: {
            if (op.border) {
                usePen(op.lineWidth);
                painter.drawRect(r);
            }
            // An op whose font index lies past the table draws its border but no text.
            if (op.text.isEmpty() || op.font >= m_fonts.size())
                break;
            FontState &fs = useFont(op.font);
            const double pad = 0.5 * k; // half a millimetre inside the rectangle
            if (op.wrap) {
                int flags = Qt::TextWordWrap;
                flags |= op.align == HAlign::Left ? Qt::AlignLeft : op.align == HAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
                flags |= op.valign == VAlign::Top ? Qt::AlignTop : op.valign == VAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
                auto &font = layoutFonts[size_t(op.font)];
                if (!font)
                    font = toQFont(m_fonts.at(op.font), layoutFontScale);
                const double toDevice = k / layoutPxPerMm;
                // Maps layout units to device pixels and moves the origin to the cell's top-left,
                // so the rectangle below is measured in layout units from the cell's corner; base
                // is restored after drawing.
                painter.setTransform(QTransform::fromScale(toDevice, toDevice) * QTransform::fromTranslate(r.left(), r.top())
                                     * base);
                painter.setFont(*font);
                // The layout font has replaced the device font, so current is reset to make the
                // next useFont set its font again.
                current = -1;
                // Starts half a millimetre in from the left and narrows the width by a millimetre,
                // matching the pad used for single lines.
                painter.drawText(QRectF(0.5 * layoutPxPerMm, 0, std::max(0.0, op.rect.width() - 1.0) * layoutPxPerMm,
                                        op.rect.height() * layoutPxPerMm),
                                 flags, op.text);
                painter.setTransform(base);
                break;
            }
            // One line: placed by hand, which is much quicker than laying the
            // text out in a rectangle.
            const QFontMetricsF &fm = *fs.metrics;
            double x = r.left() + pad;
            // Right alignment ends the text half a millimetre inside the right edge; centring
            // ignores the pad.
            if (op.align != HAlign::Left) {
                const double w = fm.horizontalAdvance(op.text);
                x = op.align == HAlign::Right ? r.right() - pad - w : r.left() + (r.width() - w) / 2;
            }
            const double textHeight = fm.ascent() + fm.descent();
            double y;
            // Middle centres ascent plus descent in the rectangle: in a 20 px row with ascent 12
            // and descent 4, the baseline is at top + 2 + 12 = top + 14.
            if (op.valign == VAlign::Top)
                y = r.top() + fm.ascent();
            else if (op.valign == VAlign::Bottom)
                y = r.bottom() - fm.descent();
            else
                y = r.top() + (r.height() - textHeight) / 2 + fm.ascent();
            painter.drawText(QPointF(x, y), op.text);
            break;
        }
        case PageOp::Kind::Line:
            usePen(op.lineWidth);
            // The line runs from the rectangle's top-left corner to its bottom-right, so a zero
            // height gives a horizontal line and a zero width a vertical one.
            painter.drawLine(r.topLeft(), QPointF(r.x() + r.width(), r.y() + r.height()));
            break;
        case PageOp::Kind::Box:
            usePen(op.lineWidth);
            painter.drawRect(r);
            break;
        case PageOp::Kind::Picture: {
            if (op.picture < 0 || op.picture >= m_pictures.size())
                break;
            const QImage &img = m_pictures.at(op.picture);
            if (img.isNull() || r.isEmpty())
                break;
            // The image is fitted inside the rectangle keeping its aspect ratio, then centred. If
            // the fit comes out empty, the whole rectangle is used.
            QSizeF s = img.size().scaled(r.size().toSize(), Qt::KeepAspectRatio);
            if (s.isEmpty())
                s = r.size();
            painter.drawImage(QRectF(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                                     s.width(), s.height()),
                              img);
            break;
        }
        }
    }
    painter.restore();
}

QString RenderedReport::pageText(int index) const
{
    QStringList lines;
    // Text ops are joined one per line in drawing order, skipping empty ones; an index out of
    // range gives empty text.
    if (index >= 0 && index < m_pages.size())
        for (const PageOp &op : m_pages.at(index))
            if (op.kind == PageOp::Kind::Text && !op.text.isEmpty())
                lines.append(op.text);
    return lines.join(u'\n');
}

// --- prepared-report files -----------------------------------------------------

namespace {

constexpr quint32 kMagic = 0x54565250; // "TVRP"
constexpr quint32 kVersion = 1;
constexpr qint32 kMaxPages = 100000;
constexpr qint32 kMaxOpsPerPage = 200000;
constexpr qint32 kMaxFonts = 10000;
constexpr qint32 kMaxPictures = 10000;
constexpr qsizetype kMaxFileBytes = qsizetype(512) * 1024 * 1024;

} // namespace

// Writes the header, the page setup, the font table, the pictures as PNG bytes, then each page's
// op count and its ops. load reads the same fields in the same order and refuses any file whose
// version differs from kVersion.
QByteArray RenderedReport::save() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed so that QSizeF, QRectF and the other types keep one encoding
    // whatever Qt version runs.
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << kVersion << m_pageSize << m_landscape << m_paperName;
    out << qint32(m_fonts.size());
    for (const FontSpec &f : m_fonts)
        out << f.family << f.size << f.bold << f.italic << f.underline;
    out << qint32(m_pictures.size());
    for (const QImage &img : m_pictures) {
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        out << png;
    }
    out << qint32(m_pages.size());
    for (const QList<PageOp> &page : m_pages) {
        out << qint32(page.size());
        for (const PageOp &op : page)
            out << quint8(op.kind) << quint8(op.align) << quint8(op.valign) << op.wrap << op.border << op.font
                << op.picture << op.lineWidth << op.rect << op.text;
    }
    return bytes;
}

std::optional<RenderedReport> RenderedReport::load(const QByteArray &bytes, QString *error)
{
    auto refuse = [error](const QString &why) -> std::optional<RenderedReport> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString notOurs = QStringLiteral("不是本系统的报表文件，或文件已损坏");
    // The file size is checked before parsing, and each count below is bounded, so a damaged
    // header cannot set off an unbounded loop or allocation.
    if (bytes.size() > kMaxFileBytes)
        return refuse(QStringLiteral("报表文件过大"));
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion)
        return refuse(notOurs);
    RenderedReport r;
    in >> r.m_pageSize >> r.m_landscape >> r.m_paperName;
    if (in.status() != QDataStream::Ok || !(r.m_pageSize.width() > 0 && r.m_pageSize.width() < 10000) ||
        !(r.m_pageSize.height() > 0 && r.m_pageSize.height() < 10000))
        return refuse(notOurs);
    qint32 n = 0;
    in >> n;
    if (n < 0 || n > kMaxFonts)
        return refuse(notOurs);
    // Each loop stops as soon as the stream fails, and the status check at the end turns a short
    // read into a refusal.
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        FontSpec f;
        in >> f.family >> f.size >> f.bold >> f.italic >> f.underline;
        // A font size must lie between 0 and 1000; a NaN fails this comparison too.
        if (!(f.size >= 0 && f.size <= 1000))
            return refuse(notOurs);
        r.m_fonts.append(f);
    }
    in >> n;
    if (n < 0 || n > kMaxPictures)
        return refuse(notOurs);
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        QByteArray png;
        in >> png;
        QImage img;
        // A picture that fails to decode is kept as a null image, which paintPage skips, so the
        // indices after it still match the table.
        img.loadFromData(png, "PNG");
        r.m_pictures.append(img);
    }
    in >> n;
    if (n < 0 || n > kMaxPages)
        return refuse(notOurs);
    for (qint32 p = 0; p < n && in.status() == QDataStream::Ok; ++p) {
        qint32 count = 0;
        in >> count;
        if (count < 0 || count > kMaxOpsPerPage)
            return refuse(notOurs);
        QList<PageOp> &page = r.addPage();
        // Reservation is capped at 1024, so a large declared count costs memory only as ops are
        // actually read.
        page.reserve(std::min<qint32>(count, 1024));
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            PageOp op;
            quint8 kind = 0, align = 0, valign = 0;
            in >> kind >> align >> valign >> op.wrap >> op.border >> op.font >> op.picture >> op.lineWidth >> op.rect >> op.text;
            // A byte past its enum's last enumerator refuses the file.
            if (kind > quint8(PageOp::Kind::Picture) || align > quint8(HAlign::Right) || valign > quint8(VAlign::Bottom))
                return refuse(notOurs);
            op.kind = PageOp::Kind(kind);
            op.align = HAlign(align);
            op.valign = VAlign(valign);
            page.append(op);
        }
    }
    // Catches a truncated last field, which the loops alone would accept.
    if (in.status() != QDataStream::Ok)
        return refuse(notOurs);
    return r;
}

} // namespace report
