/*
 * A page widget that fills its whole area with its owning page control's colour and starts hidden
 * until that control shows it.
 */
#include "app/core/startpage/TASPage.h"

#include <QPainter>

#include "app/core/startpage/TASPageControl.h"

TASPage::TASPage(TASPageControl *pageControl, const QString &caption)
    : QWidget(pageControl), m_pageControl(pageControl), m_caption(caption)
{
    hide();
}

void TASPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_pageControl->Color());
}
