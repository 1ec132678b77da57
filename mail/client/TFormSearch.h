#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

#include "mail/client/MailSearch.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The mail search "查找": where (a box and the boxes below it, or every box),
// sender, recipient, subject, body text and a date rule. Non-modal, one per
// mail centre; "开始查找" asks the mail centre to search (startRequested),
// "停止查找" and closing the dialog stop a running search (stopRequested).
class TFormSearch : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSearch(QWidget *owner);
    ~TFormSearch() override;

    // A box of the scope list: caption, box path, depth below the account and
    // the box's image.
    struct ScopeEntry
    {
        QString caption, path;
        int level = 0;
        QIcon icon;
    };
    // Fills the scope list and selects the entry of selectPath (none when
    // empty or not listed).
    void FillScope(const QList<ScopeEntry> &entries, const QString &selectPath);
    // The chosen box's path; empty for every box.
    [[nodiscard]] QString scopePath() const;
    [[nodiscard]] MailSearchCriteria criteria() const;

    QComboBox *ComboBoxExMailBox;
    QLineEdit *EditFrom, *EditTo, *EditSubject, *EditBody, *EditDays;
    QRadioButton *RadioButtonDays, *RadioButtonTimes;
    QDateTimeEdit *DateTimePickerStart, *DateTimePickerEnd;
    QPushButton *ButtonStart, *ButtonStop;

    void StartClick();

signals:
    void startRequested();
    void stopRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
