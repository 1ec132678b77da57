#pragma once

#include "platform/report/Template.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace report {

// The stored form of a template: UTF-8 JSON, versioned, the bytes of ".apt"
// files and of REPORT.ACRPTDOC alike.
//
//   {"format": "tarvo-report", "version": 1, "name": "...",
//    "page": {"paper": "A4", "width": 210, "height": 297, "orientation": "portrait",
//             "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
//    "font": {"family": "SimSun", "size": 10, "bold": false, ...},
//    "dataSet": "数据字段",
//    "title": BAND, "pageHeader": BAND, "detail": BAND, "summary": BAND, "pageFooter": BAND,
//    "groups": [{"expression": "[单据ID]", "newPage": false, "header": BAND, "footer": BAND}]}
//   BAND = {"height": 8, "items": [ITEM, ...]}
//   ITEM = {"kind": "text|field|expression|line|box|picture", "x", "y", "width", "height",
//           "text", "field", "expression", "format", "font", "align": "left|center|right",
//           "valign": "top|middle|bottom", "wordWrap", "canGrow", "border", "hideRepeats", "lineWidth",
//           "picture": base64}
//
// Reading validates everything before a template is used or stored: the size,
// the shape, every number against its range, the number of items, every
// expression against the language (and its functions), every picture against
// the image formats. Nothing in a template names a file, a statement, a
// program or an address. Unknown keys are ignored.
class TemplateFormat
{
public:
    static constexpr qsizetype MaxBytes = 1024 * 1024;
    static constexpr int MaxItems = 5000;
    static constexpr int MaxGroups = 8;
    static constexpr qsizetype MaxPictureBytes = 512 * 1024;
    static constexpr int MaxPictureSide = 4000; // pixels
    static constexpr int MaxTextLength = 4000;
    static constexpr double MaxPageSide = 2000;  // mm
    static constexpr double MinPageSide = 20;    // mm
    static constexpr double MinFontSize = 1, MaxFontSize = 200; // points

    // The template of the bytes, or nullopt and *error, a sentence for the
    // user. Empty bytes (a template nobody has designed yet) read as an empty
    // template.
    static std::optional<Template> read(const QByteArray &bytes, QString *error = nullptr);
    // The bytes of a template. Writing what read() gave and reading it back
    // gives the same template.
    [[nodiscard]] static QByteArray write(const Template &tmpl);
    // The first problem of a template made in memory (the designer's), empty
    // when it may be stored.
    [[nodiscard]] static QString validate(const Template &tmpl);
};

} // namespace report
