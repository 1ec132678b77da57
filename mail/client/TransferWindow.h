#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// What the receive and send progress windows share: server and user, the
// step, the error list, "关闭" and Esc. Closed while its run goes on ("关闭",
// Esc, its owner closing), a window cancels the run, hides and goes when the
// run has ended: the worker's controls stay alive as long as it runs.
class TransferWindow : public QWidget
{
    Q_OBJECT

public:
    void showStatus(const QString &text);
    void addErrorLine(const QString &line);
    [[nodiscard]] bool isFinished() const { return m_finished; }
    [[nodiscard]] int result() const { return m_result; }

    QLabel *LabelUser;
    QLabel *LabelStep;
    QPlainTextEdit *MemoErr;
    QPushButton *ButtonClose;

protected:
    TransferWindow(QWidget *owner, const char *objectName, const QString &caption);

    // A progress bar 0 to 100 with its hint.
    QProgressBar *progressBar(const char *objectName, const QString &hint = {});
    // Adds the rows (labels, bars) above the error list and the button.
    void layOut(std::initializer_list<QWidget *> rows);
    static void setBar(QProgressBar *bar, qint64 value, qint64 maximum);
    // The bar shows that a step failed while the run went on ("部分失败"),
    // or that the run failed ("失败"); either stays where it stopped. A
    // failed run's step tells the failure: the error its last step reported,
    // else "失败".
    void markStepFailed(QProgressBar *bar);
    void markRunFailed(QProgressBar *bar);
    void showServer(const QString &host, const QString &user);

    // Cancels the run (any thread may see it at its next step).
    virtual void cancelRun() = 0;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    bool m_finished = false;
    bool m_stopRequested = false;
    bool m_stepFailed = false;
    int m_result = 0;

private:
    // The last error line since the step label last changed.
    QString m_stepError;
};
