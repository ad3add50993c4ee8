// Starts cyclic polling at 300 ms through the main window again and again and
// prints how late the first tick comes after the click, beyond the interval,
// and how long after the tick its request reaches the instrument. Targets on a
// quiet machine: within 5 ms and within 2 ms. Usage: bench_first_tick [starts]

#include "BenchConsole.h"
#include "CountArgument.h"
#include "Spin.h"
#include "frmMainProbe.h"
#include "ui/Fonts.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr long DefaultStarts = 20;
constexpr std::int64_t IntervalMs = 300;
constexpr double LatenessTargetMs = 5.0;
constexpr double RequestTargetMs = 2.0;

// Notes when a timer's first tick arrives, before any handler of it runs.
class TickClock : public QObject {
public:
    std::int64_t first = -1; // SimProcess::NowMicros()

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && first < 0)
            first = SimProcess::NowMicros();
        return QObject::eventFilter(watched, event);
    }
};

void Print(const char* what, std::vector<double> ms, double target)
{
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double fraction) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(fraction * double(ms.size() - 1) + 0.5))];
    };
    std::printf("%-28s min %6.2f  median %6.2f  p90 %6.2f  max %6.2f ms; target <= %.0f ms (median): %s\n",
                what, ms.front(), at(0.5), at(0.9), ms.back(), target, at(0.5) <= target ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv)
{
    long starts = DefaultStarts;
    if (argc > 2 || (argc == 2 && !ParseCount(argv[1], 10000, starts))) {
        std::fprintf(stderr, "usage: bench_first_tick [starts]   (1..10000, default %ld)\n", DefaultStarts);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutes();

    BenchConsole console;
    if (!console.Start("bench_first_tick"))
        return 1;
    SimProcess& sim = console.Sim();
    frmMain& window = console.Window();
    window.show();
    MainWindowControls& c = frmMainProbe(window).Controls();
    c.txtTimerSet[0]->setText(QString::number(IntervalMs));
    TickClock ticks;
    c.Timer2->installEventFilter(&ticks);

    std::vector<double> lateness;
    std::vector<double> requestDelay;
    for (long start = 0; start < starts; ++start) {
        const auto before = static_cast<int>(sim.Events().size());
        ticks.first = -1;
        const std::int64_t clicked = SimProcess::NowMicros();
        c.cmdOneM->click();
        Spin(10000, [&] { return sim.Events().size() > before; });
        c.cmdStopOnce->click();
        const QList<SimEvent> events = sim.WaitForEvents(before + 2, 5000);
        if (events.size() < before + 2 || ticks.first < 0) {
            std::fprintf(stderr, "bench_first_tick: start %ld brought no exchange\n", start + 1);
            return 1;
        }
        lateness.push_back(double(ticks.first - clicked) / 1000.0 - double(IntervalMs));
        requestDelay.push_back(double(events[before].micros - ticks.first) / 1000.0);
    }
    std::printf("bench_first_tick: %ld starts of cyclic polling at %lld ms\n", starts,
                static_cast<long long>(IntervalMs));
    Print("first tick after interval", lateness, LatenessTargetMs);
    Print("request after the tick", requestDelay, RequestTargetMs);
    return 0;
}
