/*
 * Builds the search dialog: four labelled line edits for name, e-mail, mobile and QQ, with a start
 * button and a close button. Starting normalizes the entries and accepts; closing rejects. The
 * caller reads the edits only after acceptance.
 */
#include "mail/client/TFormAddrSearch.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFormAddrSearch::TFormAddrSearch(QWidget *owner) : TMailDialog(owner, "FormAddrSearch", QStringLiteral("查找地址"))
{
    auto *form = new QFormLayout(this);
    const auto edit = [&](const char *name, const QString &label) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        form->addRow(label, box);
        return box;
    };
    EditName = edit("EditName", QStringLiteral("姓名"));
    EditEmail = edit("EditEmail", QStringLiteral("电子信箱"));
    EditHandset = edit("EditHandset", QStringLiteral("手机"));
    EditOICQ = edit("EditOICQ", QStringLiteral("QQ"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("开始查找"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter in any edit starts the search.
    BitBtn1->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(close);
    form->addRow(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormAddrSearch::BitBtn1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The normalized text is written back into the edits, since the caller reads it from them. Only
// name and e-mail are lower-cased, because the caller compares those with lower-cased record
// fields; mobile and QQ are only trimmed.
void TFormAddrSearch::BitBtn1Click()
{
    EditName->setText(EditName->text().trimmed().toLower());
    EditEmail->setText(EditEmail->text().trimmed().toLower());
    EditHandset->setText(EditHandset->text().trimmed());
    EditOICQ->setText(EditOICQ->text().trimmed());
    accept();
}
