/*
 * Turns an ended measurement poll into a sample, with the verdict's table row deciding how much of
 * the reply is kept.
 */
#include "pipeline/SampleOf.h"

#include "diagnostics/VerdictTable.h"

std::optional<PollSample> SampleOf(const ExchangeRecord& record)
{
    if (record.kind != ExchangeKind::MeasurementPoll)
        return std::nullopt;
    PollSample sample;
    sample.time = record.ended;
    sample.station = record.station;
    const VerdictRow& row = RowOf(record.verdict.kind);
    if (row.frameChecked)
        sample.raw = TileRegistersOf(record.registers);
    // Copied from raw, so without a checked frame no channel gets a value either.
    if (row.valuesRead)
        sample.registers = sample.raw;
    sample.verdict = VerdictCode(record.verdict); // a code: the file reads the same in every language
    // Microseconds to milliseconds: 12500 becomes 12.5.
    if (record.responseMicros)
        sample.responseMs = static_cast<double>(*record.responseMicros) / 1000.0;
    return sample;
}
