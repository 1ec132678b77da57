#include "platform/pdf/PdfText.h"
#include "platform/pdf/ToUnicodeMap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "support/PdfToText.h"

namespace {

// Prints the lines with font to a PDF file as the program's prints do.
void printLines(const QString &path, const QFont &font, const QStringList &lines)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPainter painter(&printer);
    painter.setFont(font);
    int y = 0;
    for (const QString &line : lines)
        painter.drawText(200, y += 300, line);
    painter.end();
    pdf::finishPrint(printer);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList textLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    return lines;
}

// Whether startxref points at the table and every object of the table at
// "n g obj": the offsets a reader uses without repairing the file.
bool crossReferencesHold(const QByteArray &pdf)
{
    const qsizetype start = pdf.lastIndexOf("startxref");
    const qsizetype xref = pdf.mid(start + 9).trimmed().split('\n').value(0).trimmed().toLongLong();
    if (start < 0 || !pdf.mid(xref).startsWith("xref\n"))
        return false;
    const QList<QByteArray> lines = pdf.mid(xref, pdf.indexOf("trailer", xref) - xref).split('\n');
    int object = 0;
    for (const QByteArray &line : lines.mid(1)) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() == 2) {
            object = f[0].toInt();
        } else if (f.size() == 3) {
            const QByteArray head = QByteArray::number(object) + ' ' + QByteArray::number(f[1].toInt()) + " obj";
            if (f[2] == "n" && !pdf.mid(f[0].toLongLong()).startsWith(head))
                return false;
            ++object;
        }
    }
    return object > 0;
}

} // namespace

class PdfTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (testsupport::pdftotextPath().isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    QString file(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
};

TEST_F(PdfTextTest, ReadsBackWhatWasPrintedInEveryFont)
{
    const QStringList chinese = {
        testsupport::kSharedGlyphText,
        // Ten in a row share their glyphs with U+2F00.. in a row: Qt writes
        // them as one counting range.
        QStringLiteral("一丨丶丿乙亅二亠人儿"),
        QStringLiteral("胶水胶带曶幐槩"), // extension A twins in Noto
        QStringLiteral("五金交电第1页/共2页"),
    };
    const QStringList latin = {QStringLiteral("Order 2024-001: 3 x 4.50 = 13.50"),
                               QStringLiteral("office coffee file")}; // DejaVu's ligatures
    QFont bold;
    bold.setBold(true);
    // Noto CJK as the main font gives digits after Latin letters glyphs that
    // no character maps to; that font prints the Chinese lines alone.
    const std::tuple<const char *, QFont, QStringList> cases[] = {
        {"default", QFont(), chinese + latin},
        {"bold", bold, chinese + latin},
        {"SimSun", QFont(QStringLiteral("SimSun")), chinese + latin},
        {"Noto Serif CJK SC", QFont(QStringLiteral("Noto Serif CJK SC")), chinese}};
    for (const auto &[name, font, lines] : cases) {
        SCOPED_TRACE(name);
        const QString pdf = file("t.pdf");
        printLines(pdf, font, lines);
        QString complaints;
        EXPECT_EQ(textLines(testsupport::pdfText(pdf, false, &complaints)), lines);
        EXPECT_TRUE(complaints.isEmpty()) << complaints.toStdString();
        EXPECT_TRUE(crossReferencesHold(fileBytes(pdf)));
    }
}

// The test processes prefer Noto Sans CJK where it is installed, so that the
// tests of every print see the fonts that made the fault.
TEST_F(PdfTextTest, TestsPrintChineseWithNotoWhereItIsInstalled)
{
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")))
        GTEST_SKIP() << "Noto Sans CJK is not installed";
    const QString pdf = file("t.pdf");
    printLines(pdf, QFont(), {testsupport::kSharedGlyphText});
    EXPECT_TRUE(fileBytes(pdf).contains("/BaseFont /NotoSansCJKsc"));
}

TEST_F(PdfTextTest, LeavesFilesWithNothingToMendOrOfAnotherKindAsTheyAre)
{
    // Without a space: DejaVu gives the space's glyph to the tab as well.
    const QString latin = file("latin.pdf");
    printLines(latin, QFont(), {QStringLiteral("Order-2024-001")});
    const QString shared = file("shared.pdf");
    printLines(shared, QFont(), {testsupport::kSharedGlyphText});
    const QByteArray mended = fileBytes(shared);
    // A Qt file whose text layer is still wrong, with an update appended: a
    // file of a kind the mend does not rewrite.
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file("raw.pdf"));
        QPainter painter(&printer);
        painter.drawText(200, 300, testsupport::kSharedGlyphText);
    }
    const QByteArray raw = fileBytes(file("raw.pdf"));
    if (QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC"))) {
        ASSERT_TRUE(pdf::mendedText(raw)) << "the file needs mending";
    }
    const QByteArray updated = raw + "1 0 obj\n<< >>\nendobj\nxref\n0 1\n0000000000 65535 f \ntrailer\n<< /Prev "
                               + QByteArray::number(raw.lastIndexOf("xref")) + " >>\nstartxref\n"
                               + QByteArray::number(raw.size() + 21) + "\n%%EOF\n";
    const std::pair<const char *, QByteArray> cases[] = {
        {"nothing shared", fileBytes(latin)},
        {"already mended", mended},
        {"not a PDF", "hello"},
        {"cut short", raw.left(raw.size() / 2)},
        {"an appended update", updated},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(pdf::mendedText(bytes));
        const QString path = file("case.pdf");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QString error;
        EXPECT_TRUE(pdf::mendTextLayer(path, &error)) << error.toStdString();
        EXPECT_EQ(fileBytes(path), bytes);
    }
    QString error;
    EXPECT_FALSE(pdf::mendTextLayer(file("missing.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ToUnicodeMapTest, ReadsCharsRangesAndArraysAndWritesThemBack)
{
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                            "2 beginbfrange\n<0001> <0003> <2F00>\n<0004> <0005> [<91D1> <D840DC00>]\nendbfrange\n"
                            "1 beginbfchar\n<0010> <0041>\nendbfchar\nendcmap\n";
    const auto map = pdf::ToUnicodeMap::parse(cmap);
    ASSERT_TRUE(map);
    const std::map<quint16, QString> expected = {{1, u"⼀"_qs}, {2, u"⼁"_qs}, {3, u"⼂"_qs}, {4, u"金"_qs},
                                                 {5, QString::fromUcs4(U"𠀀")}, {0x10, u"A"_qs}};
    EXPECT_EQ(map->texts(), expected);
    const auto again = pdf::ToUnicodeMap::parse(map->toCMap());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->texts(), expected);

    for (const char *broken : {"begincmap <0001> <0002> endcmap", // no code space
                               "1 begincodespacerange <0000> <FFFF> endcodespacerange "
                               "1 beginbfrange <0001> <0003> [<0041>] endbfrange", // array too short
                               "1 begincodespacerange <0000> <FFFF> endcodespacerange 1 beginbfchar <00G1> <0041>"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(pdf::ToUnicodeMap::parse(broken));
    }
}
