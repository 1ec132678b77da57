/*
 * Builds the read-receipt question: "是" accepts the dialog and "否" rejects it, and the caller
 * reads CheckBoxAutoReply after exec returns.
 */
#include "mail/client/TFormAskReply.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormAskReply::TFormAskReply(QWidget *owner)
    : TMailDialog(owner, "FormAskReply", QStringLiteral("此邮件要求回复")),
      CheckBoxAutoReply(new QCheckBox(QStringLiteral("读此类信件后自动回复"), this))
{
    CheckBoxAutoReply->setObjectName(QStringLiteral("CheckBoxAutoReply"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("此邮件要求回复，表明您已经阅读过此邮件，发送收条吗？"), this));
    layout->addWidget(CheckBoxAutoReply);
    auto *buttons = new QHBoxLayout;
    auto *yes = new QPushButton(QStringLiteral("是"), this);
    yes->setObjectName(QStringLiteral("ButtonYes"));
    // "是" is the default button, so Enter sends the receipt.
    yes->setDefault(true);
    auto *no = new QPushButton(QStringLiteral("否"), this);
    no->setObjectName(QStringLiteral("ButtonNo"));
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
}
