/*
 * Shows a message file's raw content, decoded as GBK, in a read-only view with no line wrap and a
 * fixed-width font; if the file cannot be opened, the view stays empty.
 */
#include "mail/client/TFormMailText.h"

#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/ui/TextEdit.h"
#include "platform/win/Gbk.h"

TFormMailText::TFormMailText(QWidget *owner, const QString &caption, const QString &messageFile)
    : TMailDialog(owner, "FormMailText", caption), Memo(new ui::PlainTextEdit(this))
{
    // The flags add a maximize button to the dialog's title bar.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    Memo->setObjectName(QStringLiteral("Memo1"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo);
    resize(640, 480);
    // Header lines are ASCII; bodies not in a transfer encoding are read as
    // the mail's default charset.
    QFile file(messageFile);
    if (file.open(QIODevice::ReadOnly))
        Memo->setPlainText(win::Gbk::toUnicode(file.readAll()));
}
