#pragma once

#include <QColor>
#include <QWidget>

#include "mail/client/RichEditTypes.h"

class TRulerPanel;

// One draggable indent marker of a ruler. Its value is an indent in points,
// shown centred on the pixel value x 4/3 from the ruler's left end (the
// right marker: from its right end). Releasing the marker, dragged or not,
// writes its indent to the paragraph of the ruler's control.
class TIndentMarker : public QWidget
{
    Q_OBJECT

public:
    TIndentMarker(TIndentMarkerType kind, TRulerPanel *ruler);

    [[nodiscard]] TIndentMarkerType Kind() const { return m_kind; }
    [[nodiscard]] int Value() const { return m_value; }
    void SetValue(int points);
    // The limits, kept as the left positions they allow; only the minimum
    // stops a drag.
    void SetMinValue(int value);
    void SetMaxValue(int value);
    [[nodiscard]] int MinLeft() const { return m_minLeft; }
    [[nodiscard]] QColor Color() const { return m_color; }
    void SetColor(const QColor &value);
    // Turns the marker's place back into points and writes the paragraph.
    void UpdateState();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TIndentMarkerType m_kind;
    TRulerPanel *m_ruler;
    int m_value = -4;
    int m_minLeft = 0;
    int m_maxLeft = 0;
    QColor m_color;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_lastX = 0;
};
