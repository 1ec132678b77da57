#pragma once

#include "mail/client/TIndentMarker.h"

// A marker drawn as a raised box; no ruler places one.
class TBorderMarker : public TIndentMarker
{
    Q_OBJECT

public:
    using TIndentMarker::TIndentMarker;

    // The raised box of a border marker or tab-kind button, inside rect:
    // a shadow-framed fill, then a white edge up the left and along the top
    // and a shadow edge down the right and along the bottom.
    static void PaintRaisedBox(QPainter &painter, const QRect &rect, const QColor &fill);

protected:
    void paintEvent(QPaintEvent *event) override;
};
