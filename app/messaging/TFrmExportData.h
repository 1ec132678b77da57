#pragma once

#include <QDialog>
#include <QList>

#include <functional>

#include "app/messaging/YbqhImport.h"

class QProgressBar;
class QRadioButton;

// The postcode tool's "导出数据": every entry of the data or the rows of the
// list, written as import text (GBK, one place a line, so that "导入数据"
// reads it back) or as an Excel workbook with the list's captions.
class TFrmExportData : public QDialog
{
    Q_OBJECT
public:
    using Rows = QList<YbqhImport::Line>;
    enum class Format { Text, Excel };

    TFrmExportData(std::function<Rows()> allRows, std::function<Rows()> listRows, QWidget *parent = nullptr);
    Q_DISABLE_COPY(TFrmExportData)

    // Asks for the file and writes the chosen rows; closes when written.
    void Export();

    // Writes the rows to the file, replacing it only when complete; false
    // with *error telling why.
    static bool write(const Rows &rows, const QString &path, Format format, QString *error,
                      const std::function<void(int rowsDone)> &progress = {});

private:
    std::function<Rows()> m_allRows;
    std::function<Rows()> m_listRows;
    QRadioButton *m_all;
    QRadioButton *m_text;
    QProgressBar *m_progress;
};
