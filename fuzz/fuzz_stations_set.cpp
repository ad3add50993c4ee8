// stations.set as the bus reads it: the file's bytes.

#include "Check.h"

#include "bus/StationList.h"
#include "settings/RecordFormat.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const StationList list = ParseStationList(bytes);

    // Stations within the addresses of the line, each once, in the order of their lines.
    QSet<int> addresses;
    int lastLine = 0;
    for (const StationEntry& station : list.stations) {
        VX_CHECK(station.address >= FirstStationAddress && station.address <= LastStationAddress);
        VX_CHECK(!addresses.contains(station.address));
        addresses.insert(station.address);
        VX_CHECK(station.line > lastLine);
        lastLine = station.line;
    }

    // Every line that is not blank is a station or is named, and the rest holds.
    int records = 0;
    for (const RecordLine& line : SplitRecordLines(bytes)) {
        if (!ReadRecordLine(line, 2).blank)
            ++records;
    }
    VX_CHECK(list.error.has_value() == (records > list.stations.size()));
    if (list.error) {
        VX_CHECK(list.error->file == StationsSetFile);
        VX_CHECK(!list.error->problem.isEmpty());
        VX_CHECK(list.error->problem.count(u'\n') <= 5);
    }

    // A station written again as the file holds it reads back the same.
    for (const StationEntry& station : list.stations) {
        const EncodedRecord encoded = EncodeRecord({qint64(station.address), station.name});
        if (encoded.problem)
            continue;
        const StationList again = ParseStationList(encoded.bytes);
        VX_CHECK(!again.error);
        VX_CHECK(again.stations.size() == 1);
        VX_CHECK(again.stations[0].address == station.address && again.stations[0].name == station.name);
    }

    // Blank lines in front move the line numbers and nothing else.
    const StationList shifted = ParseStationList(QByteArray("\r\n\r\n") + bytes);
    VX_CHECK(shifted.stations.size() == list.stations.size());
    for (qsizetype i = 0; i < list.stations.size(); ++i) {
        VX_CHECK(shifted.stations[i].address == list.stations[i].address);
        VX_CHECK(shifted.stations[i].name == list.stations[i].name);
        VX_CHECK(shifted.stations[i].line == list.stations[i].line + 2);
    }
    VX_CHECK(shifted.error.has_value() == list.error.has_value());
    return 0;
}
