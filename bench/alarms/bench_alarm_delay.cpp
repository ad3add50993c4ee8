// The delay from a reading crossing a limit at the instrument to the pane
// "报警 N" painted with it, on a real X server (xvfb-run, QT_QPA_PLATFORM=xcb).
// The console polls every 200 ms; the virtual instrument's control file moves
// channel 2 across 40.00 V and back, rounds times. Each delay is split into the
// wait for the next request to reach the instrument (the poll interval's share)
// and the time from that request to the pane painted (the console's share, most
// of it the exchange's fixed wait for the reply), and of that the time from the
// exchange's end to the pane painted (the alarms' own share).
// Usage: bench_alarm_delay [rounds, default 20]

#include "BenchConsole.h"
#include "CountArgument.h"
#include "Spin.h"
#include "frmMainProbe.h"
#include "texts/AlarmTexts.h"
#include "ui/Fonts.h"
#include "ui/alarms/AlarmControls.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The moment the pane is painted showing the text looked for.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QPushButton* pane) : pane_(pane) { pane->installEventFilter(this); }
    void Expect(const QString& text)
    {
        text_ = text;
        painted_.reset();
    }
    std::optional<std::int64_t> Painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == pane_ && event->type() == QEvent::Paint && !painted_ && pane_->text() == text_)
            painted_ = SimProcess::NowMicros();
        return false;
    }

private:
    QPushButton* pane_;
    QString text_;
    std::optional<std::int64_t> painted_;
};

std::optional<std::int64_t> FirstRequestAfter(const SimProcess& sim, std::int64_t micros)
{
    for (const SimEvent& event : sim.Events()) {
        if (event.kind == SimEvent::Kind::Rx && event.micros >= micros)
            return event.micros;
    }
    return std::nullopt;
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::size_t(p * double(values.size() - 1) + 0.5)];
}

} // namespace

int main(int argc, char** argv)
{
    long rounds = 20;
    if (argc > 2 || (argc == 2 && !ParseCount(argv[1], 1000, rounds))) {
        std::fprintf(stderr, "usage: bench_alarm_delay [rounds, 1..1000]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    RegisterFontSubstitutes();

    BenchConsole console;
    if (!console.Start("bench_alarm_delay", {"--measure", "1234,2345,3456,4567", "--no-drift"},
                       {{QStringLiteral("alarms.set"), QByteArray("2,\"high\",40.00,0.50,0\r\n")}}))
        return 1;
    SimProcess& sim = console.Sim();
    frmMain& window = console.Window();
    window.show();
    const frmMainProbe probe(window);
    MainWindowControls& c = probe.Controls();
    QPushButton* pane = probe.Alarms().Pane();
    PaintWatch watch(pane);
    std::int64_t lastEnded = 0; // the end of the last exchange, on the same monotonic clock
    QObject::connect(&probe.Records(), &ExchangeRecords::Ended,
                     [&lastEnded](const ExchangeRecord& record) { lastEnded = record.endedMicros; });
    c.txtTimerSet[0]->setText(QStringLiteral("200"));
    c.cmdOneM->click();
    Spin(1000);

    std::vector<double> total;
    std::vector<double> line;
    std::vector<double> console_;
    std::vector<double> alarms;
    for (long r = 0; r < rounds; ++r) {
        const bool raise = r % 2 == 0;
        const QString expected = AlarmTexts::Pane(raise ? 1 : 0);
        watch.Expect(expected);
        // Half a poll apart at most, so the change lands anywhere in the interval.
        Spin(int(37 * r % 200));
        const std::int64_t changed = SimProcess::NowMicros();
        sim.SetFaults(raise ? QStringLiteral("set 1 4800\n") : QStringLiteral("set 1 2345\n"));
        Spin(5000, [&] { return watch.Painted().has_value(); });
        const std::optional<std::int64_t> request = FirstRequestAfter(sim, changed);
        if (!watch.Painted() || !request) {
            std::fprintf(stderr, "bench_alarm_delay: round %ld: the pane never showed %s\n", r, qPrintable(expected));
            return 1;
        }
        total.push_back(double(*watch.Painted() - changed) / 1000.0);
        line.push_back(double(*request - changed) / 1000.0);
        console_.push_back(double(*watch.Painted() - *request) / 1000.0);
        alarms.push_back(double(*watch.Painted() - lastEnded) / 1000.0);
    }
    c.cmdStopOnce->click();
    std::printf("bench_alarm_delay: %ld rounds, polling every 200 ms, platform %s\n", rounds,
                qPrintable(QGuiApplication::platformName()));
    const auto print = [](const char* what, const std::vector<double>& v) {
        std::printf("%-44s median %7.1f ms, p90 %7.1f ms, max %7.1f ms\n", what, Percentile(v, 0.5),
                    Percentile(v, 0.9), *std::max_element(v.begin(), v.end()));
    };
    print("register changed -> pane painted:", total);
    print("  of it, register changed -> next request:", line);
    print("  of it, that request -> pane painted:", console_);
    print("    of it, exchange ended -> pane painted:", alarms);
    return 0;
}
