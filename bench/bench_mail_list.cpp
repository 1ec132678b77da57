// The mail centre's list over a box of 100,000 messages: filling it and
// sorting it by date, then by size, against a QStandardItemModel holding the
// same five texts per row, sorted by a QSortFilterProxyModel on the same
// columns. Goal: no slower; the ratio is printed at the end.
#include "mail/client/MailListModel.h"
#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TextFunctions.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Messages in the box; the label printed in main names the same figure.
constexpr int kMessages = 100000;

mail::TMailBox &box()
{
    // Declared before b, so the folder is destroyed only after the box that uses it.
    static QTemporaryDir dir;
    static std::unique_ptr<mail::TMailBox> b = [] {
        auto made = std::make_unique<mail::TMailBox>(dir.path() + u'/');
        made->setPath(QStringLiteral("bench\\收件箱"));
        // Dates and sizes in a scrambled order, many sizes shared.
        for (int i = 0; i < kMessages; ++i) {
            // 7919 shares no factor with 100,000, so k takes every value from 0 to 99,999 exactly
            // once, in a scrambled order. Example: i = 13 gives 102,947 mod 100,000 = 2,947.
            const int k = int((quint64(i) * 7919u) % kMessages);
            auto m = std::make_unique<mail::TMailMessage>();
            m->setFromName(QStringLiteral("发件人%1").arg(k % 977));
            m->setSubject(QStringLiteral("报价单 第%1号").arg(k));
            // Each field is padded to two digits, and the day never goes past 28. Example: k =
            // 7919 gives 2026-12-24 23:59:11.
            m->setDate(QStringLiteral("2026-%1-%2 %3:%4:%5")
                           .arg(1 + k % 12, 2, 10, QChar(u'0'))
                           .arg(1 + k % 28, 2, 10, QChar(u'0'))
                           .arg(k % 24, 2, 10, QChar(u'0'))
                           .arg(k % 60, 2, 10, QChar(u'0'))
                           .arg((k / 60) % 60, 2, 10, QChar(u'0')));
            // Sizes repeat every 5000 values of k, so each size is shared by 20 messages.
            m->setSize(512 + (k % 5000) * 97);
            // Only the first flag is set, for every k divisible by 3.
            m->SetFlags(k % 3 == 0, false, false);
            // The box takes ownership of the message.
            made->AddMessage(std::move(m));
        }
        return made;
    }();
    return *b;
}

void BM_MailListModel(benchmark::State &state)
{
    mail::TMailBox &b = box();
    // Each iteration builds a fresh model over the same box; reading messageAt(0) keeps the fill
    // and the sorts from being optimised away.
    for (auto _ : state) {
        MailListModel model;
        model.setBox(&b);
        model.ColumnClick(MailListModel::DateColumn);
        model.ColumnClick(MailListModel::SizeColumn);
        benchmark::DoNotOptimize(model.messageAt(0));
    }
}
BENCHMARK(BM_MailListModel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Baseline_StandardItemModel(benchmark::State &state)
{
    mail::TMailBox &b = box();
    for (auto _ : state) {
        // Five columns holding the same texts as the mail list, with the first left empty.
        QStandardItemModel model(0, 5);
        for (qsizetype i = 0; i < b.count(); ++i) {
            const mail::TMailMessage *m = b.MessageAt(i);
            model.appendRow({new QStandardItem, new QStandardItem(m->fromName()), new QStandardItem(m->subject()),
                             new QStandardItem(m->date()), new QStandardItem(mail::SizeInKilobytes(m->size()))});
        }
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
        // Two descending sorts on the same column numbers stand in for the list's two column
        // clicks.
        proxy.sort(MailListModel::DateColumn, Qt::DescendingOrder);
        proxy.sort(MailListModel::SizeColumn, Qt::DescendingOrder);
        benchmark::DoNotOptimize(proxy.index(0, 0));
    }
}
BENCHMARK(BM_Baseline_StandardItemModel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Times are looked up by exact benchmark name.
    const double base = reporter.time("BM_Baseline_StandardItemModel");
    const double ours = reporter.time("BM_MailListModel");
    // Printed only when the baseline ran; a ratio of 1 or below meets the goal.
    if (base > 0)
        std::printf("mail list / QStandardItemModel with a sort proxy, fill and sort 100,000 messages: %.2f\n",
                    ours / base);
    return reporter.exitStatus();
}
