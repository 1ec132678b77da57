// The postcode tool over a small data file written byte for byte, with
// scripted dialogs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include "YbqhFixture.h"
#include "app/messaging/TFrmEditInf.h"
#include "app/messaging/Tmainform.h"
#include "app/messaging/YbqhEntryList.h"
#include "app/messaging/YbqhTree.h"
#include "platform/win/Gbk.h"
#include "support/ModalDriver.h"
#include "support/PdfToText.h"

using namespace ybqhtest;
using Button = ui::DialogService::Button;

namespace {

// Caption of the prompt the tool shows for a character whose pinyin initial it cannot derive.
const QString AskCaption = QStringLiteral("输入陌生字的拼音首字母");

// Builds the prompt text: a fixed request line followed by the unknown character, so a test can
// check which character was asked.
QString askLabel(const QString &character)
{
    return QStringLiteral("以下汉字无法自动识别拼音首字母，请手工输入！\n") + character;
}

class TmainformTest : public YbqhFixture
{
protected:
    // Each test starts from the 160-byte small image, written as a fresh data file whose stated
    // length matches.
    void SetUp() override
    {
        YbqhFixture::SetUp();
        writeData(dataFile(smallImage()));
    }

    // Opens the tool and checks that the data file loaded; tests that expect a failed load
    // construct Tmainform themselves.
    std::unique_ptr<Tmainform> open()
    {
        auto w = std::make_unique<Tmainform>(nullptr, 0);
        EXPECT_TRUE(w->isLoaded());
        return w;
    }

    // In the small image 北京 is the only top-level directory and 海淀 its only child.
    static QTreeWidgetItem *beijing(Tmainform &w) { return w.tree()->topLevelItem(0); }
    static QTreeWidgetItem *haidian(Tmainform &w) { return beijing(w)->child(0); }

    // Selects 海淀 and its one entry.
    static QTreeWidgetItem *selectEntry(Tmainform &w)
    {
        w.tree()->setCurrentItem(haidian(w));
        QTreeWidgetItem *row = w.list()->topLevelItem(0);
        row->setSelected(true);
        return row;
    }

    // Reads the four columns of a list row: directory name, entry name, area code and postcode.
    static QStringList rowTexts(const Tmainform &w, int row)
    {
        QStringList texts;
        for (int c = 0; c < 4; ++c)
            texts << w.list()->topLevelItem(row)->text(c);
        return texts;
    }
};

TEST_F(TmainformTest, OpensTheTreeAndListsADirectorysEntries)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("邮编区号查询2.5"));
    ASSERT_EQ(w->tree()->topLevelItemCount(), 1);
    EXPECT_EQ(beijing(*w)->text(0), QStringLiteral("北京"));
    ASSERT_EQ(beijing(*w)->childCount(), 1);
    EXPECT_EQ(haidian(*w)->text(0), QStringLiteral("海淀"));
    EXPECT_EQ(YbqhTree::idOf(haidian(*w)), 2);
    // Printing stays disabled until a directory with entries is shown.
    EXPECT_FALSE(w->action(QStringLiteral("打印"))->isEnabled());

    // Selecting a directory lists its own entries; 北京 below shows 0, so entries of child
    // directories are not included.
    w->tree()->setCurrentItem(haidian(*w));
    ASSERT_EQ(w->list()->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(*w, 0), (QStringList{QStringLiteral("海淀"), QStringLiteral("中关村"), QStringLiteral("010"),
                                            QStringLiteral("100080")}));
    EXPECT_EQ(w->countText(), QStringLiteral("共1个"));
    EXPECT_TRUE(w->action(QStringLiteral("打印"))->isEnabled());

    w->tree()->setCurrentItem(beijing(*w));
    EXPECT_EQ(w->countText(), QStringLiteral("共0个"));
}

TEST_F(TmainformTest, AnUnreadableFileIsToldAndTheToolDoesNotOpen)
{
    // A stated length of 0xFFFFFFFF disagrees with the stream, so loading fails with a message
    // naming the path, and exec returns Rejected.
    writeData(dataFile(smallImage(), 0xFFFFFFFFu));
    dialogs.expectMessage(Button::Ok, QStringLiteral("无法读取数据文件“%1”！").arg(dataPath()));
    Tmainform w(nullptr, 0);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(w.exec(), QDialog::Rejected);

    // A missing file fails the load too, after a message.
    QFile::remove(dataPath());
    dialogs.expectMessage(Button::Ok);
    EXPECT_FALSE(Tmainform(nullptr, 0).isLoaded());
}

TEST_F(TmainformTest, SearchesByTheTickedCriteria)
{
    auto w = open();
    // A key of only spaces counts as empty, so the search stops at a request for a keyword.
    dialogs.expectMessage(Button::Ok, QStringLiteral("请输入关键字！"));
    w->keyBox()->setText(QStringLiteral("  "));
    w->Search();

    // Fuzzy by initials: "zgc" is "ZGC" of 中关村.
    w->keyBox()->setText(QStringLiteral("zgc"));
    w->Search();
    EXPECT_EQ(w->countText(), QStringLiteral("共0个"));
    // Clicking the pinyin button also checks its menu action; only then is 'zgc' compared with the
    // initials and the row found.
    w->button(QStringLiteral("地区拼音"))->click();
    EXPECT_TRUE(w->action(QStringLiteral("按地区拼音"))->isChecked());
    w->Search();
    ASSERT_EQ(w->countText(), QStringLiteral("共1个"));
    EXPECT_EQ(rowTexts(*w, 0)[0], QStringLiteral("海淀"));

    // Exact: the whole text; the menu item sets its button.
    w->action(QStringLiteral("精确查询"))->trigger();
    EXPECT_TRUE(w->button(QStringLiteral("精确查询"))->isChecked());
    EXPECT_FALSE(w->button(QStringLiteral("模糊查询"))->isChecked());
    w->keyBox()->setText(QStringLiteral("zg"));
    w->Search();
    EXPECT_EQ(w->countText(), QStringLiteral("共0个"));
    w->keyBox()->setText(QStringLiteral("中关村"));
    w->Search();
    EXPECT_EQ(w->countText(), QStringLiteral("共1个"));

    // By area code, from Enter in the key box; deleted entries are not found.
    w->action(QStringLiteral("按地区名称"))->trigger();
    w->action(QStringLiteral("按地区拼音"))->trigger();
    w->action(QStringLiteral("按电话区号"))->trigger();
    EXPECT_TRUE(w->button(QStringLiteral("电话区号"))->isChecked());
    w->keyBox()->setText(QStringLiteral("010"));
    Q_EMIT w->keyBox()->returnPressed();
    EXPECT_EQ(w->countText(), QStringLiteral("共1个"));
    w->list()->topLevelItem(0)->setSelected(true);
    dialogs.expectMessage(Button::Ok, QStringLiteral("你真的要删除所选择的信息吗？"));
    // After confirming, the deleted entry is no longer found by the same key.
    w->DeleteEntries();
    w->Search();
    EXPECT_EQ(w->countText(), QStringLiteral("共0个"));
}

TEST_F(TmainformTest, DeletedEntriesStayInTheFileUntilCompressed)
{
    auto w = open();
    selectEntry(*w);
    // The Delete key of the list asks first.
    dialogs.expectMessage(Button::Cancel, QStringLiteral("你真的要删除所选择的信息吗？"));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w->list(), &del);
    EXPECT_EQ(w->list()->topLevelItemCount(), 1);
    EXPECT_FALSE(w->isModified());

    dialogs.expectMessage(Button::Ok, QStringLiteral("你真的要删除所选择的信息吗？"));
    // Deleting keeps the entry's 48-byte record in the image and sets its directory id, at offset
    // 112 + 28 = 140, to -2.
    w->DeleteEntries();
    EXPECT_EQ(w->countText(), QStringLiteral("共0个"));
    EXPECT_TRUE(w->isModified());
    ASSERT_TRUE(w->Save());
    EXPECT_FALSE(w->isModified());
    const QByteArray saved = inflated(savedData());
    // The saved image is still 160 bytes: three 36-byte directory records, the 4-byte initials
    // count and the one entry.
    EXPECT_EQ(statedLength(savedData()), 160u);
    ASSERT_EQ(saved.size(), 160);
    EXPECT_EQ(saved.mid(140, 4), int32(-2));

    dialogs.expectMessage(Button::Ok, QStringLiteral("数据库压缩完毕！"));
    // Compressing changes only the data in memory; the next save drops the deleted entry, leaving
    // the first 112 bytes of the original image.
    w->CompressData();
    EXPECT_EQ(statedLength(savedData()), 160u); // until the next save
    ASSERT_TRUE(w->Save());
    EXPECT_EQ(statedLength(savedData()), 112u);
    EXPECT_EQ(inflated(savedData()), smallImage().left(112));
}

TEST_F(TmainformTest, RecoveringBringsTheEntriesOfADeletedDirectoryBack)
{
    auto w = open();
    w->tree()->setCurrentItem(beijing(*w));
    // A directory that has children is refused.
    dialogs.expectMessage(Button::Ok, QStringLiteral("不能删除有子目录的目录，请先删除子目录！"));
    w->DeleteDirectory();

    w->tree()->setCurrentItem(haidian(*w));
    dialogs.expectMessage(Button::Ok, QStringLiteral("你真的要删除所选择的目录吗？"));
    // Deleting 海淀 removes its node and marks its entry, at image offset 112, with directory -2.
    w->DeleteDirectory();
    EXPECT_EQ(beijing(*w)->childCount(), 0);
    EXPECT_EQ(w->image().entryDirectory(112), -2);

    dialogs.expectMessage(Button::Ok, QStringLiteral("共恢复数据1条"));
    // Recovery gathers the entries marked -2 into a new top-level directory with id 2 and leaves
    // the tool unmodified.
    w->RecoverData();
    ASSERT_EQ(w->tree()->topLevelItemCount(), 2);
    QTreeWidgetItem *recovered = w->tree()->topLevelItem(1);
    EXPECT_EQ(recovered->text(0), QStringLiteral("恢复目录"));
    EXPECT_EQ(YbqhTree::idOf(recovered), 2);
    EXPECT_FALSE(w->isModified());

    // Saved twice: before recovering (haidian gone) and after.
    const QByteArray saved = inflated(savedData());
    EXPECT_EQ(saved.left(72), directory(QStringLiteral("北京"), 0, 1) + directory(QStringLiteral("恢复目录"), 0, 2));
    w->tree()->setCurrentItem(recovered);
    // The recovered entry now belongs to that new directory.
    EXPECT_EQ(w->countText(), QStringLiteral("共1个"));
}

TEST_F(TmainformTest, DirectoryNamesTakeOneTo25Bytes)
{
    auto w = open();
    // A name is stored in 26 bytes with a length byte first, so its GBK form may take 1 to 25
    // bytes.
    const QString refusal = QStringLiteral("标题不能为空，长度不能超过25！");
    const struct
    {
        QString name;
        bool accepted;
    } cases[] = {
        {QStringLiteral("一二三四五六七八九十百千万"), false}, // 26 bytes
        {QStringLiteral("一二三四五六七八九十百千x"), true},   // 25 bytes
        {QString(), false},
        {QStringLiteral("😀"), false}, // no GBK character
    };
    QTreeWidgetItem *node = haidian(*w);
    // Each refused name brings a message and the node's text reverts to the one before; an
    // accepted name stays.
    for (const auto &c : cases) {
        const QString before = node->text(0);
        if (!c.accepted)
            dialogs.expectMessage(Button::Ok, c.name == QStringLiteral("😀") ? QString() : refusal);
        node->setText(0, c.name);
        EXPECT_EQ(node->text(0), c.accepted ? c.name : before) << c.name.toStdString();
    }
    EXPECT_TRUE(w->isModified());
    ASSERT_TRUE(w->Save());
    // The second directory record, at offset 36, holds the 25-byte name with 海淀's level 1 and id
    // 2.
    EXPECT_EQ(inflated(savedData()).mid(36, 36), directory(QStringLiteral("一二三四五六七八九十百千x"), 1, 2));
}

TEST_F(TmainformTest, NewDirectoriesTakeTheNextIdInTheirPlace)
{
    auto w = open();
    // New directories take ids 3, 4, 5 and 6 in order of creation, whatever their place: after 海淀,
    // before it, after 北京, and under id 4.
    w->tree()->setCurrentItem(haidian(*w));
    w->AddDirectory(); // beside 海淀
    w->tree()->setCurrentItem(haidian(*w));
    w->InsertDirectory(); // before 海淀
    w->tree()->setCurrentItem(beijing(*w));
    w->AddDirectory(); // beside 北京
    w->tree()->setCurrentItem(beijing(*w)->child(0));
    w->AddChildDirectory();

    const QList<YbqhDirectory> dirs = w->tree()->directories();
    // Expected directory order as level and id pairs: 北京, 4, its child 6, 海淀, 3, and finally 5 at
    // top level.
    const QList<std::pair<int, int>> levelsAndIds = {{0, 1}, {1, 4}, {2, 6}, {1, 2}, {1, 3}, {0, 5}};
    ASSERT_EQ(dirs.size(), levelsAndIds.size());
    for (qsizetype i = 0; i < dirs.size(); ++i) {
        EXPECT_EQ(dirs[i].level, levelsAndIds[i].first) << i;
        EXPECT_EQ(dirs[i].id, levelsAndIds[i].second) << i;
    }
    EXPECT_EQ(dirs[1].name, QStringLiteral("新目录"));

    // Dragging: onto its own parent changes nothing; onto another node it
    // becomes the last child there.
    QTreeWidgetItem *sixth = w->tree()->node(6);
    // Moving a directory onto its current parent, or into its own descendant, is refused and
    // returns false.
    EXPECT_FALSE(w->tree()->moveDirectory(sixth, w->tree()->node(4)));
    EXPECT_FALSE(w->tree()->moveDirectory(w->tree()->node(4), sixth)); // into itself
    // Moved under 5, id 6 becomes its last child at level 1 and the sixth record; the closing
    // level -1 record after it holds id 6.
    EXPECT_TRUE(w->tree()->moveDirectory(sixth, w->tree()->node(5)));
    ASSERT_TRUE(w->Save());
    const QByteArray saved = inflated(savedData());
    EXPECT_EQ(saved.mid(5 * 36, 36), directory(QStringLiteral("新目录"), 1, 6));
    EXPECT_EQ(saved.mid(6 * 36, 36), directory({}, -1, 6));
}

TEST_F(TmainformTest, EditingAnEntryCutsItsTextsAndAsksUnknownInitials)
{
    auto w = open();
    selectEntry(*w);
    // The handler runs when the edit dialog opens modally: it checks the loaded name, types
    // overlong texts and accepts.
    testsupport::onModal<TFrmEditInf>([](TFrmEditInf *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("修改信息"));
        EXPECT_EQ(d->findChild<QLineEdit *>(QStringLiteral("Edtmc"))->text(), QStringLiteral("中关村"));
        d->findChild<QLineEdit *>(QStringLiteral("Edtmc"))->setText(QStringLiteral("学院路一二三四五六七八九十百"));
        d->findChild<QLineEdit *>(QStringLiteral("Edtyb"))->setText(QStringLiteral("1000830000"));
        d->findChild<QLineEdit *>(QStringLiteral("Edtqh"))->setText(QStringLiteral("010-12"));
        d->accept();
    });
    // Only 学 of the new name has no known initial, so one prompt asks for it; the answer 'x' is
    // stored as 'X'.
    dialogs.expectPrompt(QStringLiteral("x"), askLabel(QStringLiteral("学")), AskCaption);
    w->EditEntry();

    // Texts are cut to their fields: 12 GBK characters make 24 bytes and a 13th would pass 25; the
    // postcode keeps 8 of its 9 bytes, the area code 5 of its 6.
    EXPECT_EQ(rowTexts(*w, 0), (QStringList{QStringLiteral("海淀"), QStringLiteral("学院路一二三四五六七八九"),
                                            QStringLiteral("010-1"), QStringLiteral("10008300")}));
    EXPECT_TRUE(w->isModified());
    ASSERT_EQ(w->initials().table().size(), 1);
    EXPECT_EQ(w->initials().table()[0].initial, 'X');

    // The table is saved; a character answered with no letter is not added.
    dialogs.expectPrompt(QStringLiteral("1"), askLabel(QStringLiteral("亳")));
    w->UpdateEntry(w->list()->topLevelItem(0), QStringLiteral("亳学"), {}, {});
    ASSERT_TRUE(w->Save());
    const QByteArray saved = inflated(savedData());
    // The table follows the directory records at offset 108: a count of 1, then the character with
    // its length byte 2 and the letter with its length byte 1.
    EXPECT_EQ(saved.mid(108, 9), int32(1) + QByteArray("\x02", 1) + win::Gbk::fromUnicode(u"学") + "\x01X");
}

TEST_F(TmainformTest, NewEntriesGoToTheSelectedDirectory)
{
    auto w = open();
    w->tree()->setCurrentItem(beijing(*w));
    // With 北京 selected the dialog opens in add mode and the new entry goes to directory 1.
    testsupport::onModal<TFrmEditInf>([](TFrmEditInf *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("增加新信息"));
        d->findChild<QLineEdit *>(QStringLiteral("Edtmc"))->setText(QStringLiteral("东城"));
        d->findChild<QLineEdit *>(QStringLiteral("Edtyb"))->setText(QStringLiteral("100010"));
        d->findChild<QLineEdit *>(QStringLiteral("Edtqh"))->setText(QStringLiteral("010"));
        d->accept();
    });
    w->AddEntry();
    EXPECT_EQ(w->countText(), QStringLiteral("共1个"));
    // The new record is appended after the existing entry, at offset 160.
    EXPECT_EQ(w->image().entry(160).directoryId, 1);

    // Dragging the row onto 海淀 moves it there.
    w->list()->topLevelItem(0)->setSelected(true);
    // Moving rewrites the entry's directory id, so it leaves 北京's list and appears under 海淀 after
    // 中关村.
    w->MoveEntries(haidian(*w));
    EXPECT_EQ(w->countText(), QStringLiteral("共0个"));
    EXPECT_EQ(w->image().entryDirectory(160), 2);
    w->tree()->setCurrentItem(haidian(*w));
    ASSERT_EQ(w->countText(), QStringLiteral("共2个"));
    EXPECT_EQ(QStringList({rowTexts(*w, 0)[1], rowTexts(*w, 1)[1]}),
              QStringList({QStringLiteral("中关村"), QStringLiteral("东城")}));
}

TEST_F(TmainformTest, ImportAddsADirectoryPerRunOfLines)
{
    auto w = open();
    const QString path = programFile(QStringLiteral("import.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Consecutive lines with the same first field form one directory, so the two 北京 lines make one
    // directory and the 亳州 line another.
    file.write(win::Gbk::fromUnicode(u"北京,东城,010,100010\r\n北京,西城,010,100032\r\n亳州,亳州,0558,236800\r\n"));
    file.close();

    w->tree()->setCurrentItem(haidian(*w));
    // The scripted file dialog returns the written path, and the prompt answers 'b' for 亳.
    dialogs.expectOpenFile(path);
    dialogs.expectPrompt(QStringLiteral("b"), askLabel(QStringLiteral("亳")), AskCaption);
    w->ImportData();
    // The filter passed to the file dialog is the '|'-separated pairs of description and pattern.
    EXPECT_EQ(dialogs.shown()[0].filter, QStringLiteral("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*"));
    EXPECT_TRUE(w->isModified());
    // Siblings of 海淀, ids 3 and 4.
    ASSERT_EQ(beijing(*w)->childCount(), 3);
    QTreeWidgetItem *imported = beijing(*w)->child(1);
    EXPECT_EQ(imported->text(0), QStringLiteral("北京"));
    EXPECT_EQ(YbqhTree::idOf(imported), 3);
    EXPECT_EQ(YbqhTree::idOf(beijing(*w)->child(2)), 4);
    w->tree()->setCurrentItem(imported);
    ASSERT_EQ(w->countText(), QStringLiteral("共2个"));
    EXPECT_EQ(rowTexts(*w, 0), (QStringList{QStringLiteral("北京"), QStringLiteral("东城"), QStringLiteral("010"),
                                            QStringLiteral("100010")}));
    // The answered initial is kept in uppercase in the table.
    EXPECT_EQ(w->initials().GetPinyinInitial(win::Gbk::fromUnicode(u"亳")), 'B');
}

TEST_F(TmainformTest, ClosingAChangedToolAsksToSave)
{
    auto w = open();
    w->show();
    w->tree()->setCurrentItem(haidian(*w));
    w->AddDirectory();
    const QString ask = QStringLiteral("数据库已修改,是否保存?");

    // Cancel keeps the tool open; No then closes it without writing, so the file stays as first
    // written.
    dialogs.expectMessage(Button::Cancel, ask);
    w->action(QStringLiteral("关闭"))->trigger();
    EXPECT_TRUE(w->isVisible());

    dialogs.expectMessage(Button::No, ask);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(savedData(), dataFile(smallImage()));

    auto again = open();
    again->show();
    again->tree()->setCurrentItem(haidian(*again));
    again->AddDirectory();
    // Yes saves before closing, and the image grows by one 36-byte directory record.
    dialogs.expectMessage(Button::Yes, ask);
    again->close();
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(statedLength(savedData()), 160u + 36u);
}

TEST_F(TmainformTest, PrintsTheListWithItsHeader)
{
    // The PDF is read back through pdftotext, so the test is skipped without it.
    if (testsupport::pdftotextPath().isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto w = open();
    // Printing an empty list only shows a message.
    dialogs.expectMessage(Button::Ok, QStringLiteral("列表框中无打印内容！"));
    w->Print();

    w->tree()->setCurrentItem(haidian(*w));
    // A second row shows a name that CJK fonts draw with the glyphs of radicals.
    w->list()->setEntry(new QTreeWidgetItem(w->list()), {testsupport::kSharedGlyphText, 2, u"100081"_qs, u"010"_qs});
    const QString pdf = programFile(QStringLiteral("list.pdf"));
    // Sending the printer output to a PDF file lets the header and rows be checked as text.
    w->printer()->setOutputFormat(QPrinter::PdfFormat);
    w->printer()->setOutputFileName(pdf);
    w->Print();
    const QString text = testsupport::pdfText(pdf);
    for (const QString &expected : {u"名称"_qs, u"区号"_qs, u"邮编"_qs, u"所属"_qs, u"中关村"_qs, u"100080"_qs, u"海淀"_qs,
                                    testsupport::kSharedGlyphText})
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
}

TEST_F(TmainformTest, TheDesktopShortcutLaunchesTheProgramInItsFolder)
{
    const QString desktop = programFile(QStringLiteral("Desktop"));
    QString error;
    // Writes the shortcut into a scratch Desktop folder; a failure is reported through error.
    ASSERT_TRUE(Tmainform::WriteDesktopShortcut(desktop, &error)) << error.toStdString();
    QFile file(desktop + QStringLiteral("/邮编区号查询.desktop"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(file.readAll());
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The entry must launch this test program by its quoted absolute path, start in its folder and
    // be executable by its owner.
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"") + program.absoluteFilePath() + QStringLiteral("\"\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nPath=") + program.absolutePath() + QStringLiteral("\n")));
    EXPECT_TRUE(file.permissions() & QFileDevice::ExeOwner);
}

// The data file the build makes from dist/INIFile/ybqh.txt.
TEST(ShippedYbqhTest, TheBuiltDataFileInflatesWithZlibAndOpens)
{
    // Checks the file the build ships rather than a fixture image.
    const QString shipped = QStringLiteral(TARVO_PROGRAM_DIR "/INIFile/ybqh.dat");
    QFile file(shipped);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << shipped.toStdString();
    const QByteArray bytes = file.readAll();

    // When python3 is found, a separate zlib decompresses the data after the 4-byte header and
    // prints the stated length and the real image length; they must agree with each other and with
    // statedLength. Without python3 this check is skipped.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!python.isEmpty()) {
        QProcess p;
        p.start(python, {QStringLiteral("-c"),
                         QStringLiteral("import sys, struct, zlib\n"
                                        "data = open(sys.argv[1], 'rb').read()\n"
                                        "image = zlib.decompress(data[4:])\n"
                                        "print(struct.unpack('<I', data[:4])[0], len(image))\n"),
                         shipped});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QList<QByteArray> sizes = p.readAllStandardOutput().trimmed().split(' ');
        ASSERT_EQ(sizes.size(), 2) << p.readAllStandardError().toStdString();
        EXPECT_EQ(sizes[0], sizes[1]);
        EXPECT_EQ(sizes[0].toUInt(), statedLength(bytes));
    }

    // Parses the whole file; the first directory and the first entry must match the start of the
    // source text.
    const std::optional<YbqhImage> image = YbqhImage::fromFile(bytes);
    ASSERT_TRUE(image);
    ASSERT_FALSE(image->directories().isEmpty());
    EXPECT_EQ(image->directories()[0].name, QStringLiteral("北京"));
    const YbqhEntry first = image->entry(image->entriesStart());
    EXPECT_EQ(first.name, QStringLiteral("东城"));
    EXPECT_EQ(first.areaCode, QStringLiteral("010"));
    EXPECT_EQ(first.postcode, QStringLiteral("100010"));
    // Every name's initials are known, so a search by initials finds every place.
    PinyinInitials initials;
    initials.setTable(image->initials());
    // unknownCharacters lists the characters the table gives no initial for; any name with such a
    // character fails and is printed.
    for (qsizetype at : image->entryOffsets())
        EXPECT_TRUE(initials.unknownCharacters(win::Gbk::fromUnicode(image->entry(at).name)).isEmpty())
            << image->entry(at).name.toStdString();
}

} // namespace
