/*
 * Asks for a range (all rows or the current list) and a format (text or Excel). Export then asks
 * for a path, pulls rows through one of the two callbacks given to the constructor, and hands them
 * to the static write(). write fills a grid snapshot for Excel or builds GBK lines for text, and
 * reports progress through a callback that moves the dialog's bar. On failure the dialog stays
 * open and shows the error.
 */
#include "app/messaging/TFrmExportData.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridSnapshot.h"
#include "platform/win/Gbk.h"

namespace {

// The caller passes in the first radio button so it keeps a pointer to it, and that button starts
// checked. The second button is anonymous and can only be read as "first not checked". Radio
// buttons in one box are auto-exclusive.
QGroupBox *choice(const QString &title, QRadioButton *first, const QString &second, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QHBoxLayout(box);
    first->setChecked(true);
    layout->addWidget(first);
    layout->addWidget(new QRadioButton(second, box));
    return box;
}

} // namespace

// m_all and m_text are created without a parent. choice() puts them in a group box's layout, which
// reparents them.
TFrmExportData::TFrmExportData(std::function<Rows()> allRows, std::function<Rows()> listRows, QWidget *parent)
    : QDialog(parent), m_allRows(std::move(allRows)), m_listRows(std::move(listRows)),
      m_all(new QRadioButton(QStringLiteral("所有纪录"))), m_text(new QRadioButton(QStringLiteral("文本文件"))),
      m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("FrmExport"));
    setWindowTitle(QStringLiteral("导出数据"));
    m_progress->setValue(0);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("退出"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmExportData::Export);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(choice(QStringLiteral("记录范围"), m_all, QStringLiteral("当前列表"), this));
    layout->addWidget(choice(QStringLiteral("数据类型"), m_text, QStringLiteral("EXCEL表格"), this));
    layout->addWidget(m_progress);
    layout->addWidget(buttons);
}

void TFrmExportData::Export()
{
    // The format is read from m_text alone: when "文本文件" is unchecked, the other button of its box
    // is the checked one.
    const Format format = m_text->isChecked() ? Format::Text : Format::Excel;
    const bool text = format == Format::Text;
    const QString path = ui::dialogs().saveFileName(
        this, QStringLiteral("导出数据"),
        text ? QStringLiteral("文本文件(*.txt)|*.txt") : QStringLiteral("EXCEL表格(*.xls)|*.xls"),
        text ? QStringLiteral("邮编区号.txt") : QStringLiteral("邮编区号.xls"),
        text ? QStringLiteral("txt") : QStringLiteral("xls"));
    // An empty path stops here without writing, and the dialog stays open.
    if (path.isEmpty())
        return;
    const Rows rows = m_all->isChecked() ? m_allRows() : m_listRows();
    m_progress->setRange(0, qMax(1, int(rows.size())));
    m_progress->setValue(0);
    QString error;
    if (!write(rows, path, format, &error, [this](int done) { m_progress->setValue(done); })) {
        AppMessageBox(QStringLiteral("导出数据失败：") + error);
        return;
    }
    // The text path reports only every 1000 rows, so the bar is set to full here once writing
    // succeeds.
    m_progress->setValue(m_progress->maximum());
    accept();
}

bool TFrmExportData::write(const Rows &rows, const QString &path, Format format, QString *error,
                           const std::function<void(int)> &progress)
{
    if (format == Format::Excel) {
        grid::GridSnapshot snapshot;
        snapshot.title = QStringLiteral("邮编区号");
        // The four captions are in the same order as the row fields appended below: directory,
        // name, area code, postcode.
        for (const char16_t *caption : {u"所属", u"地区名称", u"区号", u"邮编(时差)"})
            snapshot.columns.append({QString::fromUtf16(caption), 100, false, false});
        snapshot.reserve(int(rows.size()));
        for (const YbqhImport::Line &row : rows)
            snapshot.appendRow({row.directory, row.name, row.areaCode, row.postcode});
        grid::GridExporter exporter;
        const bool done = exporter.writeFile(snapshot, path, grid::GridExporter::Format::Xls, [&](int n) {
            if (progress)
                progress(n);
            return true;
        });
        *error = exporter.errorString();
        return done;
    }
    // The whole file is built in memory before it is opened. Each row is formatted by
    // YbqhImport::format, encoded as GBK and ended with CRLF.
    QByteArray bytes;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        bytes += win::Gbk::fromUnicode(YbqhImport::format(rows[i])) + "\r\n";
        // i = 999 reports 1000 and i = 1999 reports 2000. For 2500 rows the last report is 2000,
        // and Export fills the rest.
        if (progress && i % 1000 == 999)
            progress(int(i + 1));
    }
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
