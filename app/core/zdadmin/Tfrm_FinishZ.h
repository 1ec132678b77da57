#pragma once

#include <QDialog>

class QLineEdit;

// "月末结账" (mode "T") closes the posting period of the open account set,
// "月末反结账" (mode "F") reopens the one before. The database moves the
// period (STA_FUN0077); the window refuses a close while unapproved bills lie
// in the period and a reopen of the start period.
class Tfrm_FinishZ : public QDialog
{
    Q_OBJECT
public:
    Tfrm_FinishZ(QWidget *owner, const QString &mode);

    [[nodiscard]] QLineEdit *edtYear() const { return m_year; }
    [[nodiscard]] QLineEdit *edtMonth() const { return m_month; }

    // "确定": true when the period moved; the window then closes.
    bool confirm();

private:
    // A refusal to show, or an empty text when the period may move.
    QString refusal();
    void readPostingPeriod();

    QString m_mode;
    QLineEdit *m_year;
    QLineEdit *m_month;
};

// Shows the period window modally; mode "T" closes, "F" reopens.
void ShowPeriodClose(const QString &mode);
