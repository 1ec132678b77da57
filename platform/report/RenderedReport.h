#pragma once

#include "platform/report/Template.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <optional>

class QPainter;

namespace report {

// Texts are measured, and wrapped texts laid out, at this resolution on every
// device: a wrapped text breaks into the same lines on a screen at any zoom
// as on paper, and fits the height its band was given.
inline constexpr double kLayoutDpi = 720;

// One drawing step of a laid-out page, in millimetres from the page's top
// left corner.
struct PageOp
{
    enum class Kind : quint8 { Text, Line, Box, Picture };

    Kind kind = Kind::Text;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
    bool border = false;    // Text: a frame around the rectangle
    quint16 font = 0;       // Text: index into fonts()
    qint32 picture = -1;    // Picture: index into pictures()
    float lineWidth = 0.2f; // mm
    QRectF rect;            // Line: from topLeft() to bottomRight(), not normalised
    QString text;
};

// A report laid out into pages: what the preview shows, the printer prints
// and a prepared-report file keeps. Pages are lists of drawing steps, so a
// page draws at any resolution and zoom.
class RenderedReport
{
public:
    [[nodiscard]] QSizeF pageSize() const { return m_pageSize; } // mm, as laid out (landscape already swapped)
    [[nodiscard]] bool isLandscape() const { return m_landscape; }
    [[nodiscard]] QString paperName() const { return m_paperName; }
    void setPage(QSizeF sizeMm, bool landscape, const QString &paperName);

    [[nodiscard]] int pageCount() const { return int(m_pages.size()); }
    [[nodiscard]] const QList<PageOp> &page(int index) const { return m_pages.at(index); }
    QList<PageOp> &addPage();
    QList<PageOp> &pageRef(int index) { return m_pages[index]; }

    [[nodiscard]] const QList<FontSpec> &fonts() const { return m_fonts; }
    // The index of the font, added when new.
    int fontIndex(const FontSpec &font);
    [[nodiscard]] const QList<QImage> &pictures() const { return m_pictures; }
    int addPicture(const QImage &image);

    // Problems met while laying out (unknown names, divisions by zero), each once.
    [[nodiscard]] const QStringList &warnings() const { return m_warnings; }
    void addWarning(const QString &warning);

    // Draws a page with its top left corner at the painter's origin.
    // pxPerMm: device pixels per millimetre; fontScale: how much larger than
    // their point size texts appear on this device (the zoom on a screen, 1 on
    // a printer). Wrapped texts are laid out at kLayoutDpi and scaled to the
    // device.
    void paintPage(QPainter &painter, int index, double pxPerMm, double fontScale = 1.0) const;
    // The texts of a page in drawing order, one per line (searching, tests).
    [[nodiscard]] QString pageText(int index) const;

    // A prepared-report file: the pages as laid out, to open again later.
    [[nodiscard]] QByteArray save() const;
    // nullopt and *error for bytes that are not a prepared report of ours or
    // exceed the limits.
    static std::optional<RenderedReport> load(const QByteArray &bytes, QString *error = nullptr);

private:
    QSizeF m_pageSize{210, 297};
    bool m_landscape = false;
    QString m_paperName = QStringLiteral("A4");
    QList<QList<PageOp>> m_pages;
    QList<FontSpec> m_fonts;
    QList<QImage> m_pictures;
    QStringList m_warnings;
};

// The QFont of a font of the report at a scale (see paintPage).
[[nodiscard]] QFont toQFont(const FontSpec &spec, double scale = 1.0);

} // namespace report
