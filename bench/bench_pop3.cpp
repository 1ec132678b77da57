// Fetching mail by POP3: TPOP3 receiving 1,000 messages of 200 KB from a
// dovecot on loopback (retrieved, parsed, written as message files, the host
// notice made), against libcurl's POP3 retrieving the same messages over one
// connection and writing each to a file, in the same run. The ratio printed
// at the end is our time divided by libcurl's: at most 1.25 is the goal.
#include "mail/engine/MailTransferSink.h"
#include "mail/engine/TPOP3.h"

#include "DovecotTestPeer.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kMessages = 1000;
// 204,800 bytes.
constexpr qsizetype kMessageSize = 200 * 1024;

// A text part and a Base64 attachment, about kMessageSize bytes in all.
QByteArray message(int i, QRandomGenerator &gen)
{
    // 151,552 random bytes become 202,072 Base64 characters. At 76 per line that is 2,659 lines
    // and 204,731 bytes before headers. Lines end in LF alone, unlike the parse benchmark's CRLF.
    QByteArray data(kMessageSize * 3 / 4 - 2048, Qt::Uninitialized);
    for (char &c : data)
        c = char(gen.bounded(256));
    const QByteArray b64 = data.toBase64();
    QByteArray out = "From: Sender <sender@example.com>\nTo: sales@example.com\nSubject: message "
        + QByteArray::number(i)
        + "\nMime-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"b\"\n\n--b\n"
          "Content-Type: text/plain; charset=gb2312\n\nplease see the attached file\n--b\n"
          "Content-Type: application/octet-stream; name=\"data.bin\"\nContent-Transfer-Encoding: base64\n"
          "Content-Disposition: attachment; filename=\"data.bin\"\n\n";
    for (qsizetype p = 0; p < b64.size(); p += 76)
        out.append(b64.constData() + p, std::min<qsizetype>(76, b64.size() - p)).append('\n');
    return out + "--b--\n";
}

// Set in main once dovecot has started; both benchmarks read the port through it.
DovecotTestPeer *g_peer = nullptr;

void BM_TPOP3(benchmark::State &state)
{
    for (auto _ : state) {
        // Fresh folders each iteration mean every receive starts empty. They are removed when the
        // iteration ends, and the removal falls inside the timed region.
        QTemporaryDir root, cache;
        mail::Pop3Snapshot s;
        s.account = QStringLiteral("bench");
        s.host = QStringLiteral("127.0.0.1");
        s.port = g_peer->port();
        s.user = QStringLiteral("sales");
        s.password = QStringLiteral("s3cret");
        s.mailRoot = root.path();
        s.cacheFolder = cache.path();
        mail::MailTransferSink sink;
        mail::TPOP3 pop(s, sink);
        // A short count marks the run with an error instead of aborting, so the libcurl run still
        // goes ahead.
        if (pop.Receive() != kMessages)
            state.SkipWithError("TPOP3 did not receive every message");
    }
}

// libcurl's write callback returns the bytes written. Any value other than size times count makes
// curl stop the transfer with a write error.
size_t writeToFile(char *data, size_t size, size_t count, void *file)
{
    return std::fwrite(data, size, count, static_cast<FILE *>(file)) * size;
}

void BM_LibcurlPop3(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir root;
        // Reusing one easy handle for every URL is what lets curl keep the connection between
        // messages.
        CURL *curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_USERNAME, "sales");
        curl_easy_setopt(curl, CURLOPT_PASSWORD, "s3cret");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
        for (int i = 1; i <= kMessages; ++i) {
            // The URL path is the message number, 1 to kMessages, which makes curl retrieve that
            // message.
            const QByteArray url = "pop3://127.0.0.1:" + QByteArray::number(g_peer->port()) + '/' + QByteArray::number(i);
            FILE *file = std::fopen(QFile::encodeName(root.filePath(QString::number(i) + ".eml")).constData(), "wb");
            curl_easy_setopt(curl, CURLOPT_URL, url.constData());
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
            const CURLcode code = curl_easy_perform(curl);
            std::fclose(file);
            // On the first failure, the run is marked with curl's error text and the remaining
            // messages are skipped.
            if (code != CURLE_OK) {
                state.SkipWithError(curl_easy_strerror(code));
                break;
            }
        }
        curl_easy_cleanup(curl);
    }
}

BENCHMARK(BM_TPOP3)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_LibcurlPop3)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    DovecotTestPeer peer;
    QRandomGenerator gen(31);
    // Messages are delivered before the server starts, with zero-padded names such as 00001.m. The
    // fixed seed gives the same contents each run.
    for (int i = 1; i <= kMessages; ++i)
        peer.deliver(QStringLiteral("%1.m").arg(i, 5, 10, QLatin1Char('0')), message(i, gen));
    if (!peer.start()) {
        std::fprintf(stderr, "dovecot did not start\n");
        return 1;
    }
    g_peer = &peer;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The keys must match the names the benchmark library gives these registrations, including
    // their iterations and real_time suffixes.
    const double ours = reporter.times["BM_TPOP3/iterations:2/real_time"];
    const double theirs = reporter.times["BM_LibcurlPop3/iterations:2/real_time"];
    if (ours > 0 && theirs > 0)
        std::printf("TPOP3 / libcurl POP3: %.2f (goal: at most 1.25)\n", ours / theirs);
    benchmark::Shutdown();
    curl_global_cleanup();
    return reporter.exitStatus();
}
