/*
 * Builds the about dialog as a column of three plain-text labels. The title comes from the
 * application context, and the version and release date come from build-time macros. The labels
 * let mouse events pass through, so a double click on any of them reaches the dialog and accepts
 * it.
 */
#include "app/core/mainwindow/TfrmAboutForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "app/core/kit/AppContext.h"

TfrmAboutForm::TfrmAboutForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAboutForm"));
    setWindowTitle(QStringLiteral("关于画面"));
    auto *layout = new QVBoxLayout(this);
    const QStringList lines = {QStringLiteral("系统名称：") + appContext().appTitle(),
                               QStringLiteral("版本号：") + QStringLiteral(TARVO_VERSION),
                               QStringLiteral("发布日期：") + QStringLiteral(TARVO_RELEASE_DATE)};
    for (const QString &line : lines) {
        auto *label = new QLabel(line, this);
        label->setTextFormat(Qt::PlainText); // the title is a name from the database
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
}

void TfrmAboutForm::mouseDoubleClickEvent(QMouseEvent *)
{
    // Accepting ends exec() in whoever showed the dialog.
    accept();
}
