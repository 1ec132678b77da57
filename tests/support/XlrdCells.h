#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// The cells of the first sheet of an .xls file as xlrd (a reader that is
// not ours) reads them: one array per row, one [type, value] per cell, the
// type xlrd's (0 empty, 1 text, 2 number, 3 date, whose value is then
// [year, month, day, hour, minute, second]).
inline QJsonArray XlrdCells(const QString &path)
{
    const QString script = QStringLiteral(
        "import json,sys,xlrd\n"
        "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
        "s=b.sheet_by_index(0)\n"
        "def cell(x):\n"
        "  return [x.ctype,list(xlrd.xldate_as_tuple(x.value,b.datemode)) if x.ctype==3 else x.value]\n"
        "print(json.dumps([[cell(s.cell(r,c)) for c in range(s.ncols)] for r in range(s.nrows)]))\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// The values of a row of XlrdCells as texts (the titles of a sheet).
inline QStringList XlrdTexts(const QJsonArray &row)
{
    QStringList texts;
    for (const QJsonValue &cell : row)
        texts << cell.toArray()[1].toString();
    return texts;
}

} // namespace testsupport
