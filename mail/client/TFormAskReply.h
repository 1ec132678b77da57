#pragma once

#include "mail/client/TMailDialog.h"

class QCheckBox;

// Asks whether to send the read receipt a message asks for: "是" sends it,
// "否" does not; the box asks to answer such messages by itself from now on.
class TFormAskReply : public TMailDialog
{
    Q_OBJECT

public:
    explicit TFormAskReply(QWidget *owner);

    QCheckBox *CheckBoxAutoReply;
};
