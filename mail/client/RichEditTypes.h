#pragma once

#include <QFlags>

// Value types shared by the rich-edit control, its attribute objects and its
// rulers.

// Which character format a TTextAttributes reads and writes.
enum class TAttributeType { atSelected, atDefaultText };

// Character attributes that are the same over the whole selection.
enum class TConsistentAttribute {
    caBold = 0x1,
    caColor = 0x2,
    caFace = 0x4,
    caItalic = 0x8,
    caSize = 0x10,
    caStrikeOut = 0x20,
    caUnderline = 0x40,
    caProtected = 0x80,
};
Q_DECLARE_FLAGS(TConsistentAttributes, TConsistentAttribute)
Q_DECLARE_OPERATORS_FOR_FLAGS(TConsistentAttributes)

enum class TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

enum class TFontPitch { fpDefault = 0, fpFixed = 1, fpVariable = 2 };

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

enum class TNumberingStyle { nsNone, nsBullet };

enum class TSearchType { stWholeWord = 0x2, stMatchCase = 0x4 };
Q_DECLARE_FLAGS(TSearchTypes, TSearchType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSearchTypes)

// A paragraph's indents as the rulers see them, in points: the first line's
// indent relative to the left indent, the left indent of the other lines, and
// the right indent.
struct ParagraphIndents
{
    double first = 0;
    double left = 0;
    double right = 0;
};

// Options of a ruler; stored, not drawn.
enum class TRulerOption {
    roShowTabSelector = 0x1,
    roShowTabStops = 0x2,
    roHideIndentMarker = 0x4,
    roUseIntervalls = 0x8,
    roUpdateAtOnce = 0x10,
    roDrawIndentLine = 0x20,
    roKeepMarksVisible = 0x40,
};
Q_DECLARE_FLAGS(TRulerOptions, TRulerOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TRulerOptions)

enum class TRulerDrawOption { doShowNumbers = 0x1, doShowLines = 0x2, doShow3DLines = 0x4 };
Q_DECLARE_FLAGS(TRulerDrawOptions, TRulerDrawOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TRulerDrawOptions)

enum class TRulerUnit { ruCentimeter, ruInch };

enum class TIndentMarkerType { imFirst, imLeft, imRight, imBrdRight, imBrdLeft };
