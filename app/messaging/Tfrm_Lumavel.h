#pragma once

#include <QWidget>

class TFrameWebBrowser;

// The calendar "万年历", a child window of the main window showing the page
// "INIFile\Lumavel.htm" of the program folder.
class Tfrm_Lumavel : public QWidget
{
    Q_OBJECT
public:
    Tfrm_Lumavel(QWidget *owner, int id);
    Q_DISABLE_COPY(Tfrm_Lumavel)

    [[nodiscard]] TFrameWebBrowser *browser() const { return m_browser; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    TFrameWebBrowser *m_browser;
    bool m_shown = false;
};
