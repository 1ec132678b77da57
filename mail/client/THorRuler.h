#pragma once

#include "mail/client/TRulerPanel.h"

// The horizontal ruler of a TRichEdit2 (TRichEdit2::SetHorRuler): its
// markers follow the selection's paragraph.
class THorRuler : public TRulerPanel
{
    Q_OBJECT

public:
    explicit THorRuler(QWidget *parent = nullptr);
};
