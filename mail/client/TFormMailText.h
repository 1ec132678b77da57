#pragma once

#include "mail/client/TMailDialog.h"

class QPlainTextEdit;

// The source of a message as its file holds it, read-only.
class TFormMailText : public TMailDialog
{
    Q_OBJECT

public:
    TFormMailText(QWidget *owner, const QString &caption, const QString &messageFile);

    QPlainTextEdit *Memo;
};
