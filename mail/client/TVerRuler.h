#pragma once

#include "mail/client/TRulerPanel.h"

// The vertical ruler of a TRichEdit2 (TRichEdit2::SetVerRuler); its scale is
// in centimetres unless set otherwise in code.
class TVerRuler : public TRulerPanel
{
    Q_OBJECT

public:
    explicit TVerRuler(QWidget *parent = nullptr);
};
