// Parsing stored messages: our message model against GMime on the same
// 10,000 generated message files (multipart mail with attachments, inline
// pictures, encoded-word headers), and loading the index of one mailbox of
// 100,000 messages. The ratio printed at the end is our time divided by
// GMime's: at most 1 is the goal. Without GMime (libgmime-3.0-dev) only our
// figures are printed.
#ifdef HAVE_GMIME
// Before any Qt header: glib names a member "signals", which Qt defines.
#include <fcntl.h>
#include <gmime/gmime.h>
#endif

#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TMimeMessage.h"

#include "mail/engine/FileFunctions.h"
#include "platform/win/Gbk.h"

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Each parse benchmark reads this many files per iteration, and its items processed is iterations
// times this count.
constexpr int kMessages = 10000;
constexpr int kIndexedMessages = 100000;
// The same name is given to FolderOf when the box is built and to Load when it is timed, so both
// resolve one folder.
const QString kBox = QStringLiteral("bench\\收件箱");

// Encodes data as Base64 and breaks it into lines of at most 76 characters, each ended by CRLF.
// For example, 100 bytes become 136 characters, written as lines of 76 and 60, 140 bytes in all.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // Each 76-character line adds two bytes of CRLF, so size / 38 estimates the extra room.
    out.reserve(b64.size() + b64.size() / 38);
    // The last line takes whatever remains; the min keeps the append within the Base64 buffer.
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out.append(b64.constData() + i, std::min<qsizetype>(76, b64.size() - i)).append("\r\n");
    return out;
}

// Builds an encoded-word header value: the text is converted to GBK bytes by win::Gbk,
// Base64-encoded, and labelled gb2312 with the B encoding.
QByteArray word(const QString &text)
{
    return "=?gb2312?B?" + win::Gbk::fromUnicode(text).toBase64() + "?=";
}

// Each byte is drawn from 0 to 255 by the caller's generator, so a fixed seed gives the same bytes
// on every run.
QByteArray randomBytes(QRandomGenerator &gen, qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char(gen.bounded(256));
    return b;
}

// One message of one of four shapes, with 1 to 40 KB of attachments.
QByteArray makeMessage(QRandomGenerator &gen, int n)
{
    const QByteArray id = QByteArray::number(n);
    QByteArray m;
    // Three Received headers, for hops 0 to 2, each folded onto tab-led continuation lines, so the
    // parser has folded headers to join.
    for (int hop = 0; hop < 3; ++hop)
        m += "Received: from relay" + QByteArray::number(hop) + ".example.net (relay [10.0.0." + QByteArray::number(hop)
             + "])\r\n\tby mx.example.cn with ESMTP id " + id + ";\r\n\tWed, 01 Dec 2004 10:0" + QByteArray::number(hop)
             + ":00 +0800\r\n";
    // n % 97 gives 97 distinct sender names, all encoded-words.
    m += "From: " + word(QStringLiteral("五金客户%1").arg(n % 97)) + " <client" + id + "@example.cn>\r\n";
    m += "To: sales@example.com, \"Purchasing, East\" <east@example.com>\r\nCc: boss@example.com\r\n";
    m += "Subject: " + word(QStringLiteral("询价单 第%1号 螺丝和合页").arg(n)) + "\r\n";
    m += "Date: Wed, 01 Dec 2004 10:00:00 +0800\r\nMessage-ID: <" + id + "@example.cn>\r\nMIME-Version: 1.0\r\n"
         "X-Mailer: Bench 1.0\r\n";
    // The plain body is a greeting repeated 8 times, converted to GBK and Base64 lined; every
    // shape with a text part reuses it.
    const QByteArray text = base64Lines(win::Gbk::fromUnicode(QStringLiteral("您好：\r\n请报价，谢谢。\r\n").repeated(8)));
    // The lambda captures gen by reference, so each attachment advances the same random sequence,
    // and the order of calls decides the contents of later parts.
    auto attachment = [&](const char *type, const QString &name, qsizetype size) -> QByteArray {
        return "Content-Type: " + QByteArray(type) + "; name=\"" + word(name) + "\"\r\n"
               "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + word(name)
               + "\"\r\n\r\n" + base64Lines(randomBytes(gen, size));
    };
    // n % 10 picks the shape. 0 is a single text part (1 in 10); 1 to 4 are text plus PDF (4 in
    // 10); 5 to 7 nest alternative and related parts with an inline picture, then a document (3 in
    // 10); 8 and 9 are text, spreadsheet and an inline JPEG (2 in 10). For example, n = 1234 gives
    // shape 4.
    const int shape = n % 10;
    if (shape == 0) {
        // A single-part message has no closing delimiter, so it returns here.
        m += "Content-Type: text/plain; charset=gb2312\r\nContent-Transfer-Encoding: base64\r\n\r\n" + text;
        return m;
    }
    // The boundary is "----=_Part_<n>"; delimiter lines are "--" plus the boundary, hence the six
    // dashes in mixed.
    m += "Content-Type: multipart/mixed;\r\n\tboundary=\"----=_Part_" + id + "\"\r\n\r\nThis is a multi-part message.\r\n";
    const QByteArray mixed = "------=_Part_" + id;
    if (shape <= 4) {
        m += mixed + "\r\nContent-Type: text/plain; charset=gb2312\r\nContent-Transfer-Encoding: base64\r\n\r\n" + text;
        // The attachment size is 4000 to 33999 random bytes.
        m += mixed + "\r\n" + attachment("application/pdf", QStringLiteral("报价单%1.pdf").arg(n), 4000 + gen.bounded(30000));
    } else if (shape <= 7) {
        // These inner boundaries are stored bare, so each of their delimiter lines adds "--"
        // itself.
        const QByteArray alt = "----=_Alt_" + id;
        const QByteArray rel = "----=_Rel_" + id;
        m += mixed + "\r\nContent-Type: multipart/alternative; boundary=\"" + alt + "\"\r\n\r\n";
        m += "--" + alt + "\r\nContent-Type: text/plain; charset=gb2312\r\nContent-Transfer-Encoding: base64\r\n\r\n"
             + text;
        m += "--" + alt + "\r\nContent-Type: multipart/related; boundary=\"" + rel + "\"\r\n\r\n";
        m += "--" + rel + "\r\nContent-Type: text/html; charset=gb2312\r\nContent-Transfer-Encoding: base64\r\n\r\n"
             + base64Lines(win::Gbk::fromUnicode(QStringLiteral("<html><body><p>请报价</p><img src=\"cid:logo%1\">"
                                                                 "</body></html>").arg(n)));
        m += "--" + rel + "\r\nContent-Type: image/png; name=\"logo.png\"\r\nContent-Transfer-Encoding: base64\r\n"
                          "Content-ID: <logo" + id + ">\r\n\r\n" + base64Lines(randomBytes(gen, 1000 + gen.bounded(5000)));
        // Closes the related part, then the alternative part, innermost first, before the next
        // part of the mixed body.
        m += "--" + rel + "--\r\n\r\n--" + alt + "--\r\n\r\n";
        // 2000 to 21999 bytes.
        m += mixed + "\r\n" + attachment("application/msword", QStringLiteral("合同.doc"), 2000 + gen.bounded(20000));
    } else {
        m += mixed + "\r\nContent-Type: text/plain; charset=gb2312\r\nContent-Transfer-Encoding: base64\r\n\r\n" + text;
        // 3000 to 17999 bytes.
        m += mixed + "\r\n" + attachment("application/vnd.ms-excel", QStringLiteral("价格表.xls"), 3000 + gen.bounded(15000));
        // The picture is marked inline rather than attachment and is 2000 to 11999 bytes.
        m += mixed + "\r\nContent-Type: image/jpeg; name=\"photo.jpg\"\r\nContent-Transfer-Encoding: base64\r\n"
                     "Content-Disposition: inline; filename=\"photo.jpg\"\r\n\r\n"
             + base64Lines(randomBytes(gen, 2000 + gen.bounded(10000)));
    }
    // The outer closing delimiter is shared by shapes 1 to 9.
    m += mixed + "--\r\n";
    return m;
}

// dir holds the generated files, files lists their paths in generation order, and bytes sums their
// sizes for the bytes-processed figure.
struct Corpus
{
    QTemporaryDir dir;
    QStringList files;
    qint64 bytes = 0;
};

// Built on the first call only; main calls it before running the benchmarks, so generation is
// never timed.
const Corpus &corpus()
{
    static const Corpus *c = [] {
        auto *made = new Corpus;
        // A fixed seed makes every run produce the same corpus.
        QRandomGenerator gen(2004);
        for (int n = 0; n < kMessages; ++n) {
            // The files are named 1.eml to 10000.eml.
            const QString path = made->dir.filePath(QString::number(n + 1) + QStringLiteral(".eml"));
            QFile f(path);
            // Aborts if a file cannot be written, rather than timing a smaller corpus.
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
            const QByteArray m = makeMessage(gen, n);
            f.write(m);
            made->bytes += m.size();
            made->files.append(path);
        }
        return made;
    }();
    return *c;
}

// A box folder with 100,000 message files (empty: indexed files are never
// opened) and the index that lists them all.
const QTemporaryDir &indexedBox()
{
    // Built once on first call, like corpus(); main calls it before timing.
    static const QTemporaryDir *root = [] {
        auto *dir = new QTemporaryDir;
        // BM_LoadIndex100k_ListAndRead resolves the folder with the same call and arguments.
        const QString folder = mail::TMailBox::FolderOf(dir->path(), kBox);
        QDir().mkpath(folder);
        QByteArray ini;
        for (int n = 1; n <= kIndexedMessages; ++n) {
            const QByteArray name = QByteArray::number(n) + ".eml";
            // Opening for write creates each file empty; the temporary QFile closes it at once.
            QFile(folder + u'/' + QString::fromLatin1(name)).open(QIODevice::WriteOnly);
            // Each entry is a bracketed file name followed by key=value lines. The ID is n times a
            // constant, so every ID is distinct.
            ini += "[" + name + "]\r\nID=UID" + QByteArray::number(n * 7919) + "\r\n";
            // Entries where n is a multiple of 3 get no Read line: 33,333 of the 100,000.
            if (n % 3)
                ini += "Read=1\r\n";
            // Every fifth entry is marked with an attachment: 20,000 in all.
            if (n % 5 == 0)
                ini += "HasAttach=1\r\n";
            // The names and subjects are raw GBK bytes here, not encoded-words.
            ini += "FromName=" + win::Gbk::fromUnicode(QStringLiteral("五金客户%1").arg(n % 97))
                   + "\r\nSubject=" + win::Gbk::fromUnicode(QStringLiteral("询价单 第%1号 螺丝和合页").arg(n))
                   + "\r\nDate=2004-12-01 10:00:00\r\nSize=" + QByteArray::number(10000 + n) + "\r\n\r\n";
        }
        QFile f(folder + QStringLiteral("/Mail.ini"));
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(ini);
        return dir;
    }();
    return *root;
}

// Each iteration parses every corpus file with a fresh TMailMessage. The part counts and subject
// length pass through DoNotOptimize so the parsing work is kept.
void BM_ParseMessages_Ours(benchmark::State &state)
{
    const Corpus &c = corpus();
    for (auto _ : state) {
        qint64 parts = 0;
        for (const QString &path : c.files) {
            mail::TMailMessage m;
            m.setFile(path);
            m.Parse(true);
            parts += qint64(m.attachments().size() + m.relatedParts().size());
            benchmark::DoNotOptimize(m.subject().size());
        }
        benchmark::DoNotOptimize(parts);
    }
    // Each iteration reads the whole corpus, so bytes processed is iterations times its total
    // size.
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.SetItemsProcessed(state.iterations() * kMessages);
}

#ifdef HAVE_GMIME
// Callback for g_mime_message_foreach. It counts only leaf parts and reads their file name and
// content id, the same facts our side reads.
void countPart(GMimeObject *, GMimeObject *part, gpointer data)
{
    if (GMIME_IS_PART(part)) {
        benchmark::DoNotOptimize(g_mime_part_get_filename(GMIME_PART(part)));
        benchmark::DoNotOptimize(g_mime_object_get_content_id(part));
        ++*static_cast<qint64 *>(data);
    }
}

// The same reading done by GMime: the message tree over the file, the
// subject and sender decoded, the date, every leaf part's name and id.
void BM_ParseMessages_GMime(benchmark::State &state)
{
    const Corpus &c = corpus();
    for (auto _ : state) {
        qint64 parts = 0;
        for (const QString &path : c.files) {
            GMimeStream *stream = g_mime_stream_fs_open(QFile::encodeName(path).constData(), O_RDONLY, 0, nullptr);
            // Aborts if a file cannot be opened, so both sides read the same set of files.
            if (!stream)
                std::abort();
            GMimeParser *parser = g_mime_parser_new_with_stream(stream);
            // The parser keeps its own reference to the stream, so ours is dropped here; the
            // parser's is likewise dropped once the message is built.
            g_object_unref(stream);
            GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
            g_object_unref(parser);
            // A message GMime cannot build is skipped, not counted.
            if (!message)
                continue;
            benchmark::DoNotOptimize(g_mime_message_get_subject(message));
            // The sender list is rendered into a newly allocated string, which is freed at once.
            char *from = internet_address_list_to_string(g_mime_message_get_from(message), nullptr, FALSE);
            g_free(from);
            benchmark::DoNotOptimize(g_mime_message_get_date(message));
            g_mime_message_foreach(message, countPart, &parts);
            g_object_unref(message);
        }
        benchmark::DoNotOptimize(parts);
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.SetItemsProcessed(state.iterations() * kMessages);
}
// Registered before our benchmark, so GMime runs first. Each run lasts at least 2 seconds of wall
// time.
BENCHMARK(BM_ParseMessages_GMime)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
#endif
BENCHMARK(BM_ParseMessages_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A fresh box loads the whole index on each iteration. It aborts if any entry is missing or if
// loading left the box marked dirty.
void BM_LoadIndex100k_Ours(benchmark::State &state)
{
    const QTemporaryDir &root = indexedBox();
    for (auto _ : state) {
        mail::TMailBox box(root.path());
        box.Load(kBox);
        if (box.count() != kIndexedMessages || box.isDirty())
            std::abort();
        benchmark::DoNotOptimize(box.UnreadCount());
    }
    state.SetItemsProcessed(state.iterations() * kIndexedMessages);
}
BENCHMARK(BM_LoadIndex100k_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SaveIndex100k_Ours(benchmark::State &state)
{
    // The box is loaded once, outside the timed loop; each iteration marks it dirty and then
    // saves, aborting on a failed save.
    mail::TMailBox box(indexedBox().path());
    box.Load(kBox);
    for (auto _ : state) {
        box.setDirty();
        if (!box.SaveIndex())
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kIndexedMessages);
}
BENCHMARK(BM_SaveIndex100k_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the loading cannot avoid: listing the folder and reading the index
// file's bytes.
void BM_LoadIndex100k_ListAndRead(benchmark::State &state)
{
    // The floor for index loading: listing the .eml files by wildcard and reading Mail.ini's raw
    // bytes, with no parsing.
    const QString folder = mail::TMailBox::FolderOf(indexedBox().path(), kBox);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mail::ListFiles(folder + QStringLiteral("/*.eml")).size());
        QFile index(folder + QStringLiteral("/Mail.ini"));
        if (!index.open(QIODevice::ReadOnly))
            std::abort();
        benchmark::DoNotOptimize(index.readAll().size());
    }
}
BENCHMARK(BM_LoadIndex100k_ListAndRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
#ifdef HAVE_GMIME
    // GMime must be initialised before any of its calls, including the corpus benchmark.
    g_mime_init();
#endif
    benchmark::Initialize(&argc, argv);
    // Arguments the library does not recognise end the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Making %d messages and a box of %d...\n", kMessages, kIndexedMessages);
    std::printf("corpus: %.1f MB\n", double(corpus().bytes) / 1048576.0);
    // Builds the 100,000-file box now, so no benchmark pays for building it.
    indexedBox();
    RatioReporter keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();

    const double ours = keeper.time("BM_ParseMessages_Ours");
    const double gmime = keeper.time("BM_ParseMessages_GMime");
    // A time of zero or less counts as not run, so without GMime or under a filter no ratio is
    // printed. For example, 800 ms against 1000 ms prints 0.80.
    if (ours > 0 && gmime > 0)
        std::printf("\nParse time ratio against GMime (our time / GMime time, at most 1 is the goal): %.2f\n",
                    ours / gmime);
    const double load = keeper.time("BM_LoadIndex100k_Ours");
    const double floor = keeper.time("BM_LoadIndex100k_ListAndRead");
    // For example, a load of 300 ms against a floor of 100 ms prints 3.00 x.
    if (load > 0 && floor > 0)
        std::printf("Index load of %d messages: %.0f ms, %.2f x listing the folder and reading Mail.ini's bytes\n",
                    kIndexedMessages, load, load / floor);
#ifdef HAVE_GMIME
    // Shut down only after the benchmark library, once no GMime object remains.
    g_mime_shutdown();
#endif
    // The exit status comes from the reporter that collected the results.
    return keeper.exitStatus();
}
