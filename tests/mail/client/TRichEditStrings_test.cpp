/*
 * Tests TRichEditStrings, the line list that TRichEdit2::Lines() returns. It covers counting and
 * editing lines in CR LF text, loading and saving plain text in GBK, and loading a .rtf file that
 * is not RTF as text. RTF written by this class is read back both by this class and by the
 * external unrtf reader. The last test reads a file through a TConversion registered for its
 * extension. Each test works on a fresh editor, and the file tests use a temporary directory.
 */
#include "mail/client/TRichEditStrings.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "mail/client/TConversion.h"
#include "mail/client/TParaAttributes.h"
#include "mail/client/TRichEdit2.h"
#include "mail/client/TTextAttributes.h"
#include "platform/win/Gbk.h"

TEST(TRichEditStringsTest, LinesCountGetPutInsertAndDelete)
{
    TRichEdit2 edit;
    TRichEditStrings &lines = edit.Lines();
    EXPECT_EQ(lines.Count(), 0);
    // The trailing line break does not start a third line, so the count is 2.
    lines.SetText("a\r\nb\r\n");
    EXPECT_EQ(lines.Count(), 2) << "the empty last line does not count";
    EXPECT_EQ(lines.Get(1), "b");

    lines.Insert(3, "x");
    EXPECT_EQ(lines.Text(), "a\r\nb\r\n") << "nothing is inserted after an empty last line";
    lines.Add("c");
    // a, b, c becomes first, a, b, c, and Put(1) then replaces "a" with "A".
    lines.Insert(0, "first");
    lines.Put(1, "A");
    EXPECT_EQ(lines.Text(), "first\r\nA\r\nb\r\nc\r\n");
    // Deleting index 1 removes "A" and shifts the rest. Index 2 is then "c", not "b".
    lines.Delete(1);
    lines.Delete(2);
    EXPECT_EQ(lines.Text(), "first\r\nb\r\n");

    lines.SetText("end");
    // Text without a trailing line break still gets CR LF both between and after the lines once
    // one is added.
    lines.Add("more");
    EXPECT_EQ(lines.Text(), "end\r\nmore\r\n");
    lines.AddStrings({"x", "y"});
    EXPECT_EQ(lines.Count(), 4);
}

TEST(TRichEditStringsTest, ATextFileIsReadAsGbkAndAFileThatIsNotRtfLoadsAsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("note.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // GBK text with all three line endings (CR LF, CR and LF), in a file named .rtf that holds no
    // RTF.
    file.write(win::Gbk::fromUnicode(u"第一行\r\nsecond\rthird\n"));
    file.close();

    TRichEdit2 edit;
    ASSERT_TRUE(edit.Lines().LoadFromFile(path));
    // Every ending is normalised to CR LF.
    EXPECT_EQ(edit.Lines().Text(), "第一行\r\nsecond\r\nthird\r\n");

    // In plain-text mode SaveToFile writes text rather than RTF. The saved bytes below are GBK
    // with CR LF endings.
    edit.SetPlainText(true);
    const QString text = dir.filePath("out.txt");
    ASSERT_TRUE(edit.Lines().SaveToFile(text));
    QFile saved(text);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), win::Gbk::fromUnicode(u"第一行\r\nsecond\r\nthird\r\n"));

    // A missing file makes the load fail and return false.
    EXPECT_FALSE(edit.Lines().LoadFromFile(dir.filePath("missing.txt")));
    EXPECT_EQ(edit.Lines().Count(), 3) << "a failed load leaves the text";
}

class RtfRoundTripTest : public ::testing::Test
{
protected:
    // Two paragraphs: a centred one with bold red 中文 and a tab stop, an
    // indented one with braces and a backslash.
    void fill(TRichEdit2 &edit)
    {
        edit.setPlainText(QString::fromUtf16(u"标题 Title\nbody {x} \\ end"));
        // A cursor at the start makes the first paragraph's attributes the ones set next.
        QTextCursor cursor(edit.document());
        edit.setTextCursor(cursor);
        edit.ParaAttributes().SetAlignment(TAlignment::taCenter);
        edit.ParaAttributes().SetTab(0, 72);
        edit.SetSelStart(0);
        // Selects the first two characters, the Chinese pair, for the bold red 16-point format.
        edit.SetSelLength(2);
        edit.SelAttributes().SetStyle(TFontStyle::fsBold);
        edit.SelAttributes().SetColor(Qt::red);
        edit.SelAttributes().SetSize(16);
        // Moves to the second paragraph for its indents, leaving the first paragraph's alignment
        // and tab as they were.
        edit.setTextCursor(QTextCursor(edit.document()->findBlockByNumber(1)));
        edit.ParaAttributes().SetFirstIndent(36);
        edit.ParaAttributes().SetRightIndent(18);
    }
    QTemporaryDir dir;
};

TEST_F(RtfRoundTripTest, TextSavedAsRtfReadsBackWithItsFormatting)
{
    TRichEdit2 edit;
    fill(edit);
    const QString path = dir.filePath("letter.rtf");
    ASSERT_TRUE(edit.Lines().SaveToFile(path));

    TRichEdit2 back;
    // The load recognises the saved file as RTF.
    ASSERT_TRUE(back.Lines().LoadFromFile(path));
    EXPECT_EQ(back.toPlainText(), edit.toPlainText());
    back.SetSelStart(0);
    // A one-character selection at the start reads the first paragraph and the bold format.
    back.SetSelLength(1);
    EXPECT_EQ(back.ParaAttributes().Alignment(), TAlignment::taCenter);
    EXPECT_EQ(back.ParaAttributes().Tab(0), 72);
    EXPECT_EQ(back.SelAttributes().Style(), TFontStyles(TFontStyle::fsBold));
    EXPECT_EQ(back.SelAttributes().Color(), QColor(Qt::red));
    EXPECT_EQ(back.SelAttributes().Size(), 16);
    // Position 4 is inside "Title", beyond the two formatted characters.
    back.SetSelStart(4);
    EXPECT_EQ(back.SelAttributes().Style(), TFontStyles());
    back.setTextCursor(QTextCursor(back.document()->findBlockByNumber(1)));
    EXPECT_EQ(back.ParaAttributes().FirstIndent(), 36);
    EXPECT_EQ(back.ParaAttributes().RightIndent(), 18);
    // Only the first paragraph was centred.
    EXPECT_EQ(back.ParaAttributes().Alignment(), TAlignment::taLeftJustify);
}

TEST_F(RtfRoundTripTest, DebiansRtfReaderReadsTheSameText)
{
    TRichEdit2 edit;
    fill(edit);
    const QString path = dir.filePath("letter.rtf");
    ASSERT_TRUE(edit.Lines().SaveToFile(path));
    // unrtf's HTML output gives every character, GBK or not, as an entity.
    QProcess unrtf;
    unrtf.start("unrtf", {"--html", path});
    // Fails after 30 seconds if unrtf is not installed or does not finish.
    ASSERT_TRUE(unrtf.waitForFinished(30000)) << "unrtf (scripts/install-deps) is needed";
    QTextDocument html;
    // Parsing the HTML turns unrtf's entities back into characters.
    html.setHtml(QString::fromUtf8(unrtf.readAllStandardOutput()));
    const QString text = html.toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf16(u"标题 Title"))) << text.toStdString();
    // Braces and the backslash must be escaped in RTF and come back as literal text.
    EXPECT_TRUE(text.contains("body {x} \\ end")) << text.toStdString();
}

TEST(TRichEditStringsTest, AConverterRegisteredForAnExtensionReadsThoseFiles)
{
    // An upper-casing converter stands in for a format that needs converting.
    struct Upper : TConversion
    {
        // Reads up to count bytes and upper-cases each one. The return value is whatever read
        // returned, so the end of the stream and errors pass through unchanged.
        qint64 ConvertReadStream(QIODevice &stream, char *buffer, qint64 count) override
        {
            const qint64 n = stream.read(buffer, count);
            for (qint64 i = 0; i < n; ++i)
                buffer[i] = char(std::toupper(static_cast<unsigned char>(buffer[i])));
            return n;
        }
    };
    // The file below is named "a.upx", so extension matching ignores case.
    TConversion::RegisterConversionFormat("UPX", [] { return std::make_unique<Upper>(); });
    QTemporaryDir dir;
    QFile file(dir.filePath("a.upx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shout");
    file.close();
    TRichEdit2 edit;
    ASSERT_TRUE(edit.Lines().LoadFromFile(file.fileName()));
    EXPECT_EQ(edit.toPlainText(), "SHOUT");
}
