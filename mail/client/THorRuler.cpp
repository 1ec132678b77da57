/*
 * Horizontal ruler: a TRulerPanel that only sets its object name.
 */
#include "mail/client/THorRuler.h"

THorRuler::THorRuler(QWidget *parent) : TRulerPanel(parent)
{
    setObjectName(QStringLiteral("HorRuler"));
}
