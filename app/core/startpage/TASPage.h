#pragma once

#include <QWidget>

class TASPageControl;

// One page of a TASPageControl: holds the page's controls and fills itself
// with the page control's colour. Made hidden; the page control shows it.
// A click on the page's own area goes on to the page control.
class TASPage : public QWidget
{
    Q_OBJECT
public:
    TASPage(TASPageControl *pageControl, const QString &caption);

    [[nodiscard]] QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    [[nodiscard]] TASPageControl *pageControl() const { return m_pageControl; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TASPageControl *m_pageControl;
    QString m_caption;
};
