#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The boxes of the acquisition page that the poll reads; the window maps each
// to its control.
enum class AcquisitionBox {
    StationID,  // txtStationID
    FunID,      // txtFunID
    StartID,    // txtStartID
    DataLength, // txtDataLength
    TimerSet,   // txtTimerSet(0)
};

// The four boxes of the Modbus frame, in the order they are read.
inline constexpr std::array<AcquisitionBox, 4> PollBoxes = {
    AcquisitionBox::StationID, AcquisitionBox::FunID, AcquisitionBox::StartID, AcquisitionBox::DataLength};

// Texts of the four boxes of the Modbus frame on the acquisition page.
struct PollTexts {
    QString station;  // txtStationID
    QString function; // txtFunID
    QString start;    // txtStartID, registers counted from 1
    QString count;    // txtDataLength
};

struct PollSettings {
    std::uint8_t PollStation = 0;
    std::uint8_t PollFunction = 0;
    std::uint8_t PollStart = 0; // 1..255, so that the address PollStart - 1 is a byte
    std::uint8_t PollCount = 0;
};

// A box that cannot be used, with a text for the operator.
struct BoxProblem {
    AcquisitionBox box = AcquisitionBox::StationID;
    QString reason;
};

struct PollSettingsResult {
    std::optional<PollSettings> settings;
    BoxProblem problem; // set when settings is not
};

// Reads the four boxes in order, each rounded down; the first box that is not a
// number in its range is the problem.
PollSettingsResult TakePollSettings(const PollTexts& texts, const QLocale& locale);
