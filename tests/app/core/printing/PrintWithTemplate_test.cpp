/*
 * Drives the template printing entry point PrintWithTemplate, the template manager Tfrm_ReportCust
 * and the preview form TPreviewForm against a test account set, checking both what the user sees
 * and what lands in the REPORT table. Each test queues its expected message boxes, prompts and
 * file dialogs on the fixture's dialog service, and arms modal handlers with testsupport::onModal
 * before the call that opens the window. The mode argument picks the action: 1 previews, 2 prints,
 * 3 opens the designer, 4 imports a file. Printed output is checked by writing PDFs and reading
 * their text back, and exported files by their bytes.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QProcess>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "app/core/printing/PrintWithTemplate.h"
#include "app/core/printing/QueryDataSource.h"
#include "app/core/printing/TPreviewForm.h"
#include "app/core/printing/Tfrm_ReportCust.h"
#include "app/support/AppFixture.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridSnapshot.h"
#include "platform/report/PreviewWidget.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/Renderer.h"
#include "platform/report/TemplateFormat.h"
#include "support/ModalDriver.h"
#include "support/PdfToText.h"

using apptest::AppFixture;
using Button = ui::DialogService::Button;

namespace {

const QString kWindow = QStringLiteral("frm_SaleCH");
const QString kAlias = QStringLiteral("数据字段");

// A print view's rows of one bill with three lines.
report::MemoryDataSource threeLineBill(db::Attachment &att)
{
    // The statement runs inside its own transaction, and the rows are read into the data source
    // before the commit ends it.
    db::Transaction tr(att);
    // rdb$database yields exactly one row, so each union branch contributes one bill line: three
    // lines of one bill, with quantities 10, 20 and 30 and amounts 1.25, 0.8 and 2.15.
    db::Statement st(tr, QStringLiteral(
        "select 7 as \"单据ID\", 1 as \"序号\", 'XS0001' as \"单号\", '宏达公司' as \"客户\", "
        "'六角螺丝M8' as \"货品名称\", cast(10 as numeric(18,4)) as \"数量\", cast(1.25 as numeric(18,4)) as \"金额\" from rdb$database "
        "union all select 7, 2, 'XS0001', '宏达公司', '平垫圈M8', 20, 0.8 from rdb$database "
        "union all select 7, 3, 'XS0001', '宏达公司', '弹簧垫圈M8', 30, 2.15 from rdb$database"));
    st.execute();
    report::MemoryDataSource rows = QueryDataSource(st);
    tr.commit();
    return rows;
}

} // namespace

class PrintWithTemplateTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Every test works on a freshly connected account set. The shared data source gets two
        // columns, so rows added later must supply a bill number and an amount in that order.
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
        rows.setColumns({QStringLiteral("单号"), QStringLiteral("金额")});
    }

    // Inserts a REPORT row directly, bypassing the manager. Type 14 matches the type string "14"
    // passed to PrintWithTemplate and the RPTTYPE filter in isDefault. An empty doc stands for a
    // template with no stored layout.
    void addTemplate(const QString &window, const QString &name, const QByteArray &doc = {}, int isDefault = 0, int type = 14)
    {
        execAccountSet(QStringLiteral("insert into REPORT (RPTTYPE, WINDOWSNAME, RPTNAME, ISDEFAULT, ACRPTDOC) values (?, ?, ?, ?, ?)"),
                       {type, window, name, isDefault, doc});
    }
    int isDefault(const QString &window, const QString &name)
    {
        return queryAccountSet(QStringLiteral("select ISDEFAULT from REPORT where RPTTYPE=14 and WINDOWSNAME=? and RPTNAME=?"),
                               {window, name}).toInt();
    }
    // Lists a window's template names through a new manager rather than through SQL, so the result
    // shows what the manager loads. The names are sorted so comparisons do not depend on row
    // order.
    QStringList names(const QString &window)
    {
        Tfrm_ReportCust m(14, window, kAlias, &rows, {});
        QStringList out;
        for (const ReportTemplateRow &r : m.templates())
            out.append(r.name);
        out.sort();
        return out;
    }

    report::MemoryDataSource rows;
};

TEST_F(PrintWithTemplateTest, NoTemplateOfThatNameShowsTheMessageInPreviewAndPrint)
{
    addTemplate(QStringLiteral("frm_Other"), QStringLiteral("送货单"));
    // Preview (1) and print (2) must both refuse. The message is queued anew on each pass because
    // each call consumes one expectation.
    for (int mode : {1, 2}) {
        dialogs.expectMessage(Button::Ok, QStringLiteral("没有可用的报表文件"), QStringLiteral("提示"));
        EXPECT_FALSE(PrintWithTemplate(kWindow, QStringLiteral("14"), mode, kAlias, rows, QStringLiteral("送货单")));
    }
}

TEST_F(PrintWithTemplateTest, NewTemplateProposesAFreeStandardName)
{
    {
        Tfrm_ReportCust manager(14, kWindow, kAlias, &rows, {});
        // A nullopt answer cancels the prompt. The assertions below show the proposed name is
        // still used.
        dialogs.expectPrompt(std::nullopt, QStringLiteral("请输入要新增的样式名称"), QStringLiteral("新增样式名称"));
        manager.addTemplate(); // cancelling keeps the proposal; no picker for the first template
        ASSERT_EQ(manager.templates().size(), 1);
        EXPECT_EQ(manager.templates()[0].name, QStringLiteral("标准样式1"));
        EXPECT_TRUE(manager.templates()[0].document.isEmpty());
        EXPECT_FALSE(manager.templates()[0].isDefault);
        // The proposal reaches the user as the prompt's initial text, not only as the stored name.
        EXPECT_EQ(dialogs.shown().last().initialText, QStringLiteral("标准样式1"));
    }
    // After "标准样式1" is gone and "标准样式2" stays, the proposal skips the name in use.
    execAccountSet(QStringLiteral("update REPORT set RPTNAME='标准样式2' where WINDOWSNAME=?"), {kWindow});
    Tfrm_ReportCust manager(14, kWindow, kAlias, &rows, {});
    dialogs.expectPrompt(std::nullopt);
    bool picked = false;
    // With one template already present, adding another first shows a picker titled 新增模板选择.
    // Accepting it takes the picker's preselected choice.
    testsupport::onModal<QDialog>([&](QDialog *d) {
        picked = d->windowTitle() == QStringLiteral("新增模板选择");
        d->accept();
    });
    manager.addTemplate();
    EXPECT_TRUE(picked);
    // The new template gets 标准样式3, not the free name 标准样式1, and the earlier template is kept
    // beside it.
    EXPECT_EQ(names(kWindow), QStringList({QStringLiteral("标准样式2"), QStringLiteral("标准样式3")}));
}

TEST_F(PrintWithTemplateTest, SetDefaultTouchesOnlyTheWindowsTemplatesAlsoWithAQuoteInTheName)
{
    const QString quoted = QStringLiteral("送货'单");
    addTemplate(kWindow, QStringLiteral("甲"), {}, 1);
    addTemplate(kWindow, quoted);
    // The window name differs only in case. This row starts non-default, and the check below shows
    // it is not made default.
    addTemplate(QStringLiteral("FRM_SALECH"), QStringLiteral("丙")); // the same window, stored in upper case
    addTemplate(QStringLiteral("frm_SaleTH"), QStringLiteral("丁"), {}, 1);
    Tfrm_ReportCust manager(14, kWindow, kAlias, &rows, {});
    manager.selectTemplate(quoted);
    // The confirmation text embeds the alias and the quoted name unchanged, so the quote must
    // reach both the message and the update intact.
    dialogs.expectMessage(Button::Yes,
                          QStringLiteral("是否确认把<<数据字段>>的<<送货'单>>样式恢复成默认的样式?"),
                          QStringLiteral("询问"));
    manager.setCurrentDefault();
    // Only the chosen template ends up default: 甲 loses the flag, while 丁 in frm_SaleTH keeps its
    // own.
    EXPECT_EQ(isDefault(kWindow, QStringLiteral("甲")), 0);
    EXPECT_EQ(isDefault(kWindow, quoted), 1);
    EXPECT_EQ(isDefault(QStringLiteral("FRM_SALECH"), QStringLiteral("丙")), 0);
    EXPECT_EQ(isDefault(QStringLiteral("frm_SaleTH"), QStringLiteral("丁")), 1);
    // Declined: nothing changes.
    manager.selectTemplate(QStringLiteral("甲"));
    // Answering No must leave the earlier choice as it is.
    dialogs.expectMessage(Button::No);
    manager.setCurrentDefault();
    EXPECT_EQ(isDefault(kWindow, quoted), 1);
}

TEST_F(PrintWithTemplateTest, ImportStoresTheFileByteForByteUnderItsFileNameAndExportWritesItBack)
{
    report::Template t;
    t.detail = report::Band{6, {}};
    // The two trailing newlines would be lost if the import parsed and rewrote the document. The
    // byte comparisons below require the file kept verbatim.
    const QByteArray bytes = report::TemplateFormat::write(t) + "\n\n"; // kept exactly, trailing blank lines too
    const QString path = programFile(QStringLiteral("送货单样式.apt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    dialogs.expectOpenFile(path);
    // Mode 4 imports a file. The row is stored under the file name including its .apt extension,
    // and the empty template name is not used.
    EXPECT_TRUE(PrintWithTemplate(kWindow, QStringLiteral("14"), 4, kAlias, rows, {}));
    EXPECT_EQ(queryAccountSet(QStringLiteral("select ACRPTDOC from REPORT where RPTTYPE=14 and WINDOWSNAME=? and RPTNAME=?"),
                              {kWindow, QStringLiteral("送货单样式.apt")}).toByteArray(),
              bytes);

    Tfrm_ReportCust manager(14, kWindow, kAlias, &rows, {});
    const QString out = programFile(QStringLiteral("导出.apt"));
    dialogs.expectSaveFile(out);
    dialogs.expectMessage(Button::Ok, QStringLiteral("导出完毕!"), QStringLiteral("提示信息"));
    manager.exportToFile();
    // The save dialog is the second-to-last dialog shown, just before the completion message. Its
    // proposed path is the program folder joined with the stored template name.
    EXPECT_EQ(dialogs.shown()[dialogs.shown().size() - 2].initialPath,
              programFolder() + QStringLiteral("/送货单样式.apt"));
    QFile back(out);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), bytes);
}

TEST_F(PrintWithTemplateTest, ATemplateWithoutDocumentExportsTheLayoutItPrintsWithAndImportsAgain)
{
    addTemplate(kWindow, QStringLiteral("标准样式1"));
    const QString out = programFile(QStringLiteral("标准样式1.apt"));
    {
        Tfrm_ReportCust manager(14, kWindow, kAlias, &rows, {});
        dialogs.expectSaveFile(out);
        dialogs.expectMessage(Button::Ok, QStringLiteral("导出完毕!"), QStringLiteral("提示信息"));
        manager.exportToFile();
    }
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A stored row with an empty document still exports a readable, non-empty layout, the same
    // default it prints with.
    const auto exported = report::TemplateFormat::read(f.readAll());
    ASSERT_TRUE(exported);
    EXPECT_FALSE(exported->isEmpty());
    f.close();
    dialogs.expectOpenFile(out);
    // Importing into a different window shows the exported default layout passes validation as a
    // normal template.
    EXPECT_TRUE(PrintWithTemplate(QStringLiteral("frm_SaleTH"), QStringLiteral("14"), 4, kAlias, rows, {}));
    EXPECT_EQ(names(QStringLiteral("frm_SaleTH")), QStringList{QStringLiteral("标准样式1.apt")});
}

TEST_F(PrintWithTemplateTest, ATemplateThatFailsValidationIsRefusedWithAClearMessage)
{
    const QString path = programFile(QStringLiteral("坏样式.apt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The expression calls a function the validator does not know, so the file is refused before
    // anything is stored.
    f.write(R"json({"format": "tarvo-report", "version": 1, "detail": {"height": 6, "items": [
              {"kind": "expression", "expression": "Exec('del *.*')", "width": 10, "height": 5}]}})json");
    f.close();
    dialogs.expectOpenFile(path);
    dialogs.expectMessage(Button::Ok);
    EXPECT_FALSE(PrintWithTemplate(kWindow, QStringLiteral("14"), 4, kAlias, rows, {}));
    const QString said = dialogs.messageTexts().last();
    EXPECT_TRUE(said.startsWith(QStringLiteral("报表样式无效："))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("未知函数“Exec”"))) << said.toStdString();
    // A refused import leaves REPORT empty.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from REPORT")).toInt(), 0);

    // One already stored (by an older program, say) is refused when printed.
    addTemplate(kWindow, QStringLiteral("旧样式"), QByteArray("{\"format\": \"tarvo-report\", \"version\": 99}"));
    dialogs.expectMessage(Button::Ok);
    // Validation also runs when a stored document is printed, so a document with an unsupported
    // version is refused at that point too.
    EXPECT_FALSE(PrintWithTemplate(kWindow, QStringLiteral("14"), 2, kAlias, rows, QStringLiteral("旧样式")));
    EXPECT_TRUE(dialogs.messageTexts().last().contains(QStringLiteral("版本99")));
}

// Printed, printed from the preview and saved from the preview, the PDF
// reads back as printed, also where the font draws 金 and 页 with the
// glyphs of radicals.
TEST_F(PrintWithTemplateTest, AThreeLineBillPrintsToPdfWithItsLinesTotalAndCompany)
{
    // The PDF text check needs pdftotext. Without it the test is skipped rather than failed.
    if (testsupport::pdftotextPath().isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The company name stored in BASESYSTEMINFO is expected in the printed header.
    execAccountSet(QStringLiteral("update BASESYSTEMINFO set DATAVALUE=? where upper(NAME)='COMPANYNAME'"),
                   {QStringLiteral("宏达五金贸易行")});
    addTemplate(kWindow, QStringLiteral("标准样式1"), {}, 1); // empty document: the default layout
    const report::MemoryDataSource bill = threeLineBill(dataModule->dbDemo());
    ASSERT_EQ(bill.rowCount(), 3);
    const QString pdf = programFile(QStringLiteral("bill.pdf"));
    // Previews the bill (mode 1) and clicks a button of the preview.
    const auto fromPreview = [this, pdf](const QString &caption) {
        return [this, pdf, caption] {
            testsupport::onModal<TPreviewForm>([this, pdf, caption](TPreviewForm *form) {
                if (caption == QStringLiteral("保存"))
                    dialogs.expectSaveFile(pdf, 2);
                form->button(caption)->click();
                form->button(QStringLiteral("关闭"))->click();
            });
            return 1;
        };
    };
    const std::pair<const char *, std::function<int()>> ways[] = {
        {"打印", [] { return 2; }},
        {"预览 打印", fromPreview(QStringLiteral("打印"))},
        {"预览 保存", fromPreview(QStringLiteral("保存"))}};
    for (const auto &[name, mode] : ways) {
        SCOPED_TRACE(name);
        // Removing the PDF first keeps a file left by an earlier way from passing this one.
        QFile::remove(pdf);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        PrintOptions options;
        options.printer = &printer;
        options.canExport = true;
        ASSERT_TRUE(PrintWithTemplate(kWindow, QStringLiteral("14"), mode(), kAlias, bill, QStringLiteral("标准样式1"),
                                      options));
        const QString text = testsupport::pdfText(pdf);
        // The totals are traced from the bill: the quantity total is 10 + 20 + 30 = 60.00 and the
        // amount total is 1.25 + 0.8 + 2.15 = 4.20. Three lines fit on one page, hence 第1页/共1页.
        for (const char *s : {"宏达五金贸易行", "销售出货单", "六角螺丝M8", "平垫圈M8", "弹簧垫圈M8", "合计", "60.00",
                              "4.20", "第1页/共1页"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    }
}

TEST_F(PrintWithTemplateTest, PreviewShowsPagesAndHonoursTheExportRight)
{
    addTemplate(kWindow, QStringLiteral("标准样式1"));
    // Two hundred rows are enough to give the preview more than one page.
    for (int i = 0; i < 200; ++i)
        rows.addRow({QStringLiteral("XS%1").arg(i), db::Decimal(i)});
    const QString xls = programFile(QStringLiteral("rows.xls"));
    QFile::remove(xls);
    for (bool canExport : {false, true}) {
        QString label;
        // Both flags start opposite to the expected result, so the checks below fail if the
        // handler never runs.
        bool saveOn = !canExport, excelOn = !canExport;
        testsupport::onModal<TPreviewForm>([&](TPreviewForm *form) {
            form->preview()->lastPage();
            label = form->pageLabelText();
            form->zoomIn();
            // One zoom step up from the starting zoom selects the 150% entry.
            EXPECT_EQ(form->zoomBox()->currentText(), QStringLiteral("150%"));
            saveOn = form->button(QStringLiteral("保存"))->isEnabled();
            excelOn = form->button(QStringLiteral("Excel"))->isEnabled();
            if (excelOn) {
                // The extension is added to the name typed.
                dialogs.expectSaveFile(xls.chopped(4));
                form->button(QStringLiteral("Excel"))->click();
            }
            form->button(QStringLiteral("关闭"))->click();
        });
        PrintOptions options;
        options.canExport = canExport;
        EXPECT_TRUE(PrintWithTemplate(kWindow, QStringLiteral("14"), 1, kAlias, rows, QStringLiteral("标准样式1"), options));
        EXPECT_TRUE(label.startsWith(QStringLiteral("第"))) << label.toStdString();
        EXPECT_TRUE(label.contains(QStringLiteral("页/共"))) << label.toStdString();
        // After lastPage on a multi-page report, the label cannot read page 1 of 1.
        EXPECT_NE(label, QStringLiteral("第1页/共1页"));
        EXPECT_EQ(saveOn, canExport);
        EXPECT_EQ(excelOn, canExport);
    }
    // The rows of the print as an Excel 97-2003 workbook (a compound document).
    QFile file(xls);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8).startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    // With 200 rows, the workbook must exceed 1600 bytes.
    EXPECT_GT(file.size(), 200 * 8);
}

TEST_F(PrintWithTemplateTest, PreviewPageBoxJumpsAndTheZoomListKeepsItsEntries)
{
    report::Template t;
    t.detail = report::Band{20, {}};
    for (int i = 0; i < 60; ++i)
        rows.addRow({QStringLiteral("XS%1").arg(i), db::Decimal(i)});
    report::Renderer renderer(t);
    renderer.addDataSource(kAlias, &rows);
    TPreviewForm form(renderer.render(), {});
    const int pages = form.report().pageCount();
    // Sixty rows in a detail band of height 20 are expected to span at least three pages, which
    // the page-box jumps below rely on.
    ASSERT_GE(pages, 3);
    EXPECT_EQ(form.pageLabelText(), QStringLiteral("第1页/共%1页").arg(pages));
    EXPECT_EQ(form.pageBox()->value(), 1);
    EXPECT_EQ(form.pageBox()->maximum(), pages);

    // Enter in the page box shows the typed page; one past the last is not taken.
    QSpinBox *box = form.pageBox();
    const auto typePage = [box](const QString &text) {
        box->findChild<QLineEdit *>()->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
    };
    typePage(QStringLiteral("3"));
    EXPECT_EQ(form.preview()->currentPage(), 3);
    EXPECT_EQ(form.pageLabelText(), QStringLiteral("第3页/共%1页").arg(pages));
    // pages + 1 is above the box maximum, so Enter does not move the preview and it stays on page
    // 3.
    typePage(QString::number(pages + 1));
    EXPECT_EQ(form.preview()->currentPage(), 3);

    // A typed zoom applies (100 when unreadable) and never joins the list.
    QComboBox *zoom = form.zoomBox();
    const auto typeZoom = [zoom](const QString &text) {
        zoom->lineEdit()->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(zoom->lineEdit(), &enter);
    };
    typeZoom(QStringLiteral("50"));
    EXPECT_EQ(form.preview()->zoom(), 50);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("50%"));
    // Unreadable text falls back to zoom 100, and neither typed value adds an entry to the
    // six-entry list.
    typeZoom(QStringLiteral("abc"));
    EXPECT_EQ(form.preview()->zoom(), 100);
    EXPECT_EQ(zoom->count(), 6);
    // Two steps down from 100 reach 50, which shows 50 is a list entry.
    form.zoomOut();
    form.zoomOut();
    EXPECT_EQ(form.preview()->zoom(), 50);
    form.preview()->setZoom(25); // a change made elsewhere selects its entry
    // Index 5 is the last of the six entries, so 25 is the smallest zoom. Zooming out from it
    // changes nothing.
    EXPECT_EQ(zoom->currentIndex(), 5);
    form.zoomOut(); // the last entry stays
    EXPECT_EQ(form.preview()->zoom(), 25);
}

// A window without templates prints the default made in memory and writes
// nothing; designing it stores it as the window's default.
TEST_F(PrintWithTemplateTest, AWindowWithoutTemplatesPrintsTheDefaultFromMemoryUntilItIsDesigned)
{
    // A window without REPORT rows still lists exactly one name, the default template's.
    EXPECT_EQ(TemplateNames(kWindow, QStringLiteral("14")), QStringList{DefaultTemplateName()});
    rows.addRow({QStringLiteral("XS1"), db::Decimal(5)});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(programFile(QStringLiteral("list.pdf")));
    PrintOptions options;
    options.printer = &printer;
    EXPECT_TRUE(PrintWithTemplate(kWindow, QStringLiteral("14"), 2, kAlias, rows, DefaultTemplateName(), options));
    EXPECT_GT(QFileInfo(programFile(QStringLiteral("list.pdf"))).size(), 0);
    // Printing the in-memory default writes no REPORT row.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from REPORT")).toInt(), 0);

    // Mode 3 opens the designer on the default. Saving and then accepting stores it, so afterwards
    // the window has one template, stored as default and with a non-empty document.
    testsupport::onModal<report::ReportDesigner>([](report::ReportDesigner *d) {
        d->save();
        d->accept();
    });
    EXPECT_TRUE(PrintWithTemplate(kWindow, QStringLiteral("14"), 3, kAlias, rows, DefaultTemplateName(), options));
    EXPECT_EQ(names(kWindow), QStringList{DefaultTemplateName()});
    EXPECT_EQ(isDefault(kWindow, DefaultTemplateName()), 1);
    EXPECT_FALSE(queryAccountSet(QStringLiteral("select ACRPTDOC from REPORT where WINDOWSNAME=?"), {kWindow})
                     .toByteArray()
                     .isEmpty());
}

// A list the program lays out follows the paper chosen in the preview: its
// columns wider than an upright page first turn it; "设置" → upright lays
// the list out anew for the upright page, every column within its printable
// width and the title centred on it, and back to landscape likewise.
TEST_F(PrintWithTemplateTest, PageSetupInThePreviewLaysTheListOutAgainForThePaper)
{
    QStringList fields;
    PrintOptions options;
    options.caption = QStringLiteral("客户资料");
    // Fourteen columns of width 100 make the list wider than an upright page, so the preview is
    // expected to open in landscape.
    for (int i = 0; i < 14; ++i) {
        fields << QStringLiteral("F%1").arg(i);
        PrintColumn c;
        c.field = fields.last();
        c.title = QStringLiteral("栏目%1").arg(i);
        c.width = 100;
        options.columns << c;
    }
    report::MemoryDataSource list(fields);
    for (int r = 0; r < 5; ++r) {
        QList<db::Value> row;
        for (int i = 0; i < fields.size(); ++i)
            row << QStringLiteral("KH%1-%2 宏达五金").arg(r).arg(i);
        list.addRow(row);
    }
    struct Laid
    {
        report::RenderedReport report;
        report::PageSetup paper;
    };
    QList<Laid> laid;
    // Opens the preview's page setup through 设置, clicks the radio button named after the
    // orientation and accepts. It then records the report and paper the form holds afterwards, so
    // each choice leaves one snapshot.
    const auto choose = [&](TPreviewForm *form, const char *orientation) {
        bool shown = false;
        testsupport::onModal<QPageSetupDialog>(
            [&](QPageSetupDialog *d) {
                auto *button = d->findChild<QRadioButton *>(QString::fromLatin1(orientation));
                ASSERT_NE(button, nullptr) << orientation;
                button->click();
                d->accept();
            },
            10000, &shown);
        form->button(QStringLiteral("设置"))->click();
        EXPECT_TRUE(shown);
        laid.append({form->report(), form->paper()});
    };
    // The first snapshot is the layout as opened, before any page setup. Rejecting the preview
    // then closes it without printing.
    testsupport::onModal<TPreviewForm>([&](TPreviewForm *form) {
        laid.append({form->report(), form->paper()});
        choose(form, "portrait");
        choose(form, "landscape");
        form->reject();
    });
    // No template name and type 1001 with columns in the options make the program lay the list out
    // itself, which is the layout redone on each paper change.
    EXPECT_TRUE(PrintWithTemplate(QStringLiteral("frm_Customer"), QStringLiteral("1001"), 1, kAlias, list,
                                  QString(), options));
    ASSERT_EQ(laid.size(), 3);
    // The three snapshots are expected to be landscape, then upright, then landscape again,
    // matching the order of the choices in the handler.
    const bool landscape[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const report::RenderedReport &r = laid[i].report;
        const report::PageSetup &p = laid[i].paper;
        EXPECT_EQ(r.isLandscape(), landscape[i]);
        EXPECT_EQ(p.landscape, landscape[i]);
        // Page widths of 297 landscape and 210 upright are checked within 0.5 of a unit.
        EXPECT_NEAR(r.pageSize().width(), landscape[i] ? 297 : 210, 0.5);
        int titles = 0;
        for (int page = 0; page < r.pageCount(); ++page)
            for (const report::PageOp &op : r.page(page)) {
                // Every drawn item must end inside the right margin on every page. The 0.01 slack
                // absorbs rounding.
                EXPECT_LE(op.rect.right(), r.pageSize().width() - p.marginRight + 0.01) << op.text.toStdString();
                if (op.text == QStringLiteral("客户资料")) {
                    ++titles;
                    EXPECT_NEAR(op.rect.center().x(), r.pageSize().width() / 2, 0.01);
                }
            }
        // The caption is drawn exactly once across all pages, centred on the page width.
        EXPECT_EQ(titles, 1);
    }
}
