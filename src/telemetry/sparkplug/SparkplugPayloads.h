#pragma once

#include "diagnostics/LineCounters.h"
#include "acquisition/DoData.h"
#include "exchange/ExchangeRecord.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Datatypes of the Sparkplug B payload this edge node uses.
namespace SparkplugType {
inline constexpr std::uint32_t Int32 = 3;
inline constexpr std::uint32_t Int64 = 4;
inline constexpr std::uint32_t UInt64 = 8;
inline constexpr std::uint32_t Double = 10;
inline constexpr std::uint32_t Boolean = 11;
inline constexpr std::uint32_t String = 12;
} // namespace SparkplugType

// The quality property a null reading carries: the OPC code for bad.
inline constexpr std::int32_t QualityBad = 0;

inline constexpr char RebirthMetric[] = "Node Control/Rebirth";

// What the edge node's NBIRTH and NDATA tell: every station's polls together.
struct NodeFigures {
    std::uint8_t bdSeq = 0;
    LineCounters line;
    std::uint64_t dropped = 0; // readings the outbox had to drop
};

// What a station's DBIRTH and DDATA tell of a measurement poll.
struct DeviceReading {
    std::int64_t timeMs = 0;    // when the reply was taken, since the epoch
    TileRegisters registers;    // none where a register did not arrive
    QString verdict;            // ok, no_reply, ... (a code, not the operator's words)
    std::optional<double> responseMs;
};
// The reading of a measurement poll's record; none for other exchanges.
std::optional<DeviceReading> DeviceReadingOf(const ExchangeRecord& record);

// Each channel's unit code as the instrument's parameters hold it; none until read.
using ChannelUnits = std::array<std::optional<int>, 4>;

// The engineering unit of a unit code (the legend of the parameter page); none for a code it does not name.
std::optional<QString> EngineeringUnit(int code);

// Payloads without their seq: the link gives each its seq as it sends it.
QByteArray NodeBirthPayload(const NodeFigures& figures, std::int64_t nowMs);
QByteArray NodeDataPayload(const NodeFigures& figures, std::int64_t nowMs);
QByteArray NodeDeathPayload(std::uint8_t bdSeq, std::int64_t nowMs);
// A metric per channel with its unit, the verdict and the response time, valued as reading left them.
QByteArray DeviceBirthPayload(const DeviceReading& reading, const ChannelUnits& units);
// A reading not read is null with its quality, never a value.
QByteArray DeviceDataPayload(const DeviceReading& reading);
QByteArray DeviceDeathPayload(std::int64_t nowMs);

// payload with seq; held from before the birth, its metrics are marked historical, so that a host
// files them without taking them for the present value.
QByteArray Sequenced(const QByteArray& payload, std::uint8_t seq, bool historical);
