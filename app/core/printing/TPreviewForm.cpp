/*
 * Builds the preview dialog's toolbar, PreviewWidget and status row, and keeps the zoom box, page
 * box and page label in step with the widget through its pageChanged and zoomChanged signals. The
 * shown pages live in m_report. Opening a prepared file and relaying out on other paper both
 * replace m_report and then call showReport, which resets the page box and progress bar and hands
 * the widget a pointer to m_report again. Printing goes through report::printReport, either on the
 * printer given in Options or on one set up in the print dialog, with the close button disabled
 * while it runs.
 */
#include "app/core/printing/TPreviewForm.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPageSetupDialog>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/kit/AppMessages.h"
#include "app/core/kit/AppContext.h"
#include "platform/report/PreviewWidget.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/Template.h"
#include "platform/ui/DialogService.h"

namespace {

// Ordered from largest to smallest, so zoomIn moves to a lower index and zoomOut to a higher one;
// index 2 is the 100% the box starts on.
const QStringList kZooms = {QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"),
                            QStringLiteral("75%"),  QStringLiteral("50%"),  QStringLiteral("25%")};
const QString kPreparedFilter = QStringLiteral("报表文件(*.apr)|*.apr");
const QString kSaveFilter = QStringLiteral("报表文件(*.apr)|*.apr|PDF文件(*.pdf)|*.pdf");

// Selects the page box's text when it is entered or clicked.
class PageBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    // The selection is queued so that it happens after the spin box has finished its own focus
    // handling.
    void focusInEvent(QFocusEvent *e) override
    {
        QSpinBox::focusInEvent(e);
        QMetaObject::invokeMethod(this, [this] { selectAll(); }, Qt::QueuedConnection);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        QSpinBox::mousePressEvent(e);
        selectAll();
    }
};

} // namespace

TPreviewForm::TPreviewForm(report::RenderedReport report, Options options, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(appContext().appTitle() + QStringLiteral("------报表打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto *bar = new QToolBar(this);
    // Each button's object name is its caption, which is how button() finds it; with a null slot
    // the caller connects clicked itself.
    auto add = [&](const QString &caption, void (TPreviewForm::*slot)()) {
        auto *b = new QToolButton(bar);
        b->setText(caption);
        b->setObjectName(caption);
        if (slot)
            connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        m_buttons.append(b);
        return b;
    };
    add(QStringLiteral("打开"), &TPreviewForm::openReport);
    // Saving needs the export right, page setup needs a relayout function, and Excel needs both
    // the right and an exportRows function.
    add(QStringLiteral("保存"), &TPreviewForm::saveReport)->setEnabled(m_options.canExport);
    add(QStringLiteral("设置"), &TPreviewForm::pageSetup)->setEnabled(bool(m_options.relayout));
    add(QStringLiteral("Excel"), &TPreviewForm::exportRows)->setEnabled(m_options.canExport && m_options.exportRows);
    add(QStringLiteral("打印"), &TPreviewForm::print);
    bar->addSeparator();
    m_preview = new report::PreviewWidget(this);
    connect(add(QStringLiteral("适合"), nullptr), &QToolButton::clicked, m_preview, &report::PreviewWidget::fitPage);
    add(QStringLiteral("放大"), &TPreviewForm::zoomIn);
    add(QStringLiteral("缩小"), &TPreviewForm::zoomOut);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setEditable(true);
    // The list keeps its six entries: a typed zoom is applied, not added.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->addItems(kZooms);
    m_zoomBox->setCurrentIndex(2);
    // Picking an entry applies it through textActivated, while typed text is applied when Return
    // is pressed in the line edit.
    connect(m_zoomBox, &QComboBox::textActivated, this, &TPreviewForm::applyZoomText);
    connect(m_zoomBox->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { applyZoomText(m_zoomBox->currentText()); });
    bar->addWidget(m_zoomBox);
    bar->addSeparator();
    connect(add(QStringLiteral("首页"), nullptr), &QToolButton::clicked, m_preview, &report::PreviewWidget::firstPage);
    connect(add(QStringLiteral("上页"), nullptr), &QToolButton::clicked, m_preview, &report::PreviewWidget::previousPage);
    connect(add(QStringLiteral("下页"), nullptr), &QToolButton::clicked, m_preview, &report::PreviewWidget::nextPage);
    connect(add(QStringLiteral("末页"), nullptr), &QToolButton::clicked, m_preview, &report::PreviewWidget::lastPage);
    m_pageBox = new PageBox(bar);
    // Without keyboard tracking the value changes only when editing ends; the page itself is set
    // on Return through the spin box's line edit.
    m_pageBox->setKeyboardTracking(false);
    connect(m_pageBox->findChild<QLineEdit *>(), &QLineEdit::returnPressed, this,
            [this] { m_preview->setPage(m_pageBox->value()); });
    bar->addWidget(m_pageBox);
    connect(add(QStringLiteral("关闭"), nullptr), &QToolButton::clicked, this, &QDialog::reject);

    m_pageLabel = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(240);
    auto *status = new QHBoxLayout;
    status->addWidget(m_pageLabel, 1);
    status->addWidget(m_progress);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    layout->addLayout(status);

    // The page box's signals are blocked while it follows the widget, so the programmatic change
    // reaches no handler; page 3 of 10 reads 第3页/共10页.
    connect(m_preview, &report::PreviewWidget::pageChanged, this, [this](int page, int count) {
        m_pageLabel->setText(QStringLiteral("第%1页/共%2页").arg(page).arg(count));
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(page);
    });
    connect(m_preview, &report::PreviewWidget::zoomChanged, this, &TPreviewForm::syncZoomBox);
    if (QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    showReport();
}

TPreviewForm::~TPreviewForm() = default;

QString TPreviewForm::pageLabelText() const
{
    return m_pageLabel->text();
}

QToolButton *TPreviewForm::button(const QString &caption) const
{
    for (QToolButton *b : m_buttons)
        if (b->objectName() == caption)
            return b;
    return nullptr;
}

void TPreviewForm::showReport()
{
    // An empty report leaves the page box at 0..0; otherwise it spans 1..pageCount.
    m_pageBox->setRange(m_report.pageCount() > 0 ? 1 : 0, m_report.pageCount());
    // The maximum is at least 1, so the bar never gets an empty range, and the value equals the
    // page count, so the bar shows full.
    m_progress->setRange(0, std::max(1, m_report.pageCount()));
    m_progress->setValue(m_report.pageCount());
    // The widget keeps a pointer to m_report, so every replacement of m_report is followed by this
    // call.
    m_preview->setReport(&m_report);
    // The rejection is queued so that it takes effect once the event loop runs, which also covers
    // the call from the constructor before the dialog is shown.
    if (m_report.pageCount() == 0) // a report without pages: nothing to show
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TPreviewForm::applyZoomText(const QString &text)
{
    bool ok = false;
    // The percent sign and spaces are stripped: "150%" gives 150, while unreadable text such as
    // "abc" falls back to 100.
    int percent = QString(text).remove(u'%').trimmed().toInt(&ok);
    if (!ok)
        percent = 100;
    m_preview->setZoom(percent);
    // The box is then synced with the zoom the widget reports, not with the typed number.
    syncZoomBox(m_preview->zoom());
}

void TPreviewForm::syncZoomBox(int percent)
{
    const QSignalBlocker block(m_zoomBox);
    // A zoom in the list selects its entry; any other, say 80, is shown as the edit text "80%"
    // without being added.
    const int i = m_zoomBox->findText(QString::number(percent) + u'%');
    if (i >= 0)
        m_zoomBox->setCurrentIndex(i);
    else
        m_zoomBox->setEditText(QString::number(percent) + u'%');
}

void TPreviewForm::zoomIn()
{
    const int i = m_zoomBox->currentIndex();
    // At 200%, index 0, there is nothing larger, so nothing happens.
    if (i > 0) {
        m_zoomBox->setCurrentIndex(i - 1);
        applyZoomText(m_zoomBox->currentText());
    }
}

void TPreviewForm::zoomOut()
{
    const int i = m_zoomBox->currentIndex();
    // At 25%, the last entry, nothing happens, and the same holds when no entry is current.
    if (i >= 0 && i + 1 < m_zoomBox->count()) {
        m_zoomBox->setCurrentIndex(i + 1);
        applyZoomText(m_zoomBox->currentText());
    }
}

void TPreviewForm::openReport()
{
    const QString path = ui::dialogs().openFileName(this, QStringLiteral("打开"), kPreparedFilter);
    if (path.isEmpty())
        return;
    QFile f(path);
    // Files larger than 512 MiB are refused before readAll would load the whole file into memory.
    if (f.size() > qint64(512) * 1024 * 1024 || !f.open(QIODevice::ReadOnly)) {
        AppMessageBox(QStringLiteral("无法打开文件“%1”").arg(path), QStringLiteral("提示"));
        return;
    }
    QString error;
    // A file that is not a prepared report leaves the shown report unchanged and shows the
    // loader's error.
    auto loaded = report::RenderedReport::load(f.readAll(), &error);
    if (!loaded) {
        AppMessageBox(error, QStringLiteral("提示"));
        return;
    }
    m_report = std::move(*loaded);
    showReport();
}

void TPreviewForm::saveReport()
{
    // The slot is public, so the export right is checked here as well as by the button's state.
    if (!m_options.canExport)
        return;
    int filterIndex = 1;
    const QString path = ui::dialogs().saveFileName(this, QStringLiteral("保存"), kSaveFilter, {},
                                                    QStringLiteral("apr"), &filterIndex);
    if (path.isEmpty())
        return;
    QString error;
    bool ok;
    // PDF is written when the second filter is chosen or the path ends in .pdf in any letter case;
    // every other path gets the prepared report's bytes.
    if (filterIndex == 2 || path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        ok = report::writePdf(m_report, path, &error);
    } else {
        QFile f(path);
        ok = f.open(QIODevice::WriteOnly) && f.write(m_report.save()) >= 0 && f.flush();
        if (!ok)
            error = QStringLiteral("无法写入文件“%1”").arg(path);
    }
    if (!ok)
        AppMessageBox(error, QStringLiteral("提示"));
}

void TPreviewForm::pageSetup()
{
    if (!m_options.relayout)
        return;
    // A copy of the current paper, so a cancelled dialog or a failed relayout keeps
    // m_options.pageSetup as it was.
    report::PageSetup setup = m_options.pageSetup;
    QPrinter printer;
    // The printer only carries the paper to preload the dialog; sizes and margins are passed in
    // both directions in millimetres.
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(setup.width, setup.height), QPageSize::Millimeter),
                                      setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(setup.marginLeft, setup.marginTop, setup.marginRight, setup.marginBottom),
                                      QPageLayout::Millimeter));
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    setup.width = size.width();
    setup.height = size.height();
    setup.landscape = layout.orientation() == QPageLayout::Landscape;
    setup.paperName = layout.pageSize().name();
    setup.marginLeft = margins.left();
    setup.marginTop = margins.top();
    setup.marginRight = margins.right();
    setup.marginBottom = margins.bottom();
    applyPageSetup(setup);
}

bool TPreviewForm::applyPageSetup(const report::PageSetup &page)
{
    if (!m_options.relayout)
        return false;
    // A relayout that yields nothing leaves both the report and the stored paper unchanged.
    auto again = m_options.relayout(page);
    if (!again)
        return false;
    m_options.pageSetup = page;
    m_report = std::move(*again);
    showReport();
    return true;
}

void TPreviewForm::exportRows()
{
    if (m_options.canExport && m_options.exportRows)
        m_options.exportRows(this);
}

bool TPreviewForm::printPages(int from, int to, int copies)
{
    // Close is disabled so the dialog cannot be closed from that button mid-job, and it is enabled
    // again whatever the outcome.
    QToolButton *close = button(QStringLiteral("关闭"));
    close->setEnabled(false);
    QString error;
    bool ok;
    const report::PrintRange range{from, to, copies};
    auto progress = [this](int printed) {
        m_progress->setValue(printed);
        return true;
    };
    // The bar counts printed pages across copies: pages 3 to 5 with 2 copies give a range of 0..6,
    // and a copy count below 1 counts as 1.
    m_progress->setRange(0, (to - from + 1) * std::max(1, copies));
    if (m_options.printer) {
        ok = report::printReport(m_report, *m_options.printer, range, &error, progress);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        ok = report::printReport(m_report, printer, range, &error, progress);
    }
    close->setEnabled(true);
    // A failure that comes with no error text shows no message.
    if (!ok && !error.isEmpty())
        AppMessageBox(error, QStringLiteral("提示"));
    return ok;
}

void TPreviewForm::print()
{
    const int count = m_report.pageCount();
    if (count == 0)
        return;
    // With a preset printer every page is printed once, without the print dialog.
    if (m_options.printer) {
        printPages(1, count, 1);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The dialog is preloaded and limited to the report's pages, with page ranges allowed.
    printer.setFromTo(1, count);
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, count);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 1, to = count;
    // Without a page range the whole report is printed; the number of copies comes from the dialog
    // in both cases.
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    const int copies = printer.copyCount();
    QToolButton *close = button(QStringLiteral("关闭"));
    close->setEnabled(false);
    QString error;
    if (!report::printReport(m_report, printer, {from, to, copies}, &error, [this](int n) {
            m_progress->setValue(n);
            return true;
        }) && !error.isEmpty())
        AppMessageBox(error, QStringLiteral("提示"));
    close->setEnabled(true);
}
