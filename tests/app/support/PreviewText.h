#pragma once

#include <algorithm>

#include <QAction>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <QStringList>

#include "app/core/printing/TPreviewForm.h"
#include "platform/report/RenderedReport.h"
#include "support/ModalDriver.h"

namespace apptest {

// The report the preview that the action opens shows, as laid out.
inline report::RenderedReport PreviewReportOf(QAction *action)
{
    report::RenderedReport shown;
    testsupport::onModal<TPreviewForm>([&shown](TPreviewForm *form) {
        shown = form->report();
        form->reject();
    });
    action->trigger();
    return shown;
}

// The text of every page of a report.
inline QString ReportText(const report::RenderedReport &r)
{
    QString text;
    for (int i = 0; i < r.pageCount(); ++i)
        text += r.pageText(i);
    return text;
}

// The text of every page the preview that the action opens shows.
inline QString PreviewTextOf(QAction *action) { return ReportText(PreviewReportOf(action)); }

// The text of every page the window's "打印预览" shows (a list, report or
// bill window: anything with act_priew).
template<class Window>
QString PreviewText(Window &w)
{
    return PreviewTextOf(w.act_priew);
}

// The text boxes of the pages that run past their cell (measured as the
// report lays texts out: a figure or a code that cannot wrap wider than its
// cell, a wrapped text taller than it) or over another box, one line each.
inline QStringList TextClashes(const report::RenderedReport &r)
{
    constexpr double dpi = 720, pxPerMm = dpi / 25.4;
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(int(dpi / 0.0254));
    device.setDotsPerMeterY(int(dpi / 0.0254));
    QStringList faults;
    for (int p = 0; p < r.pageCount(); ++p) {
        QList<report::PageOp> texts;
        for (const report::PageOp &op : r.page(p))
            if (op.kind == report::PageOp::Kind::Text && !op.text.isEmpty())
                texts << op;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const report::PageOp &op = texts[i];
            const QFontMetricsF fm(report::toQFont(r.fonts().at(op.font)), &device);
            const double room = op.rect.width() - 1.0; // as drawn: half a millimetre inside each side
            const QRectF need = fm.boundingRect(QRectF(0, 0, room * pxPerMm, 1e6), op.wrap ? Qt::TextWordWrap : 0, op.text);
            const bool fits = need.width() / pxPerMm <= room + 0.05
                              && (!op.wrap || need.height() / pxPerMm <= op.rect.height() + 0.05);
            if (!fits)
                faults << QStringLiteral("runs past its cell: ") + op.text;
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const QRectF both = op.rect.intersected(texts[j].rect);
                if (both.width() * both.height() > 0.1)
                    faults << QStringLiteral("overlap: ") + op.text + QStringLiteral(" / ") + texts[j].text;
            }
        }
    }
    return faults;
}

// The text printed in the last row of cells of the report (its totals) under
// the column titled `title` on the page header of the last page; empty when
// that cell is empty or the column has none.
inline QString TotalUnder(const report::RenderedReport &r, const QString &title)
{
    if (r.pageCount() == 0)
        return {};
    const QList<report::PageOp> &page = r.page(r.pageCount() - 1);
    double left = -1, lastTop = -1;
    for (const report::PageOp &op : page) {
        if (op.kind != report::PageOp::Kind::Text || !op.border)
            continue; // the page footer and the titles have no frame
        if (left < 0 && op.text == title)
            left = op.rect.left();
        lastTop = std::max(lastTop, op.rect.top());
    }
    for (const report::PageOp &op : page)
        if (op.kind == report::PageOp::Kind::Text && op.border && qAbs(op.rect.top() - lastTop) < 0.01
            && qAbs(op.rect.left() - left) < 0.01)
            return op.text;
    return {};
}

} // namespace apptest
