/*
 * Exports grids to files. A shared save routine builds the dialog filters from format entries,
 * works out the final path and extension, asks before replacing a file the dialog did not confirm,
 * and hands the writing to a GridExportJob. The public functions only pick the entries.
 * SaveRowsAsExcel passes a snapshot of rows instead of a live grid.
 */
#include "app/core/grid/SaveGridToFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/core/kit/AppMessages.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExportJob.h"
#include "platform/grid/GridSnapshot.h"
#include "platform/ui/DialogService.h"

namespace {

using Format = grid::GridExporter::Format;

struct Entry
{
    const char16_t *filter;
    Format format;
};

const Entry kText{u"文本文件 (*.txt)|*.TXT", Format::Text};
const Entry kHtml{u"网页文件(*.htm)|*.HTM", Format::Html};
const Entry kRtf{u"RTF文件 (*.rtf)|*.RTF", Format::Rtf};
const Entry kXls{u"EXCEL电子表格文件(*.xls)|*.XLS", Format::Xls};

// Asks for the file (the format's filter, the proposed name in the user's
// documents folder) and writes it through `write`; a failure is told. With
// `replacing`, the file written is the chosen name with its extension
// replaced by that one.
template<typename Write>
bool save(QWidget *parent, const QString &defaultName, const QList<Entry> &entries, Write write,
          const QString &replacing = {})
{
    QStringList filters;
    for (const Entry &e : entries)
        filters << QString::fromUtf16(e.filter);
    // The dialog reports a 1-based filter index. qBound below keeps it inside the entries.
    int chosen = 1;
    const QString name = ui::dialogs().saveFileName(parent, {}, filters.join(u'|'), DefaultExportPath(defaultName),
                                                    entries.size() == 1 ? grid::GridExporter::extension(entries.first().format) : QString(), &chosen);
    if (name.isEmpty())
        return false;
    const Format format = entries.value(qBound(1, chosen, int(entries.size())) - 1).format;
    QString path = ExportFileName(name, grid::GridExporter::extension(format));
    if (!replacing.isEmpty()) {
        const QFileInfo chosenFile(name);
        const QString suffix = chosenFile.suffix();
        // "report.htm" with replacing "xls" becomes "report.xls". A name with no suffix, "report",
        // also becomes "report.xls".
        path = (suffix.isEmpty() ? name : name.chopped(suffix.size() + 1)) + u'.' + replacing;
    }
    // The dialog asked about the name as chosen; a file under the name with
    // its extension added is not replaced without the same question.
    if (path != name && QFileInfo::exists(path)
        && AppMessageBox(QFileInfo(path).fileName() + QStringLiteral(" 已存在。\n要替换它吗?"), QStringLiteral("确认另存为"),
                         ui::DialogService::YesNo, ui::DialogService::Icon::Warning, ui::DialogService::No)
               != ui::DialogService::Yes)
        return false;
    grid::GridExportJob job;
    if (write(job, path, format))
        return true;
    // A failure with no error text, such as one the job reported as cancelled, shows no message.
    if (!job.errorString().isEmpty())
        AppMessageBox(QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), job.errorString()), {},
                      ui::DialogService::OkOnly, ui::DialogService::Icon::Error);
    return false;
}

bool save(grid::DataGrid *grid, const QString &defaultName, const QList<Entry> &entries, const QString &replacing = {})
{
    if (!grid)
        return false;
    return save(
        grid->window(), defaultName, entries,
        [grid](grid::GridExportJob &job, const QString &path, Format format) { return job.run(*grid, path, format); },
        replacing);
}

} // namespace

QString ExportFileName(const QString &chosen, const QString &extension)
{
    // Only the last three characters are compared. "data" with "xls" gives "data.xls", while
    // "data.XLS" stays as it is.
    return chosen.right(3).compare(extension.right(3), Qt::CaseInsensitive) == 0 ? chosen : chosen + u'.' + extension;
}

QString CleanFileName(const QString &caption)
{
    QString name;
    for (QChar c : caption)
        name += (c < u' ' || QStringLiteral("\\/:*?\"<>|").contains(c)) ? QChar(u'_') : c;
    // Trailing dots and blanks go, so "Sales. ." becomes "Sales".
    while (!name.isEmpty() && (name.endsWith(u'.') || name.endsWith(u' ')))
        name.chop(1);
    name = name.trimmed();
    return name.isEmpty() || name == u"." || name == u".." ? QStringLiteral("导出") : name;
}

QString DefaultExportPath(const QString &defaultName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When there is no documents location, the home folder is used instead.
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(CleanFileName(defaultName));
}

bool SaveGridToFile(grid::DataGrid *grid, const QString &defaultName)
{
    return save(grid, defaultName, {kText, kHtml, kRtf, kXls});
}

bool SaveGridAsText(grid::DataGrid *grid, const QString &defaultName) { return save(grid, defaultName, {kText}); }
bool SaveGridAsHtml(grid::DataGrid *grid, const QString &defaultName) { return save(grid, defaultName, {kHtml}); }
bool SaveGridAsWord(grid::DataGrid *grid, const QString &defaultName) { return save(grid, defaultName, {kRtf}); }
bool SaveGridAsExcel(grid::DataGrid *grid, const QString &defaultName) { return save(grid, defaultName, {kXls}); }

bool SaveGridReplacingExtension(grid::DataGrid *grid, const QString &proposedName, grid::GridExporter::Format format)
{
    // Any format other than Xls and Html, Rtf included, uses the text entry and writes ".txt".
    const Entry entry = format == Format::Xls ? kXls : format == Format::Html ? kHtml : kText;
    const QString written = format == Format::Xls ? QStringLiteral("xls") : format == Format::Html ? QStringLiteral("html")
                                                                                                  : QStringLiteral("txt");
    return save(grid, proposedName, {entry}, written);
}

bool SaveRowsAsExcel(QWidget *parent, grid::GridSnapshot rows, const QString &defaultName)
{
    // The rows are moved into a shared, read-only snapshot that the job receives.
    auto snapshot = std::make_shared<const grid::GridSnapshot>(std::move(rows));
    return save(parent, defaultName, {kXls}, [&](grid::GridExportJob &job, const QString &path, Format format) {
        return job.run(snapshot, path, format, parent);
    });
}
