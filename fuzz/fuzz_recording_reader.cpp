// A readings file as the trend reads it back. Input: a byte that sets the
// size of the pieces the file comes in (mod 64, plus 1), then the file.

#include "Check.h"

#include "recording/CsvLine.h"
#include "recording/RecordingFile.h"

#include <QDateTime>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Outcome {
    std::optional<QString> problem;
    RecordedReadings readings;
};

Outcome Read(const char* data, std::size_t size, std::size_t piece)
{
    RecordingParser parser;
    bool going = true;
    for (std::size_t at = 0; going && at < size; at += piece)
        going = parser.Feed(data + at, std::min(piece, size - at));
    Outcome outcome;
    outcome.problem = parser.Finish();
    if (!going)
        VX_CHECK(outcome.problem.has_value());
    if (!outcome.problem)
        outcome.readings = parser.Take();
    return outcome;
}

std::vector<TrendPoint> Points(const RecordedReadings& readings)
{
    std::vector<TrendPoint> points;
    for (const TrendStore& run : readings.runs) {
        for (std::size_t i = 0; i < run.Size(); ++i)
            points.push_back(run.At(i));
    }
    return points;
}

bool Same(const std::vector<TrendPoint>& a, const std::vector<TrendPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].ms != b[i].ms || a[i].values != b[i].values)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t piece = data[0] % 64 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    // The pieces never change what the file reads as.
    const Outcome whole = Read(bytes, length, length + 1);
    const Outcome cut = Read(bytes, length, piece);
    VX_CHECK(whole.problem == cut.problem);
    VX_CHECK(whole.readings.polls == cut.readings.polls && whole.readings.note == cut.readings.note);
    const std::vector<TrendPoint> points = Points(whole.readings);
    VX_CHECK(Same(points, Points(cut.readings)));
    if (whole.problem) {
        VX_CHECK(!whole.problem->isEmpty() && whole.readings.runs.empty());
        return 0;
    }

    // Every poll is a line of its own, in runs that are each in order and
    // start only where the time goes back; no reading is 65535, which the
    // tile shows as 0.
    VX_CHECK(static_cast<std::size_t>(whole.readings.polls) == points.size());
    VX_CHECK(points.size() <= static_cast<std::size_t>(std::count(bytes, bytes + length, '\n')));
    const TrendPoint* previous = nullptr;
    for (const TrendStore& run : whole.readings.runs) {
        VX_CHECK(!run.Empty());
        if (previous)
            VX_CHECK(run.Oldest().ms < previous->ms);
        for (std::size_t i = 1; i < run.Size(); ++i)
            VX_CHECK(run.At(i - 1).ms <= run.At(i).ms);
        previous = &run.Newest();
    }

    // The polls written again as the recorder writes them read back the same.
    QByteArray again = CsvHeader();
    bool writable = true;
    for (const TrendPoint& p : points) {
        writable = writable && p.ms >= 0;
        PollSample sample;
        sample.time = QDateTime::fromMSecsSinceEpoch(p.ms, Qt::OffsetFromUTC, 0);
        for (std::size_t k = 0; k < p.values.size(); ++k) {
            if (p.values[k] != TrendStore::NoValue)
                sample.registers[k] = sample.raw[k] = p.values[k];
        }
        again += CsvLine(sample);
    }
    if (writable) {
        const Outcome back = Read(again.constData(), static_cast<std::size_t>(again.size()), piece);
        VX_CHECK(!back.problem);
        VX_CHECK(Same(Points(back.readings), points));
    }
    return 0;
}
