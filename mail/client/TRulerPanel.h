#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QRect>

#include "mail/client/RichEditTypes.h"

class TIndentMarker;
class QTextEdit;
class TRichEdit2;

// A ruler beside a TRichEdit2: a scale in centimetres or inches with a
// white text band from Origin (the pixel of zero) rightwards, and three
// markers for the first-line, left and right indents of the paragraph under
// the selection (the right one hidden until shown). Dragging a marker writes
// its indent to that paragraph. Values are points; one point is 4/3 pixel.
class TRulerPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TRulerPanel(QWidget *parent = nullptr);
    ~TRulerPanel() override;

    [[nodiscard]] TIndentMarker *FirstMarker() const { return m_first; }
    [[nodiscard]] TIndentMarker *LeftMarker() const { return m_left; }
    [[nodiscard]] TIndentMarker *RightMarker() const { return m_right; }

    // Sets the markers' values in points.
    virtual void SetIndent(int first, int left, int right);

    [[nodiscard]] TRulerOptions Options() const { return m_options; }
    void SetOptions(TRulerOptions value) { m_options = value; }
    [[nodiscard]] TRulerDrawOptions DrawOptions() const { return m_drawOptions; }
    void SetDrawOptions(TRulerDrawOptions value);
    [[nodiscard]] QColor TextAreaColor() const { return m_textAreaColor; }
    void SetTextAreaColor(const QColor &value);
    [[nodiscard]] QColor LabelColor() const { return m_labelColor; }
    void SetLabelColor(const QColor &value);
    // The band's top and height in pixels; a band below the bottom makes the
    // ruler taller.
    [[nodiscard]] int RulerTop() const { return m_rulerTop; }
    void SetRulerTop(int value);
    [[nodiscard]] int RulerWidth() const { return m_rulerWidth; }
    void SetRulerWidth(int value);
    [[nodiscard]] TRulerUnit RulerUnit() const { return m_unit; }
    void SetUnit(TRulerUnit value);
    // Pixels per inch of the scale.
    [[nodiscard]] int Resolution() const { return m_resolution; }
    void SetResolution(int value);
    [[nodiscard]] QRect RulerRect() const { return m_rulerRect; }
    void SetRulerRect(const QRect &value);
    [[nodiscard]] int Origin() const { return m_origin; }
    void SetOrigin(int value);
    // Pixels from one unit mark to the next.
    [[nodiscard]] int Step() const;

    // The control whose paragraphs the markers edit (not owned).
    [[nodiscard]] TRichEdit2 *RichEdit() const;
    void SetRichEdit(TRichEdit2 *control);

protected:
    [[nodiscard]] QSize sizeHint() const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Places the markers and makes room for the band.
    virtual void Resize();

private:
    void paintScale(QPainter &painter);

    TIndentMarker *m_first;
    TIndentMarker *m_left;
    TIndentMarker *m_right;
    TRulerOptions m_options = TRulerOption::roShowTabStops | TRulerOption::roUseIntervalls | TRulerOption::roDrawIndentLine;
    TRulerDrawOptions m_drawOptions = TRulerDrawOption::doShowNumbers | TRulerDrawOption::doShowLines;
    QColor m_textAreaColor = Qt::white;
    QColor m_labelColor = Qt::black;
    int m_rulerTop = 4;
    int m_rulerWidth = 12;
    TRulerUnit m_unit = TRulerUnit::ruCentimeter;
    int m_resolution = 96;
    QRect m_rulerRect;
    int m_origin = 0;
    QPointer<QTextEdit> m_richEdit;
};
