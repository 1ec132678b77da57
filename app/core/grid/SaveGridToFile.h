#pragma once

#include <QString>

#include "platform/grid/GridExporter.h"

class QWidget;

namespace grid {
class DataGrid;
class GridSnapshot;
}

// The grid exports of the windows: a save dialog with the format's filter, the
// proposed name in the user's documents folder, a question before an
// existing file is replaced, then every row of the grid as it shows it
// (visible columns, captions, group rows, footer). Nothing happens without a
// grid or when the dialog is cancelled; a file that cannot be written is
// told in a message box. True when a file was written.
//
// SaveGridToFile offers the four formats "文本文件 (*.txt)", "网页文件(*.htm)",
// "RTF文件 (*.rtf)" and "EXCEL电子表格文件(*.xls)" and writes the chosen one.
bool SaveGridToFile(grid::DataGrid *grid, const QString &defaultName);
bool SaveGridAsText(grid::DataGrid *grid, const QString &defaultName);
bool SaveGridAsHtml(grid::DataGrid *grid, const QString &defaultName);
bool SaveGridAsWord(grid::DataGrid *grid, const QString &defaultName);
bool SaveGridAsExcel(grid::DataGrid *grid, const QString &defaultName);
// The exports of the grouped report grid: the dialog proposes proposedName
// (the caption with ".xls", ".htm" or ".txt"); the file written is the
// chosen name with its extension replaced by ".xls", ".html" or ".txt"
// (Xls, Html, Text), every group and row as the grid shows them.
bool SaveGridReplacingExtension(grid::DataGrid *grid, const QString &proposedName, grid::GridExporter::Format format);
// The same for texts taken before, such as the rows of a print.
bool SaveRowsAsExcel(QWidget *parent, grid::GridSnapshot rows, const QString &defaultName);

// The name with "." and the extension appended unless its last three
// characters already are the extension, compared without case.
[[nodiscard]] QString ExportFileName(const QString &chosen, const QString &extension);
// A caption as a file name: characters no file name may hold become "_",
// blanks and dots at the ends go; an empty result gives "导出".
[[nodiscard]] QString CleanFileName(const QString &caption);
// The proposed path: the user's documents folder and the cleaned name.
[[nodiscard]] QString DefaultExportPath(const QString &defaultName);
