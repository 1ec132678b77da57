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
#include "htmleditor/FileReferences.h"
#include "mail/engine/MessageFile.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TMailMessage.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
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

void BM_FileReferences(benchmark::State &state)
{
    const QString base = scratch().path() + QStringLiteral("/page/");
    QDir().mkpath(base);
    QFile(base + QStringLiteral("pic.gif")).open(QIODevice::WriteOnly);
    const QString page = pageWithUnclosedValue(int(state.range(0)));
    for (auto _ : state) {
        QStringList files;
        benchmark::DoNotOptimize(
            FileReferences::toContentIds(page, base, u"src", QStringLiteral("scrivane.local"), &files, {}));
    }
}
BENCHMARK(BM_FileReferences)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->UseRealTime();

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

void BM_ShowMessageWithPictures(benchmark::State &state)
{
    const QByteArray source = messageWithPictures(int(state.range(0)));
    const QString cache = scratch().path() + QStringLiteral("/cache");
    QDir().mkpath(cache);
    for (auto _ : state) {
        mail::TMailMessage m;
        m.setSource(source);
        m.Parse(false);
        benchmark::DoNotOptimize(m.HtmlForDisplay({}, cache));
    }
}
BENCHMARK(BM_ShowMessageWithPictures)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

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

void BM_NewMessageFile(benchmark::State &state)
{
    const QString folder = boxOf(int(state.range(0)));
    for (auto _ : state) {
        const QString path = mail::MessageFile::create(folder, "From: a@example.cn\r\n\r\nx\r\n");
        benchmark::DoNotOptimize(path);
        state.PauseTiming();
        mail::MessageFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewMessageFile)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

mail::AddrRecord contact(int n, int uses)
{
    mail::AddrRecord r(mail::TAddrList::FieldCount);
    r[mail::TAddrList::Name] = QStringLiteral("客户%1").arg(n);
    r[mail::TAddrList::Email] = QStringLiteral("c%1@example.cn").arg(n);
    r[mail::TAddrList::Group] = QStringLiteral("客户.华东");
    r[mail::TAddrList::UseCount] = QString::number(uses);
    return r;
}

void BM_ImportContacts(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<mail::TAddrList>();
        for (int i = 0; i < n; ++i)
            book->AddRecord(contact(i * 2, i % 50));
        state.ResumeTiming();
        // Half the imported contacts replace one of the book's.
        for (int i = 0; i < n; ++i)
            book->AddRecord(contact(i, 0));
        benchmark::DoNotOptimize(book->count());
        // Freeing the whole book is not the import; it is left out of the time.
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportContacts)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrequentContacts(benchmark::State &state)
{
    const int n = int(state.range(0));
    mail::TAddrList book;
    for (int i = 0; i < n; ++i)
        book.AddRecord(contact(i, (i * 7919) % 1000));
    QListWidget list;
    for (auto _ : state)
        book.FillFrequentList(&list);
}
BENCHMARK(BM_FrequentContacts)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nGrowth when the input doubles (time at 2n / time at n; at most 2 and a bit is the goal):\n");
    const struct
    {
        const char *name;
        const char *small;
        const char *large;
    } paths[] = {
        {"editor file-reference rewrite, 64 -> 128 KB", "BM_FileReferences/64/real_time",
         "BM_FileReferences/128/real_time"},
        {"message shown with 2000 -> 4000 pictures", "BM_ShowMessageWithPictures/2000/real_time",
         "BM_ShowMessageWithPictures/4000/real_time"},
        {"new message file in a box of 10000 -> 20000", "BM_NewMessageFile/10000/real_time",
         "BM_NewMessageFile/20000/real_time"},
        {"import of 16000 -> 32000 contacts", "BM_ImportContacts/16000/real_time",
         "BM_ImportContacts/32000/real_time"},
        {"frequent contacts of 16000 -> 32000", "BM_FrequentContacts/16000/real_time",
         "BM_FrequentContacts/32000/real_time"},
    };
    for (const auto &p : paths) {
        const auto small = reporter.times.find(p.small);
        const auto large = reporter.times.find(p.large);
        if (small != reporter.times.end() && large != reporter.times.end() && small->second > 0)
            std::printf("  %-48s %.2f  (%.3g -> %.3g)\n", p.name, large->second / small->second, small->second,
                        large->second);
    }
    return 0;
}
