// The trend's store fed a day of polls on a simulated clock, and the trend
// window's repaint. Prints the store's resident memory against its bound and
// the repaint times of the spans. Run on a real X server:
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb bench/recording/bench_trend

#include "CpuTime.h"
#include "exchange/ExchangeGate.h"
#include "recording/TrendStore.h"
#include "RecordingMessageBoxes.h"
#include "ResidentMemory.h"
#include "ui/Fonts.h"
#include "ui/trend/TrendWindow.h"

#include <QApplication>
#include <QChartView>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineSeries>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr std::int64_t SecondMs = 1000;
// The stated bounds. The store holds at most DayOfPolls points (24 h at the
// fastest a poll can go, 200 ms) of 16 bytes, in blocks of 512 bytes with the
// allocator's own 16 and a map pointer each: 6.9 MB, bound 8 MiB. A day at
// 1 s is 86400 points: 1.4 MB, bound 2 MiB.
constexpr long FullBoundKb = 8 * 1024;
constexpr long DayAtOneSecondBoundKb = 2 * 1024;

// Channel readings that drift and wobble like the instrument's.
TileRegisters Reading(std::int64_t i)
{
    TileRegisters r;
    for (std::size_t k = 0; k < r.size(); ++k) {
        const double v = 1234.0 * double(k + 1) + 300.0 * std::sin(double(i) / 600.0 + double(k)) +
                         double((i * 7919 + std::int64_t(k) * 104729) % 41) - 20.0;
        r[k] = static_cast<std::uint16_t>(v);
    }
    return r;
}

void Feed(TrendStore& store, std::int64_t start, std::int64_t polls, std::int64_t everyMs, double& addMicros)
{
    const double before = ProcessCpuMilliseconds();
    for (std::int64_t i = 0; i < polls; ++i)
        store.Add(start + i * everyMs, Reading(i));
    addMicros = (ProcessCpuMilliseconds() - before) * 1000.0 / double(polls);
}

double ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Figures {
    double median = 0;
    double p99 = 0;
    double max = 0;
};

Figures Of(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back()};
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    RegisterFontSubstitutes();
    std::printf("bench_trend on the %s platform\n", qPrintable(QGuiApplication::platformName()));

    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    const std::int64_t day = TrendStore::DayMs / SecondMs;
    // First, while the heap is fresh: a day and ten minutes at 1 s.
    const long before = ResidentKb();
    TrendStore store;
    double addMicros = 0;
    Feed(store, now - TrendStore::DayMs - 10 * 60 * SecondMs, day + 600, SecondMs, addMicros);
    const long grown = ResidentKb() - before;
    std::printf("store, 24 h + 10 min at 1 s: %zu points kept (%.2f h), VmRSS %+ld kB, bound %ld kB: %s; %.3f us "
                "an add\n",
                store.Size(), double(store.Newest().ms - store.Oldest().ms) / 3.6e6, grown, DayAtOneSecondBoundKb,
                grown <= DayAtOneSecondBoundKb ? "met" : "NOT met", addMicros);
    int exitCode = grown <= DayAtOneSecondBoundKb ? 0 : 1;
    {
        // Two days at the fastest a poll can go (200 ms of waits): the number bound holds.
        const long fastBefore = ResidentKb();
        TrendStore fast;
        double fastAddMicros = 0;
        Feed(fast, now - 2 * TrendStore::DayMs, 2 * day * 5, 200, fastAddMicros);
        const long fastGrown = ResidentKb() - fastBefore;
        std::printf("store, 2 days at 200 ms: %zu points kept (%.2f h), VmRSS %+ld kB, bound %ld kB: %s; %.3f us an "
                    "add\n",
                    fast.Size(), double(fast.Newest().ms - fast.Oldest().ms) / 3.6e6, fastGrown, FullBoundKb,
                    fastGrown <= FullBoundKb ? "met" : "NOT met", fastAddMicros);
        if (fastGrown > FullBoundKb)
            exitCode = 1;
    }

    RecordingMessageBoxes boxes;
    ExchangeGate gate;
    TrendWindow window(store, boxes, gate);
    window.resize(1200, 700);
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    const struct {
        TrendWindow::Span span;
        const char* name;
    } spans[] = {{TrendWindow::Span::OneMinute, "1 min"},
                 {TrendWindow::Span::TenMinutes, "10 min"},
                 {TrendWindow::Span::OneHour, "1 h"},
                 {TrendWindow::Span::All, "all"}};
    std::int64_t i = day + 600;
    for (const auto& s : spans) {
        window.SetSpan(s.span);
        QCoreApplication::processEvents();
        std::vector<double> ms;
        std::vector<double> series;
        std::vector<double> cpu;
        for (int round = 0; round < 100; ++round) {
            // As when following the polls: one more, then the new series and a full repaint.
            store.Add(now + (i - day - 600) * SecondMs, Reading(i));
            ++i;
            QElapsedTimer clock;
            clock.start();
            const double cpuBefore = ThreadCpuMilliseconds();
            window.Redraw();
            series.push_back(double(clock.nsecsElapsed()) / 1e6);
            window.ChartView()->viewport()->repaint();
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            cpu.push_back(ThreadCpuMilliseconds() - cpuBefore);
        }
        const Figures f = Of(ms);
        const Figures made = Of(series);
        const Figures work = Of(cpu);
        // Wall time counts whatever else the machine runs; the window thread's CPU time is the repaint's own.
        const bool judged = s.span == TrendWindow::Span::OneHour;
        const bool met = work.p99 <= 16.0 && f.median <= 16.0;
        std::printf("repaint %-6s: %4lld points a channel; wall median %.2f ms (series %.2f), p99 %.2f, max %.2f; "
                    "thread CPU median %.2f ms, p99 %.2f%s\n",
                    s.name, static_cast<long long>(window.Series(0)->count()), f.median, made.median, f.p99, f.max,
                    work.median, work.p99,
                    judged ? (met ? "; target <= 16 ms: met" : "; target <= 16 ms: NOT met") : "");
        if (judged && !met)
            exitCode = 1;
    }
    return exitCode;
}
