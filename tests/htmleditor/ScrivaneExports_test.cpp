/*
 * Drives the editor library only through its exported C functions, loaded by file name and looked
 * up by export name. Each test gets an editor inside a fresh QWidget from CreateScrivane and
 * removes it with DeleteScrivane in TearDown. Texts go in as GBK, using GB18030 forms for
 * characters GBK lacks, and come back the same way. Strings the library returns are freed with
 * std::free, and output pointers are seeded non-null before each call. The tests cover documents,
 * inner text, the dirty and modified flags, browse mode, the picture list for mail, file save and
 * load, and null, deleted or unknown handles.
 */
#include <gtest/gtest.h>

#include "htmleditor/ScrivaneApi.h"
#include "platform/win/Gbk.h"
#include "platform/win/GbkPlus.h"
#include "tests/htmleditor/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWidget>

#include <cstdlib>
#include <dlfcn.h>

namespace {

// The library as the e-mail library uses it: loaded by file name, each export
// looked up by name when it is called.
void *library()
{
    // The static loads the library once per process. RTLD_NOW binds every symbol at load, so a
    // missing dependency fails here and null is returned for SetUp to report with dlerror.
    static void *handle = dlopen(TARVO_PROGRAM_DIR "/" SCRIVANE_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template<class Fn>
Fn api(const char *name)
{
    // A failed load yields no symbol instead of a lookup on a null handle.
    void *symbol = library() ? dlsym(library(), name) : nullptr;
    // A missing export is a nonfatal failure naming it, and the null pointer is still returned.
    if (!symbol)
        ADD_FAILURE() << "missing export " << name;
    return reinterpret_cast<Fn>(symbol);
}

// Pairs an export's name with the function type named name##Fn, e.g. CALL(DeleteScrivane) becomes
// api<DeleteScrivaneFn>("DeleteScrivane").
#define CALL(name) api<name##Fn>(#name)

// Texts cross as GBK, with GB18030's form for what GBK lacks.
QByteArray gbk(const QString &text)
{
    return win::GbkPlus::fromUnicode(text);
}

// Takes over a text the library handed out.
QByteArray taken(char *text)
{
    // The text is copied into the QByteArray before the library's buffer is released with
    // std::free. A null text becomes an empty array.
    const QByteArray copy = text ? QByteArray(text) : QByteArray();
    std::free(text);
    return copy;
}

QString document(std::uintptr_t window, QStringList *files = nullptr)
{
    // Both outputs start non-null, so what is read afterwards comes from what the export writes
    // back.
    char *html = reinterpret_cast<char *>(1);
    char *list = reinterpret_cast<char *>(1);
    CALL(DHTMLGetDocument)(&html, window, &list);
    if (files) {
        files->clear();
        // The list holds zero-terminated names one after another, ended by an empty one:
        // "a\0b\0\0" yields a and b. A null list yields none.
        for (const char *item = list; item && *item; item += std::strlen(item) + 1)
            files->append(win::GbkPlus::toUnicode(item));
    }
    // Freed whether or not the caller wanted the names.
    std::free(list);
    return win::GbkPlus::toUnicode(taken(html));
}

QString innerText(std::uintptr_t window)
{
    char *text = reinterpret_cast<char *>(1);
    CALL(DHTMLGetInnerText)(&text, window);
    return win::GbkPlus::toUnicode(taken(text));
}

class ScrivaneExportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(library(), nullptr) << dlerror();
        ASSERT_TRUE(folder.isValid());
        // The host is passed as the widget's address, and the editor is built inside it, as the
        // first test checks.
        CALL(CreateScrivane)(&window, 0, reinterpret_cast<std::uintptr_t>(&host));
        ASSERT_NE(window, 0u);
    }

    void TearDown() override { CALL(DeleteScrivane)(window); }

    QString path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }

    QTemporaryDir folder;
    QWidget host;
    std::uintptr_t window = 0;
};

TEST_F(ScrivaneExportsTest, SetInsertAndReadBackGbkTexts)
{
    auto *editor = host.findChild<QTextEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(host.isAncestorOf(editor));

    CALL(DHTMLSetDocument)(window, gbk(QStringLiteral("<html><body><p>你好 <b>世界</b></p></body></html>")), nullptr);
    EXPECT_EQ(innerText(window), QStringLiteral("你好 世界"));
    CALL(DHTMLInsertHtmlStr)(window, gbk(QStringLiteral("<BR>签名<BR>")));
    // The insertion lands before the existing text, and each BR reads back as \r\n.
    EXPECT_EQ(innerText(window), QStringLiteral("\r\n签名\r\n你好 世界"));

    const QString html = document(window);
    // The document handed out declares gb2312, and the bold run comes back as a span.
    EXPECT_TRUE(html.contains(QLatin1String("charset=gb2312")));
    EXPECT_TRUE(html.contains(QStringLiteral("世界</span>")));

    // Characters GBK lacks cross both ways unchanged.
    CALL(DHTMLSetDocument)(window, gbk(QStringLiteral("<p>¥800 😀 – 完</p>")), nullptr);
    EXPECT_EQ(innerText(window), QStringLiteral("¥800 😀 – 完"));
    EXPECT_TRUE(document(window).contains(QStringLiteral("¥800 😀 – 完")));

    // An empty document is a blank page; its text reads back as nothing.
    CALL(DHTMLSetDocument)(window, nullptr, nullptr);
    EXPECT_EQ(innerText(window), QString());
}

TEST_F(ScrivaneExportsTest, DirtyAndModifiedFlagsAndBrowseMode)
{
    // Plain ASCII needs no conversion; an empty base folder is passed.
    CALL(DHTMLSetDocument)(window, "<p>a</p>", "");
    EXPECT_FALSE(CALL(ScrivaneIsDirty)(window));
    EXPECT_FALSE(CALL(DHTMLGetModified)(window));

    // Inserting makes the editor dirty without setting the modified flag.
    CALL(DHTMLInsertHtmlStr)(window, "b");
    EXPECT_TRUE(CALL(ScrivaneIsDirty)(window));
    EXPECT_FALSE(CALL(DHTMLGetModified)(window));

    // Replacing the HTML leaves the editor clean. A set modified flag also counts as dirty, and
    // clearing the flag clears both.
    CALL(DHTMLSetDocumentHTML)(window, "<p>c</p>");
    EXPECT_FALSE(CALL(ScrivaneIsDirty)(window));
    CALL(DHTMLSetModified)(window, true);
    EXPECT_TRUE(CALL(DHTMLGetModified)(window));
    EXPECT_TRUE(CALL(ScrivaneIsDirty)(window));
    CALL(DHTMLSetModified)(window, false);
    EXPECT_FALSE(CALL(ScrivaneIsDirty)(window));

    // Browse mode makes the text read-only and hides the toolbar found by its object name; leaving
    // browse mode restores both.
    auto *toolBar = host.findChild<QWidget *>(QStringLiteral("ToolBarHTMLEdit"));
    ASSERT_NE(toolBar, nullptr);
    CALL(DHTMLSetBrowseMode)(window, true);
    EXPECT_TRUE(host.findChild<QTextEdit *>()->isReadOnly());
    EXPECT_TRUE(toolBar->isHidden());
    CALL(DHTMLSetBrowseMode)(window, false);
    EXPECT_FALSE(host.findChild<QTextEdit *>()->isReadOnly());
    EXPECT_FALSE(toolBar->isHidden());
}

TEST_F(ScrivaneExportsTest, DocumentListsOnlySendablePictures)
{
    // Empty files are enough, since only their existence counts.
    for (const char *name : {"a.png", "b.png"}) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.filePath(QStringLiteral("secret.png"));
    QFile(secret).open(QIODevice::WriteOnly);

    const QString html = QStringLiteral("<p><img src=\"a.png\"><img src=\"%1\"><img src=\"none.png\"><img src=b.png>")
                             .arg(secret);
    // The base folder goes in GBK with a trailing slash, like the document.
    CALL(DHTMLSetDocument)(window, gbk(html), gbk(folder.path() + u'/'));
    QStringList files;
    const QString out = document(window, &files);
    // Only the two existing pictures under the base folder are listed, in document order, and they
    // become cid:0 and cid:1. The outside file and the missing one keep their src.
    EXPECT_EQ(files, (QStringList{path("a.png"), path("b.png")}));
    EXPECT_TRUE(out.contains(QLatin1String("src=\"cid:0@" SCRIVANE_CID_DOMAIN "\"")));
    EXPECT_TRUE(out.contains(QLatin1String("src=\"cid:1@" SCRIVANE_CID_DOMAIN "\"")));
    EXPECT_TRUE(out.contains(QLatin1String("src=\"") + secret + u'"'));
    EXPECT_TRUE(out.contains(QLatin1String("src=\"none.png\"")));

    char *text = reinterpret_cast<char *>(1);
    // Without a list pointer the values are still rewritten; this text is read with plain GBK.
    CALL(DHTMLGetDocument)(&text, window, nullptr);
    EXPECT_TRUE(win::Gbk::toUnicode(taken(text)).contains(QLatin1String("cid:0@")));
}

TEST_F(ScrivaneExportsTest, SaveWritesGbkAndLoadNeverWritesTheFile)
{
    // A Chinese file name crosses as GBK too.
    const QString saved = path("模板.htm");
    CALL(DHTMLSetDocument)(window, gbk(QStringLiteral("<p>报价单</p>")), nullptr);
    CALL(DHTMLSaveToFile)(window, gbk(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    EXPECT_TRUE(bytes.contains(gbk(QStringLiteral("报价单"))));
    EXPECT_TRUE(bytes.contains("charset=gb2312"));
    // Two load-and-save rounds keep the text as it was.
    for (int round = 0; round < 2; ++round) {
        CALL(DHTMLLoadFromFile)(window, gbk(saved));
        CALL(DHTMLSaveToFile)(window, gbk(saved));
    }
    EXPECT_EQ(innerText(window), QStringLiteral("报价单"));

    // A saved page with a trailer after "</html>", and a text file that only
    // mentions the tag: the editor leaves the trailer out, the files stay
    // byte for byte as they were.
    const struct
    {
        QByteArray content;
        QString shown;
    } files[] = {
        {gbk(QStringLiteral("<html><body>\n<p>价格</p>\r\n</body></HTML>\ntrailer\n")), QStringLiteral("价格")},
        {gbk(QStringLiteral("notes: a page ends with </html>\nthe rest of the notes\n")),
         QStringLiteral("notes: a page ends with")},
    };
    // Each file is loaded and then read back, to show that loading wrote nothing. The editor must
    // report itself unmodified.
    for (const auto &f : files) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.content);
        file.close();
        CALL(DHTMLLoadFromFile)(window, gbk(saved));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), f.content);
        file.close();
        // Everything from the closing html tag on, in any letter case, is left out of the shown
        // text; trimmed drops the surrounding line breaks.
        EXPECT_EQ(innerText(window).trimmed(), f.shown);
        EXPECT_FALSE(CALL(DHTMLGetModified)(window));
    }

    // A page declaring another charset is read in that charset.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // UTF-8 bytes with a meta charset; read as GBK they would not give 价格.
    file.write(QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>价格</body></html>").toUtf8());
    file.close();
    CALL(DHTMLLoadFromFile)(window, gbk(saved));
    EXPECT_EQ(innerText(window), QStringLiteral("价格"));

    // A missing file empties the editor.
    CALL(DHTMLLoadFromFile)(window, gbk(path("missing.htm")));
    EXPECT_EQ(innerText(window), QString());
}

TEST_F(ScrivaneExportsTest, NullAndUnknownHandlesAreIgnored)
{
    std::uintptr_t stale = 0;
    // Host 0 still creates an editor, which is deleted at once so its handle becomes stale.
    CALL(CreateScrivane)(&stale, 0, 0);
    ASSERT_NE(stale, 0u);
    CALL(DeleteScrivane)(stale);

    std::uintptr_t untouched = 42;
    // A host address that is no widget creates nothing and leaves the output as it was.
    CALL(CreateScrivane)(&untouched, 0, 0xDEAD0);
    EXPECT_EQ(untouched, 42u);
    CALL(CreateScrivane)(nullptr, 0, 0);

    // For null, deleted and never-issued handles every export does nothing, reads return nothing,
    // and no file is written.
    for (const std::uintptr_t handle : {std::uintptr_t(0), stale, std::uintptr_t(0xDEAD0)}) {
        CALL(DHTMLInsertHtmlStr)(handle, "x");
        CALL(DHTMLSetDocument)(handle, "x", "/");
        CALL(DHTMLSetDocumentHTML)(handle, "x");
        CALL(DHTMLSaveToFile)(handle, gbk(path("never.htm")));
        CALL(DHTMLLoadFromFile)(handle, gbk(path("never.htm")));
        CALL(DHTMLSetBrowseMode)(handle, true);
        CALL(DHTMLSetModified)(handle, true);
        EXPECT_FALSE(CALL(ScrivaneIsDirty)(handle));
        EXPECT_FALSE(CALL(DHTMLGetModified)(handle));
        EXPECT_EQ(document(handle), QString());
        EXPECT_EQ(innerText(handle), QString());
        CALL(DHTMLGetInnerText)(nullptr, handle);
        CALL(DeleteScrivane)(handle);
    }
    EXPECT_FALSE(QFile::exists(path("never.htm")));

    // An editor whose host is destroyed first becomes unknown, not dangling.
    std::uintptr_t orphan = 0;
    auto *hostOfOrphan = new QWidget;
    CALL(CreateScrivane)(&orphan, 0, reinterpret_cast<std::uintptr_t>(hostOfOrphan));
    ASSERT_NE(orphan, 0u);
    // Deleting the host first leaves the handle unknown: reads return empty, and the delete that
    // follows is accepted.
    delete hostOfOrphan;
    EXPECT_EQ(innerText(orphan), QString());
    CALL(DeleteScrivane)(orphan);
}

} // namespace
