/*
 * Builds the dialog shown while messages move to another box: an icon, a bar from 0 to 100 and a
 * stop button. The stop button only sets a flag and closes the dialog; whoever runs the move sets
 * the bar and reads stopped().
 */
#include "mail/client/TFormProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormProgress::TFormProgress(QWidget *owner) : QDialog(owner), ProgressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("FormProgress"));
    setWindowTitle(QStringLiteral("正在移动文件..."));
    auto *layout = new QVBoxLayout(this);
    auto *animation = new QLabel(this);
    animation->setObjectName(QStringLiteral("Animate1"));
    animation->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32));
    layout->addWidget(animation, 0, Qt::AlignHCenter);
    ProgressBar->setRange(0, 100);
    layout->addWidget(ProgressBar);
    auto *stop = new QPushButton(QStringLiteral("停止"), this);
    stop->setObjectName(QStringLiteral("ButtonStop"));
    layout->addWidget(stop, 0, Qt::AlignHCenter);
    connect(stop, &QPushButton::clicked, this, &TFormProgress::ButtonStopClick);
    resize(320, 130);
}

void TFormProgress::ButtonStopClick()
{
    // Set before close so stopped() still answers true after the dialog has closed.
    m_stopped = true;
    close();
}
