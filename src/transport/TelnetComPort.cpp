/*
 * Converts between plain serial bytes and a telnet stream that carries the port's settings beside
 * the data. SettingsOut and Out build what is sent. In takes the incoming stream apart byte by
 * byte, returns the data and passes option commands to Option and finished blocks to
 * Subnegotiation. Its state outlives the call, so a command may be split between two reads. The
 * speed SettingsOut last asked for is what a later answer is compared with.
 */
#include "transport/TelnetComPort.h"

#include "texts/TransportTexts.h"

namespace {

constexpr std::uint8_t Iac = 255, Dont = 254, Do = 253, Wont = 252, Will = 251, Sb = 250, Se = 240;
constexpr std::uint8_t Binary = 0, SuppressGoAhead = 3, ComPort = 44;
constexpr std::uint8_t SetBaud = 1, SetDataSize = 2, SetParity = 3, SetStopSize = 4;
// The server answers a client's command with the command plus 100.
constexpr std::uint8_t ServerOffset = 100;

void Put(QByteArray& out, std::initializer_list<std::uint8_t> bytes)
{
    for (const std::uint8_t b : bytes)
        out.append(static_cast<char>(b));
}

void SubOption(QByteArray& out, std::uint8_t command, const QByteArray& value)
{
    Put(out, {Iac, Sb, ComPort, command});
    for (const char c : value) {
        out.append(c);
        // A single 255 inside the value would read as the start of a command and could end the
        // block early.
        if (static_cast<std::uint8_t>(c) == Iac)
            out.append(c);
    }
    Put(out, {Iac, Se});
}

std::uint8_t ParityCode(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::OddParity:
        return 2;
    case QSerialPort::EvenParity:
        return 3;
    case QSerialPort::MarkParity:
        return 4;
    case QSerialPort::SpaceParity:
        return 5;
    // No parity, and any value without a case above, goes out as 1.
    default:
        return 1;
    }
}

std::uint8_t StopCode(QSerialPort::StopBits stop)
{
    switch (stop) {
    case QSerialPort::TwoStop:
        return 2;
    case QSerialPort::OneAndHalfStop:
        return 3;
    default:
        return 1;
    }
}

} // namespace

QByteArray TelnetComPort::SettingsOut(const LineSettings& settings)
{
    QByteArray out;
    // The options are negotiated once per object; later calls send the settings alone.
    if (!greeted_) {
        Put(out, {Iac, Will, ComPort, Iac, Will, Binary, Iac, Do, Binary, Iac, Will, SuppressGoAhead, Iac, Do,
                  SuppressGoAhead});
        greeted_ = true;
    }
    asked_ = settings.baudRate;
    const auto baud = static_cast<std::uint32_t>(settings.baudRate);
    QByteArray speed;
    // Most significant byte first: 9600 is 0x2580 and goes out as 00 00 25 80.
    for (int shift = 24; shift >= 0; shift -= 8)
        speed.append(static_cast<char>((baud >> shift) & 0xFF));
    SubOption(out, SetBaud, speed);
    SubOption(out, SetDataSize, QByteArray(1, static_cast<char>(settings.dataBits)));
    SubOption(out, SetParity, QByteArray(1, static_cast<char>(ParityCode(settings.parity))));
    SubOption(out, SetStopSize, QByteArray(1, static_cast<char>(StopCode(settings.stopBits))));
    return out;
}

QByteArray TelnetComPort::Out(const QByteArray& frame)
{
    QByteArray out;
    out.reserve(frame.size() + 4);
    for (const char c : frame) {
        out.append(c);
        if (static_cast<std::uint8_t>(c) == Iac)
            out.append(c);
    }
    return out;
}

void TelnetComPort::Option(std::uint8_t command, std::uint8_t option, QByteArray& answer)
{
    const bool wanted = option == Binary || option == SuppressGoAhead || option == ComPort;
    // Options asked for in the greeting are only confirmed; others are declined once.
    if (wanted)
        return;
    // Wont and Dont get no answer, as they already leave the option off; answering them could set
    // both ends replying to each other.
    if (command == Will)
        Put(answer, {Iac, Dont, option});
    else if (command == Do)
        Put(answer, {Iac, Wont, option});
}

void TelnetComPort::Subnegotiation()
{
    if (sub_.size() < 2 || static_cast<std::uint8_t>(sub_[0]) != ComPort)
        return;
    // Only the answer about the speed is used: command 1 + 100 = 101 and four value bytes, six
    // bytes with the option in front.
    if (static_cast<std::uint8_t>(sub_[1]) != SetBaud + ServerOffset || sub_.size() < 6)
        return;
    qint32 speed = 0;
    for (int k = 2; k < 6; ++k)
        speed = speed << 8 | static_cast<std::uint8_t>(sub_[k]);
    farSpeed_ = speed;
    // A matching answer also clears an earlier note. Asked for 19200 and told 9600, the note names
    // 19200.
    note_ = speed == asked_ ? QString() : TransportTexts::FarPortRefusedSettings(QString::number(asked_));
}

QByteArray TelnetComPort::In(const QByteArray& stream, QByteArray& answer)
{
    QByteArray data;
    for (const char c : stream) {
        const auto b = static_cast<std::uint8_t>(c);
        switch (state_) {
        case State::Data:
            if (b == Iac)
                state_ = State::Iac;
            else
                data.append(c);
            break;
        case State::Iac:
            if (b == Iac) {
                data.append(c);
                state_ = State::Data;
            } else if (b == Sb) {
                sub_.clear();
                state_ = State::Sub;
            } else if (b >= Will && b <= Dont) {
                // 251 to 254 need an option byte to follow, so the command is kept until that byte
                // comes, perhaps in the next call.
                command_ = b;
                state_ = State::Command;
            } else {
                state_ = State::Data; // a command without option (NOP, GA, ...)
            }
            break;
        case State::Command:
            Option(command_, b, answer);
            state_ = State::Data;
            break;
        case State::Sub:
            // Bytes past the 64th are dropped but the state stays, so an overlong block neither
            // grows the buffer nor spills into the data.
            if (b == Iac)
                state_ = State::SubIac;
            else if (sub_.size() < 64)
                sub_.append(c);
            break;
        case State::SubIac:
            if (b == Se) {
                Subnegotiation();
                state_ = State::Data;
            } else {
                // Anything but Se after Iac belongs to the value; a doubled 255 is stored once.
                if (sub_.size() < 64)
                    sub_.append(c);
                state_ = State::Sub;
            }
            break;
        }
    }
    return data;
}
