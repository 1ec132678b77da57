#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace report {

// A report template as plain data: page setup, bands and the items placed on
// them. Geometry is in millimetres, font sizes in points. A template holds no
// code: what it can compute is the expression language of Expression, which
// reads only the data sets, variables and functions the caller hands to the
// renderer. TemplateFormat turns it into bytes (".apt" files, REPORT.ACRPTDOC)
// and back, validating on the way in.

struct FontSpec
{
    QString family;        // empty: the template's default font
    double size = 0;       // points; 0: the default size
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

// The font an item draws with: the template's default with what the item
// sets over it (an empty family or a size of 0 keep the default's).
[[nodiscard]] FontSpec effectiveFont(const FontSpec &defaultFont, const std::optional<FontSpec> &itemFont);

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Item
{
    enum class Kind { Text, Field, Expression, Line, Box, Picture };

    Kind kind = Kind::Text;
    double x = 0, y = 0, width = 0, height = 0; // within the band; a line runs from (x,y) to (x+width,y+height)
    QString text;        // Text: shown as written
    QString field;       // Field: "name" or "alias.name"; Picture: the field whose bytes are the row's picture
    QString expression;  // Expression: see Expression
    QString format;      // number ("#,##0.00") or date ("yyyy-mm-dd") format of Field/Expression values
    std::optional<FontSpec> font; // absent: the template's font
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wordWrap = false;
    bool canGrow = false;  // the band grows so the whole wrapped text fits
    bool border = false;   // a frame around a text item
    // Field and Expression items of the detail band: blank where the text is
    // the one the row above showed, on the same page and in the same group,
    // so a value that runs down several rows (a goods, its opening figures)
    // stands once at the top of its run.
    bool hideRepeats = false;
    double lineWidth = 0.2; // mm, for lines, boxes and borders
    // Picture: PNG, JPEG, BMP or GIF bytes. A picture bound to a field shows
    // the row's picture instead, fitted into width x height with its aspect
    // kept; the band grows to the fitted height in rows that have one.
    QByteArray picture;

    friend bool operator==(const Item &, const Item &) = default;
};

struct Band
{
    double height = 0; // mm
    QList<Item> items;

    [[nodiscard]] bool isEmpty() const { return height <= 0 && items.isEmpty(); }
    friend bool operator==(const Band &, const Band &) = default;
};

// A group breaks the detail rows wherever its expression changes value;
// groups nest in list order (the first is the outermost).
struct Group
{
    QString expression;
    std::optional<Band> header;
    std::optional<Band> footer;
    bool newPage = false; // each group starts on a new page

    friend bool operator==(const Group &, const Group &) = default;
};

struct PageSetup
{
    double width = 210, height = 297;  // mm, as given (portrait sizes)
    bool landscape = false;            // swaps width and height when laid out
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString paperName = QStringLiteral("A4"); // shown and used to pick printer paper; "Custom" otherwise

    [[nodiscard]] double pageWidth() const { return landscape ? height : width; }
    [[nodiscard]] double pageHeight() const { return landscape ? width : height; }
    friend bool operator==(const PageSetup &, const PageSetup &) = default;
};

struct Template
{
    static constexpr int CurrentVersion = 1;

    QString name;
    PageSetup page;
    FontSpec font{QStringLiteral("SimSun"), 10};
    QString dataSet; // alias of the data set whose rows make the detail band; empty: the first one
    std::optional<Band> title;       // once, at the top of the first page
    std::optional<Band> pageHeader;  // top of every page (below the title on the first)
    QList<Group> groups;
    std::optional<Band> detail;      // once per row
    std::optional<Band> summary;     // once, after the last row
    std::optional<Band> pageFooter;  // bottom of every page

    // No band at all: what an empty template document gives.
    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] int itemCount() const;
    friend bool operator==(const Template &, const Template &) = default;
};

} // namespace report
