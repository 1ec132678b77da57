/*
 * Checks the two HTML rewriters of FileReferences against real files in temporary folders.
 * toContentIds turns attribute values that name existing, admitted files into numbered cid
 * references and reports those files, while makeAbsolute joins the base folder onto existing
 * relative names. SetUp creates the files in a base folder, plus one in a folder outside it. Each
 * case writes its paths with the {D} and {O} placeholders, which expand replaces with the two
 * folders before both the call and the comparison. Filtered calls admit only files under the base
 * folder.
 */
#include <gtest/gtest.h>

#include "htmleditor/FileReferences.h"
#include "tests/htmleditor/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One row of a table-driven test. The name labels failures, and files lists the paths toContentIds
// should report, in placeholder form and in order.
struct Case
{
    const char *name;
    const char *html;
    const char *attribute;
    const char *expected; // "{D}" stands for the base folder, "{O}" for a folder outside it
    QStringList files;
};

class FileReferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid() && outside.isValid());
        // "my pic.gif" holds a blank, for the unquoted-name cases.
        for (const char *name : {"pic.gif", "b.png", "my pic.gif"})
            touch(base.filePath(QLatin1String(name)));
        touch(outside.filePath(QStringLiteral("secret.txt")));
    }

    // One byte is written so the file exists. An ASSERT inside this helper only returns from the
    // helper.
    static void touch(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    QString expand(const char *text) const
    {
        // Both folders end in a slash, so "{D}pic.gif" expands straight to a full path.
        return QString::fromUtf8(text).replace(QLatin1String("{D}"), folder()).replace(QLatin1String("{O}"),
                                                                                          outside.path() + u'/');
    }

    // With the trailing slash, underBase rejects a sibling folder whose name merely starts with
    // the base name, e.g. /tmp/abcd against base /tmp/abc.
    QString folder() const { return base.path() + u'/'; }

    // Only files under the base folder may go into the mail.
    bool underBase(const QString &path) const { return path.startsWith(folder()); }

    QTemporaryDir base;
    QTemporaryDir outside;
};

TEST_F(FileReferencesTest, ContentIdsNumberTheSendableFilesInOrder)
{
    const Case cases[] = {
        {"quoted relative", R"(<img src="pic.gif">)", "src", R"(<img src="cid:0@dom">)", {"{D}pic.gif"}},
        {"two pictures count up", R"(<img src='pic.gif'><IMG SRC="b.png">)", "src",
         R"(<img src="cid:0@dom"><IMG SRC="cid:1@dom">)", {"{D}pic.gif", "{D}b.png"}},
        {"missing file stays", R"(<img src="none.gif">)", "src", R"(<img src="none.gif">)", {}},
        {"unquoted ends at the blank after a file", R"(<img src=pic.gif width=10>)", "src",
         R"(<img src="cid:0@dom" width=10>)", {"{D}pic.gif"}},
        {"unquoted name holding a blank", R"(<img src=my pic.gif alt=x>)", "src", R"(<img src="cid:0@dom" alt=x>)",
         {"{D}my pic.gif"}},
        {"absolute path by itself", R"(<img src="{D}b.png">)", "src", R"(<img src="cid:0@dom">)", {"{D}b.png"}},
        {"file outside the allowed folders stays", R"(<img src="{O}secret.txt">)", "src",
         R"(<img src="{O}secret.txt">)", {}},
        {"body background", R"(<body background="b.png"><img src="pic.gif">)", "background",
         R"(<body background="cid:0@dom"><img src="pic.gif">)", {"{D}b.png"}},
        {"empty value and empty text", R"(<img src="">)", "src", R"(<img src="">)", {}},
    };
    for (const Case &c : cases) {
        QStringList files;
        // With domain dom each rewritten value becomes cid:N@dom. N counts from 0 in the same
        // order as the reported files.
        const QString out = FileReferences::toContentIds(expand(c.html), folder(), QString::fromLatin1(c.attribute),
                                                         QStringLiteral("dom"), &files,
                                                         [this](const QString &path) { return underBase(path); });
        EXPECT_EQ(out, expand(c.expected)) << c.name;
        QStringList expectedFiles;
        for (const QString &file : c.files)
            expectedFiles << expand(file.toUtf8().constData());
        EXPECT_EQ(files, expectedFiles) << c.name;
    }
    // Empty text comes back empty, even with no list to fill and no filter.
    EXPECT_EQ(FileReferences::toContentIds(QString(), folder(), u"src", QStringLiteral("dom"), nullptr, {}), QString());
}

TEST_F(FileReferencesTest, UnclosedValuesEndWhereTheOldScanEndedThem)
{
    QDir(base.path()).mkpath(QStringLiteral("sub dir"));
    touch(base.filePath(QStringLiteral("sub dir/deep pic.gif")));
    // 20000 repetitions make a 100000-character value full of blanks, for the unclosed cases
    // below.
    const QString filler = QStringLiteral("word ").repeated(20000);
    const Case cases[] = {
        {"a relative name through a folder with a blank", R"(<img src=sub dir/deep pic.gif border=1>)", "src",
         R"(<img src="cid:0@dom" border=1>)", {"{D}sub dir/deep pic.gif"}},
        {"an absolute name through a folder with a blank", R"(<img src={D}sub dir/deep pic.gif border=1>)", "src",
         R"(<img src="cid:0@dom" border=1>)", {"{D}sub dir/deep pic.gif"}},
        {"a folder that does not exist ends every hope", R"(<img src=no dir/pic.gif pic.gif>)", "src",
         R"(<img src=no dir/pic.gif pic.gif>)", {}},
        {"an unclosed quote runs to the end", R"(<img src="pic.gif alt=x)", "src", R"(<img src="pic.gif alt=x)", {}},
    };
    for (const Case &c : cases) {
        QStringList files;
        const QString out = FileReferences::toContentIds(expand(c.html), folder(), QString::fromLatin1(c.attribute),
                                                         QStringLiteral("dom"), &files, {});
        EXPECT_EQ(out, expand(c.expected)) << c.name;
        QStringList expectedFiles;
        for (const QString &file : c.files)
            expectedFiles << expand(file.toUtf8().constData());
        EXPECT_EQ(files, expectedFiles) << c.name;
    }
    // Long unclosed values are left as they are; a page of many values has
    // each of them rewritten.
    const QString unclosed[] = {QStringLiteral("<img src=\"") + filler,
                                QString(QStringLiteral("<img src=") + filler).repeated(3)};
    for (const QString &html : unclosed) {
        QStringList files;
        EXPECT_EQ(FileReferences::toContentIds(html, folder(), u"src", QStringLiteral("dom"), &files, {}), html);
        EXPECT_TRUE(files.isEmpty());
    }
    QStringList files;
    // 2000 unquoted values, each ended by the blank before >, are all rewritten; numbering from 0
    // makes the last one cid:1999.
    const QString many = FileReferences::toContentIds(QStringLiteral("<img src=pic.gif >").repeated(2000), folder(),
                                                      u"src", QStringLiteral("dom"), &files, {});
    EXPECT_EQ(files.size(), 2000);
    EXPECT_TRUE(many.endsWith(QStringLiteral("<img src=\"cid:1999@dom\" >")));
}

TEST_F(FileReferencesTest, AbsoluteModeOnlyJoinsExistingRelativeFiles)
{
    const Case cases[] = {
        {"relative file", R"(<img src="pic.gif" border=0>)", "src", R"(<img src="{D}pic.gif" border=0>)", {}},
        {"unquoted", R"(<body background=b.png>)", "background", R"(<body background="{D}b.png">)", {}},
        {"missing file stays", R"(<img src='none.gif'>)", "src", R"(<img src='none.gif'>)", {}},
        {"absolute stays", R"(<img src="{D}pic.gif">)", "src", R"(<img src="{D}pic.gif">)", {}},
    };
    // makeAbsolute reports no files, so only the text is checked. An unquoted value comes back
    // quoted.
    for (const Case &c : cases)
        EXPECT_EQ(FileReferences::makeAbsolute(expand(c.html), folder(), QString::fromLatin1(c.attribute)),
                  expand(c.expected))
            << c.name;
    // With no base folder a relative name is joined to nothing, and the text is unchanged.
    EXPECT_EQ(FileReferences::makeAbsolute(QStringLiteral(R"(<img src="pic.gif">)"), QString(), u"src"),
              QStringLiteral(R"(<img src="pic.gif">)"));
}

} // namespace
