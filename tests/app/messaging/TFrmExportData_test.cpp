/*
 * Writes two address rows to a temporary folder in both export formats. The text file must equal
 * comma-separated GBK lines ended by CRLF and parse back through YbqhImport. The Excel file must
 * begin with a fixed workbook header. A write into a folder that doesn't exist must return false
 * and fill the error text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/messaging/TFrmExportData.h"
#include "platform/win/Gbk.h"

namespace {

// Each row holds province, place, area code and postcode in that order, the order the text format
// keeps.
const TFrmExportData::Rows Rows = {
    {QStringLiteral("北京"), QStringLiteral("东城"), QStringLiteral("010"), QStringLiteral("100010")},
    {QStringLiteral("安徽"), QStringLiteral("亳州"), QStringLiteral("0558"), QStringLiteral("236800")},
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    // Empty on a failed open, so a missing file fails the comparison instead of the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TFrmExportDataTest, TextIsImportTextInGbk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QString error;
    ASSERT_TRUE(TFrmExportData::write(Rows, path, TFrmExportData::Format::Text, &error)) << error.toStdString();
    const QByteArray text = contents(path);
    EXPECT_EQ(text, win::Gbk::fromUnicode(u"北京,东城,010,100010\r\n安徽,亳州,0558,236800\r\n"));
    // Round trip: the written bytes must be readable by the importer of this text format.
    const QList<YbqhImport::Line> back = YbqhImport::parse(text);
    ASSERT_EQ(back.size(), 2);
    // The second field lands in name and the fourth in postcode.
    EXPECT_EQ(back[1].name, QStringLiteral("亳州"));
    EXPECT_EQ(back[1].postcode, QStringLiteral("236800"));
}

TEST(TFrmExportDataTest, ExcelIsAWorkbookAndAFailedWriteIsTold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xls"));
    QString error;
    ASSERT_TRUE(TFrmExportData::write(Rows, path, TFrmExportData::Format::Excel, &error)) << error.toStdString();
    EXPECT_TRUE(contents(path).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));

    // The subfolder is never created, so opening the file has to fail.
    const QString nowhere = dir.filePath(QStringLiteral("missing/out.txt"));
    EXPECT_FALSE(TFrmExportData::write(Rows, nowhere, TFrmExportData::Format::Text, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
