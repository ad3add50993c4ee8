#pragma once

#include <QByteArray>

#include <cstdint>

// What answered at a station.
enum class FoundModel { ThisModel, OtherDevice };

// The two reads that tell this model from another Modbus device: the
// sixteen measurement registers, and the first channel's parameter block.
QByteArray MeasurementProbe(std::uint8_t station);
QByteArray ParameterProbe(std::uint8_t station);

// Whether the reply to a probe is a whole frame from the probed station with
// a good check value, an exception reply included: a station is there.
bool StationAnswered(const QByteArray& probe, const QByteArray& reply);

// Whether both replies are this model's: a good 16-register measurement
// reply, and the parameter block whose values lie within the ranges the
// parameter page warns outside of.
bool HasModelSignature(std::uint8_t station, const QByteArray& measurementReply,
                       const QByteArray& parameterReply);
// The same with any channel's parameter block read by parameterRequest.
bool HasModelSignature(std::uint8_t station, const QByteArray& measurementReply, const QByteArray& parameterRequest,
                       const QByteArray& parameterReply);

// Whether request reads one whole channel's parameter block of station.
bool IsParameterBlockRead(std::uint8_t station, const QByteArray& request);
