// Base64 and quoted-printable codecs of the mail engine against OpenSSL's
// EVP Base64 block functions, on 64 MB each. The ratios printed at the end are
// our time divided by OpenSSL's for the same direction: at most 1 is the goal.
#include "mail/engine/Base64.h"
#include "mail/engine/QuotedPrintable.h"

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"
#include <openssl/evp.h>

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <climits>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <string>

namespace {

constexpr qsizetype kSize = 64 * 1024 * 1024;

const QByteArray &binaryData()
{
    static const QByteArray data = [] {
        QRandomGenerator gen(20240601);
        QByteArray b(kSize, Qt::Uninitialized);
        auto *w = reinterpret_cast<quint32 *>(b.data());
        for (qsizetype i = 0; i < kSize / 4; ++i)
            w[i] = gen.generate();
        return b;
    }();
    return data;
}

// Mail-like text: ASCII lines of about 70 bytes with one GBK character in ten.
const QByteArray &textData()
{
    static const QByteArray data = [] {
        QRandomGenerator gen(7);
        QByteArray b;
        b.reserve(kSize);
        int column = 0;
        while (b.size() < kSize) {
            const int r = int(gen.bounded(100));
            if (r < 10) {
                b += char(0xB0 + gen.bounded(0x40));
                b += char(0xA1 + gen.bounded(0x5E));
                column += 2;
            } else if (r < 25) {
                b += ' ';
                ++column;
            } else {
                b += char('a' + gen.bounded(26));
                ++column;
            }
            if (column >= 70) {
                b += "\r\n";
                column = 0;
            }
        }
        b.truncate(kSize);
        return b;
    }();
    return data;
}

const QByteArray &base64Text()
{
    static const QByteArray text = mail::Base64Encode(binaryData());
    return text;
}

// Times a codec that makes its output; every run allocates it, as OpenSSL's do.
template<typename Codec>
void timeCodec(benchmark::State &state, Codec codec)
{
    for (auto _ : state) {
        QByteArray out = codec();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

// Times a decoder working in place on a fresh copy of input (copied untimed).
template<typename Decoder>
void timeInPlace(benchmark::State &state, const QByteArray &input, Decoder decode)
{
    QByteArray work;
    for (auto _ : state) {
        state.PauseTiming();
        work = input;
        work.detach();
        state.ResumeTiming();
        decode(work);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_Base64Encode_Ours(benchmark::State &state)
{
    timeCodec(state, [] { return mail::Base64Encode(binaryData()); });
}

void BM_Base64Encode_OpenSSL(benchmark::State &state)
{
    timeCodec(state, [] {
        const QByteArray &in = binaryData();
        QByteArray out((kSize + 2) / 3 * 4 + 1, Qt::Uninitialized);
        EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                        reinterpret_cast<const unsigned char *>(in.data()), int(in.size()));
        return out;
    });
}

void BM_Base64Decode_Ours(benchmark::State &state)
{
    timeCodec(state, [] { return mail::Base64DecodeText(base64Text()); });
}

void BM_Base64Decode_OpenSSL(benchmark::State &state)
{
    timeCodec(state, [] {
        const QByteArray &in = base64Text();
        QByteArray out(in.size() / 4 * 3, Qt::Uninitialized);
        const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                      reinterpret_cast<const unsigned char *>(in.data()), int(in.size()));
        benchmark::DoNotOptimize(n);
        return out;
    });
}

// A received body: 76-character lines with CR LF, decoded in place.
void BM_Base64DecodeLines_Ours(benchmark::State &state)
{
    QList<QByteArray> lines;
    mail::Base64EncodeLines(binaryData(), lines);
    timeInPlace(state, lines.join("\r\n"), [](QByteArray &data) { mail::Base64DecodeBuffer(data); });
}

void BM_QuotedPrintableEncode_Ours(benchmark::State &state)
{
    timeCodec(state, [] { return mail::QuotedPrintableEncode(textData()); });
}

void BM_QuotedPrintableDecode_Ours(benchmark::State &state)
{
    timeInPlace(state, mail::QuotedPrintableEncode(textData()), mail::QuotedPrintableDecodeBuffer);
}

BENCHMARK(BM_Base64Encode_OpenSSL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Base64Encode_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Base64Decode_OpenSSL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Base64Decode_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Base64DecodeLines_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuotedPrintableEncode_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuotedPrintableDecode_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Every run allocates its output, ours and OpenSSL's alike. Keep freed
    // memory in the heap so that a run reuses pages the previous one touched:
    // the figures then show the codecs rather than the kernel's page faults.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    {
        QByteArray warm(512 * 1024 * 1024, '\0'); // fault the heap's pages in once
        benchmark::DoNotOptimize(warm.data());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Build the inputs before any timing starts.
    benchmark::DoNotOptimize(binaryData().data());
    benchmark::DoNotOptimize(textData().data());
    benchmark::DoNotOptimize(base64Text().data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto time = [&](const char *name) {
        for (const auto &[key, value] : reporter.times)
            if (key.rfind(name, 0) == 0)
                return value;
        return 0.0;
    };
    const std::pair<const char *, const char *> rows[] = {
        {"BM_Base64Encode_Ours", "BM_Base64Encode_OpenSSL"},
        {"BM_Base64Decode_Ours", "BM_Base64Decode_OpenSSL"},
        {"BM_Base64DecodeLines_Ours", "BM_Base64Decode_OpenSSL"},
        {"BM_QuotedPrintableEncode_Ours", "BM_Base64Encode_OpenSSL"},
        {"BM_QuotedPrintableDecode_Ours", "BM_Base64Decode_OpenSSL"},
    };
    std::printf("\nTime ratio against OpenSSL EVP Base64 (our time / OpenSSL time, at most 1 is the goal):\n");
    for (const auto &[ours, theirs] : rows) {
        const double a = time(ours);
        const double b = time(theirs);
        if (a > 0 && b > 0)
            std::printf("  %-32s / %-26s %6.2f\n", ours, theirs, a / b);
    }
    return reporter.exitStatus();
}
