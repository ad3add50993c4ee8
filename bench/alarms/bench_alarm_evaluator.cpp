// The evaluator's cost per poll with 16 rules (four a channel: a high and a
// low limit at once, a high and a low one with a delay and a deadband), over
// readings that wander across the limits so that transitions happen as well,
// with the active text the recording takes after each poll.
// Usage: bench_alarm_evaluator [polls, default 1000000]

#include "CpuTime.h"
#include "alarms/AlarmEvaluator.h"

#include <QDateTime>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    long polls = 1000000;
    if (argc > 2 || (argc == 2 && (polls = std::strtol(argv[1], nullptr, 10)) < 1)) {
        std::fprintf(stderr, "usage: bench_alarm_evaluator [polls]\n");
        return 2;
    }
    QList<AlarmRule> rules;
    for (int channel = 1; channel <= 4; ++channel) {
        rules << AlarmRule{channel, AlarmKind::High, 4000, 0, 0} << AlarmRule{channel, AlarmKind::Low, 1000, 0, 0}
              << AlarmRule{channel, AlarmKind::High, 3500, 50, 2} << AlarmRule{channel, AlarmKind::Low, 1500, 50, 2};
    }
    AlarmEvaluator evaluator(rules);
    const QDateTime start = QDateTime::currentDateTime();
    long transitions = 0;
    qsizetype textBytes = 0;
    const double cpuBefore = ProcessCpuMilliseconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (long i = 0; i < polls; ++i) {
        const std::int64_t ms = i * 200;
        AlarmReadings readings;
        for (int c = 0; c < 4; ++c) {
            // A slow triangle from 5.00 to 45.00 V, each channel a quarter apart.
            const long phase = (i + c * 250) % 1000;
            readings[std::size_t(c)] = int(500 + (phase < 500 ? phase : 1000 - phase) * 8);
        }
        if (i % 97 == 0)
            readings[std::size_t(i % 4)].reset(); // now and then one that cannot be read
        transitions += evaluator.Take(readings, ms, start).size();
        textBytes += evaluator.ActiveText().size();
    }
    const double wallNs =
        double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - wallBefore).count());
    const double cpuNs = (ProcessCpuMilliseconds() - cpuBefore) * 1e6;
    std::printf("bench_alarm_evaluator: %zu rules, %ld polls, %ld transitions (%lld bytes of active text)\n",
                std::size_t(rules.size()), polls, transitions, textBytes);
    std::printf("per poll, evaluation and active text: %.0f ns CPU, %.0f ns wall\n", cpuNs / double(polls),
                wallNs / double(polls));
    return 0;
}
