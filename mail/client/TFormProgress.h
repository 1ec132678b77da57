#pragma once

#include <QDialog>

class QProgressBar;

// The progress of moving messages to another box, with "停止".
class TFormProgress : public QDialog
{
    Q_OBJECT

public:
    explicit TFormProgress(QWidget *owner);

    [[nodiscard]] bool stopped() const { return m_stopped; }
    void ButtonStopClick();

    QProgressBar *ProgressBar;

private:
    bool m_stopped = false;
};
