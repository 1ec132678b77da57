/*
 * Builds the parts shared by the receive and send progress windows. A subclass constructs it,
 * makes its bars with progressBar and calls layOut once to stack the labels, its rows, the error
 * list and the close button. The step label and the error list follow the run: showStatus forgets
 * the last step error and addErrorLine records it, so markRunFailed can show the error reported
 * since the step last changed. closeEvent turns a close during a run into cancel-and-hide; only
 * after m_finished is set does a close go through and free the window.
 */
#include "mail/client/TransferWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/FailedProgress.h"
#include "platform/ui/TextEdit.h"

// With CustomizeWindowHint only the hints listed here apply, so the window asks for a title bar
// and no other decorations.
TransferWindow::TransferWindow(QWidget *owner, const char *objectName, const QString &caption)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      LabelUser(new QLabel(this)), LabelStep(new QLabel(QStringLiteral("正在连接服务器..."), this)),
      MemoErr(new ui::PlainTextEdit(this)), ButtonClose(new QPushButton(QStringLiteral("关闭"), this))
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    // Only a close that closeEvent accepts frees the window; an ignored close during a run keeps
    // it and its controls alive.
    setAttribute(Qt::WA_DeleteOnClose);
    LabelUser->setObjectName(QStringLiteral("LabelUser"));
    // Host, user and the status (which names the message being read, its
    // subject as the server sent it) are shown as written, never as markup.
    LabelUser->setTextFormat(Qt::PlainText);
    LabelStep->setTextFormat(Qt::PlainText);
    LabelStep->setObjectName(QStringLiteral("LabelStep"));
    MemoErr->setObjectName(QStringLiteral("MemoErr"));
    MemoErr->setReadOnly(true);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
}

QProgressBar *TransferWindow::progressBar(const char *objectName, const QString &hint)
{
    auto *bar = new QProgressBar(this);
    bar->setObjectName(QLatin1String(objectName));
    bar->setToolTip(hint);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

void TransferWindow::layOut(std::initializer_list<QWidget *> rows)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelUser);
    layout->addWidget(LabelStep);
    for (QWidget *row : rows)
        layout->addWidget(row);
    layout->addWidget(MemoErr);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    layout->addLayout(buttons);
    resize(420, 300);
    // Pinning the size right after the resize fixes the window at 420 by 300, and the layout fits
    // its rows into that.
    setFixedSize(size());
}

void TransferWindow::setBar(QProgressBar *bar, qint64 value, qint64 maximum)
{
    // Percent of maximum, clamped to 0..100; for example value 3 of maximum 8 gives 300 / 8 = 37.
    // A maximum of 0 or less shows 0.
    bar->setValue(maximum > 0 ? int(std::clamp<qint64>(value * 100 / maximum, 0, 100)) : 0);
}

void TransferWindow::markStepFailed(QProgressBar *bar)
{
    // Nothing in this file clears the flag once it is set.
    m_stepFailed = true;
    ui::showFailedSteps(bar, QStringLiteral("部分失败"));
}

void TransferWindow::markRunFailed(QProgressBar *bar)
{
    ui::showFailedSteps(bar, QStringLiteral("失败"));
    // m_stepError is read before showStatus clears it, so the reported error is not lost.
    showStatus(m_stepError.isEmpty() ? QStringLiteral("失败") : m_stepError);
}

void TransferWindow::showServer(const QString &host, const QString &user)
{
    LabelUser->setText(QStringLiteral("邮件服务器：") + host + QStringLiteral("，用户：") + user);
    showStatus(QStringLiteral("正在连接服务器..."));
}

void TransferWindow::showStatus(const QString &text)
{
    LabelStep->setText(text);
    // A later markRunFailed therefore reports only errors that were added after this status.
    m_stepError.clear();
}

void TransferWindow::addErrorLine(const QString &line)
{
    MemoErr->appendPlainText(line);
    m_stepError = line;
}

void TransferWindow::closeEvent(QCloseEvent *event)
{
    // While the run goes on, a close cancels it, records the stop, hides the window and ignores
    // the event, so the window outlives the run's remaining steps.
    if (!m_finished) {
        cancelRun();
        m_stopRequested = true;
        hide();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TransferWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc goes through close(), and so through closeEvent's cancel path.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
