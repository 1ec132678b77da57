// How the mail engine's and the HTML editor's slow paths grow with their
// input: each runs at a size n and at 2n, and the figure printed at the end is
// the time at 2n divided by the time at n. Linear work gives about 2, work
// independent of the size about 1; the goal is at most 2 and a bit. The paths:
// - the editor's file-reference rewrite over a page with a long unclosed
//   attribute value full of blanks (64 and 128 KB);
// - showing a message with n inline pictures, each referenced by content id;
// - a new message file in a box of n files;
// - importing n contacts (half of them replacing one of the same name) into a
//   book of n, and building the frequent-contacts list of a book of n.
//
// Each iteration times one run at n and one at 2n back to back (in turn which
// goes first), and the figure is the median of the iterations' ratios: a
// machine whose speed drifts between the two sizes moves both alike.
#include "htmleditor/FileReferences.h"
#include "mail/engine/MessageFile.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TMailMessage.h"

#include "bench/PairedRatio.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A page of n KB: a few pictures, then an attribute value that is never
// closed, with a blank every few characters.
QString pageWithUnclosedValue(int kilobytes)
{
    QString page = QStringLiteral("<html><body><img src=\"pic.gif\"><p>");
    page += QStringLiteral("<img src=\"");
    while (page.size() < kilobytes * 1024)
        page += QStringLiteral("a few words ");
    return page;
}

double fileReferences(int kilobytes)
{
    static std::map<int, QString> pages;
    const QString base = scratch().path() + QStringLiteral("/page/");
    if (pages.empty()) {
        QDir().mkpath(base);
        QFile(base + QStringLiteral("pic.gif")).open(QIODevice::WriteOnly);
    }
    auto &page = pages[kilobytes];
    if (page.isEmpty())
        page = pageWithUnclosedValue(kilobytes);
    return paired::seconds([&] {
        QStringList files;
        benchmark::DoNotOptimize(
            FileReferences::toContentIds(page, base, u"src", QStringLiteral("scrivane.local"), &files, {}));
    });
}

QByteArray messageWithPictures(int pictures)
{
    QByteArray html = "<html><body>";
    for (int i = 0; i < pictures; ++i)
        html += "<img src=\"cid:part" + QByteArray::number(i) + "@example.cn\">";
    html += "</body></html>";
    QByteArray m = "From: a@example.cn\r\nSubject: pictures\r\nMIME-Version: 1.0\r\n"
                   "Content-Type: multipart/related; boundary=\"rel\"\r\n\r\n--rel\r\n"
                   "Content-Type: text/html; charset=us-ascii\r\n\r\n"
                   + html + "\r\n";
    for (int i = 0; i < pictures; ++i)
        m += "--rel\r\nContent-Type: image/gif; name=\"p" + QByteArray::number(i)
             + ".gif\"\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <part" + QByteArray::number(i)
             + "@example.cn>\r\n\r\nR0lGODlhAQABAAAAACw=\r\n";
    return m + "--rel--\r\n";
}

double showMessageWithPictures(int pictures)
{
    static std::map<int, QByteArray> sources;
    auto &source = sources[pictures];
    if (source.isEmpty())
        source = messageWithPictures(pictures);
    const QString cache = scratch().path() + QStringLiteral("/cache");
    QDir().mkpath(cache);
    return paired::seconds([&] {
        mail::TMailMessage m;
        m.setSource(source);
        m.Parse(false);
        benchmark::DoNotOptimize(m.HtmlForDisplay({}, cache));
    });
}

// A box of n message files, last changed long ago.
QString boxOf(int files)
{
    const QString folder = scratch().path() + QStringLiteral("/box") + QString::number(files);
    if (QDir(folder).exists())
        return folder;
    QDir().mkpath(folder);
    for (int i = 1; i <= files; ++i) {
        QFile f(folder + u'/' + QString::number(i) + QStringLiteral(".eml"));
        f.open(QIODevice::WriteOnly);
    }
    const struct timeval old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    utimes(QFile::encodeName(folder).constData(), old);
    return folder;
}

// A new file in the box, a hundred times (each removed again outside the time).
double newMessageFile(int files)
{
    const QString folder = boxOf(files);
    double total = 0;
    for (int i = 0; i < 100; ++i) {
        QString path;
        total += paired::seconds([&] { path = mail::MessageFile::create(folder, "From: a@example.cn\r\n\r\nx\r\n"); });
        mail::MessageFile::remove(path);
    }
    return total;
}

mail::AddrRecord contact(int n, int uses)
{
    mail::AddrRecord r(mail::TAddrList::FieldCount);
    r[mail::TAddrList::Name] = QStringLiteral("客户%1").arg(n);
    r[mail::TAddrList::Email] = QStringLiteral("c%1@example.cn").arg(n);
    r[mail::TAddrList::Group] = QStringLiteral("客户.华东");
    r[mail::TAddrList::UseCount] = QString::number(uses);
    return r;
}

// n contacts into a book of n; half of them replace one of the book's.
// Making and freeing the book are left out.
double importContacts(int n)
{
    auto book = std::make_unique<mail::TAddrList>();
    for (int i = 0; i < n; ++i)
        book->AddRecord(contact(i * 2, i % 50));
    return paired::seconds([&] {
        for (int i = 0; i < n; ++i)
            book->AddRecord(contact(i, 0));
        benchmark::DoNotOptimize(book->count());
    });
}

double frequentContacts(int n)
{
    static std::map<int, std::unique_ptr<mail::TAddrList>> books;
    auto &book = books[n];
    if (!book) {
        book = std::make_unique<mail::TAddrList>();
        for (int i = 0; i < n; ++i)
            book->AddRecord(contact(i, (i * 7919) % 1000));
    }
    QListWidget list;
    return paired::seconds([&] { book->FillFrequentList(&list); });
}

struct Path
{
    const char *name;
    int n;
    std::function<double(int)> run; // seconds of one timed run at a size
};

const Path kPaths[] = {
    {"editor file-reference rewrite, 64 -> 128 KB", 64, fileReferences},
    {"message shown with 2000 -> 4000 pictures", 2000, showMessageWithPictures},
    {"new message file (x100) in a box of 10000 -> 20000", 10000, newMessageFile},
    {"import of 16000 -> 32000 contacts", 16000, importContacts},
    {"frequent contacts of 16000 -> 32000", 16000, frequentContacts},
};

void BM_Growth(benchmark::State &state, const Path &path)
{
    paired::run(
        state, path.name, [&] { return path.run(path.n); }, [&] { return path.run(2 * path.n); });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The heap stays with the process between iterations, as in a program
    // that has been running: otherwise every iteration takes its memory
    // afresh from the kernel, whose page-fault cost on a virtual machine
    // varies from run to run more than the growth being measured.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 26);
    for (const Path &path : kPaths)
        benchmark::RegisterBenchmark(path.name, BM_Growth, path)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nGrowth when the input doubles (median of time at 2n / time at n; at most 2 and a bit is the goal):\n");
    for (const Path &path : kPaths)
        if (const paired::Times *t = paired::find(path.name))
            std::printf("  %-52s %.2f  (%.3g -> %.3g ms, %zu pairs)\n", path.name, t->ratio(), t->baseMs(),
                        t->subjectMs(), t->ratios.size());
    return reporter.exitStatus();
}
