#pragma once

#include <QDialog>

// "关于画面": the system's name (the application's title), version and release
// date. A double click closes it.
class TfrmAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAboutForm(QWidget *owner = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
