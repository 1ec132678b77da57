/*
 * Builds a TRulerPanel and names its object "VerRuler".
 */
#include "mail/client/TVerRuler.h"

TVerRuler::TVerRuler(QWidget *parent) : TRulerPanel(parent)
{
    setObjectName(QStringLiteral("VerRuler"));
}
