#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// Seven holding registers per channel; the row of boxes in the parameter grid
// follows the same order.
inline constexpr int ChannelCount = 4;
inline constexpr int RegistersPerChannel = 7;
inline constexpr std::uint16_t FirstParameterRegister = 49;

constexpr std::uint16_t ChannelFirstRegister(int Index)
{
    return static_cast<std::uint16_t>(FirstParameterRegister + RegistersPerChannel * Index);
}

enum class ReadRule {
    Unsigned15,  // v up to 32767 is shown; a larger v leaves the box as it is
    Signed35000, // v below 35000 is shown as is, from 35000 on as v - 65535
};

enum class WriteRule {
    Plain,            // the number typed, rounded
    NegativePlus65535 // a negative number x is stored as x + 65535 (not 65536)
};

struct RegisterEntry {
    const char* caption; // column caption
    ReadRule read;
    WriteRule write;
};

// Offset k of a channel's block is register ChannelFirstRegister(Index) + k.
// The "H" boxes hold minimums and the "L" boxes maximums. The unit code is
// read with the signed rule and written with the plain one.
inline constexpr std::array<RegisterEntry, RegistersPerChannel> RegisterMap = {{
    {QT_TRANSLATE_NOOP("MainWindow", "电压校正系数"), ReadRule::Unsigned15, WriteRule::Plain}, // txtVoltageA
    {QT_TRANSLATE_NOOP("MainWindow", "电压校准值"), ReadRule::Unsigned15, WriteRule::Plain},   // txtVoltageB
    {QT_TRANSLATE_NOOP("MainWindow", "电压最小值"), ReadRule::Unsigned15, WriteRule::Plain},   // txtVoltageH
    {QT_TRANSLATE_NOOP("MainWindow", "电压最大值"), ReadRule::Signed35000,
     WriteRule::NegativePlus65535}, // txtVoltageL
    {QT_TRANSLATE_NOOP("MainWindow", "显示最小值"), ReadRule::Signed35000,
     WriteRule::NegativePlus65535}, // txtDisplayH
    {QT_TRANSLATE_NOOP("MainWindow", "显示最大值"), ReadRule::Signed35000,
     WriteRule::NegativePlus65535},                                                         // txtDisplayL
    {QT_TRANSLATE_NOOP("MainWindow", "显示单位"), ReadRule::Signed35000, WriteRule::Plain}, // txtUnit
}};

// The entry of offset 0..6.
constexpr const RegisterEntry& RegisterAt(int offset)
{
    return RegisterMap[static_cast<std::size_t>(offset)];
}

// Text shown for register value v at offset; none: the box keeps its text.
std::optional<QString> RegisterText(int offset, std::uint16_t v);

struct EncodedRegister {
    std::optional<std::uint16_t> value;
    QString reason; // for the operator, set when value is not
};

// The register value w stored for a box's text at offset: halves rounded to
// the even neighbour, and w must lie in 0..65535.
EncodedRegister EncodeRegister(int offset, const QString& text, const QLocale& locale);

// The registers of a row from the reply to a parameter read, by offset, by
// the rule of the texts below.
std::array<std::optional<std::uint16_t>, RegistersPerChannel> ParameterReplyRegisters(const QByteArray& reply);

// Texts for a row from the reply to a parameter read, by offset. Only a reply
// of function 3 fills the row (an exception reply carries 0x83), and only the
// offsets whose two bytes (3 + 2k and 4 + 2k) arrived. Station, byte count and
// check value are not examined.
std::array<std::optional<QString>, RegistersPerChannel> ParameterReplyTexts(const QByteArray& reply);
