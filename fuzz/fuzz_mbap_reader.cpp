// The MBAP reader on the bytes a gateway sends: the awaited transaction and a
// split point, then the stream. Read whole or in two pieces, the messages
// are the same; each whole message is exactly its header's length and
// builds back to its bytes; a header that cannot be right takes all that is
// held; no byte is lost or read twice. The gateway framing turns the same
// stream into the RTU frames of its own transaction, a faulty header's bytes
// handed on as they came.

#include "Check.h"

#include "codec/MbapReader.h"
#include "transport/ModbusTcpFraming.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

QList<MbapMessage> ReadAll(const QByteArray& stream, qsizetype split, std::uint16_t awaited, qsizetype& left)
{
    MbapReader reader;
    QList<MbapMessage> messages;
    const auto drain = [&] {
        while (std::optional<MbapMessage> message = reader.Next(awaited))
            messages.append(*message);
    };
    reader.Feed(stream.left(split));
    drain();
    reader.Feed(stream.mid(split));
    drain();
    left = reader.Held();
    return messages;
}

bool Same(const QList<MbapMessage>& a, const QList<MbapMessage>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].bytes != b[i].bytes || a[i].fault != b[i].fault || a[i].frame != b[i].frame)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const auto awaited = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    const QByteArray stream(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3));
    const qsizetype split = stream.isEmpty() ? 0 : data[2] % (stream.size() + 1);

    qsizetype wholeLeft = 0;
    qsizetype piecesLeft = 0;
    const QList<MbapMessage> whole = ReadAll(stream, stream.size(), awaited, wholeLeft);
    const QList<MbapMessage> pieces = ReadAll(stream, split, awaited, piecesLeft);
    // A faulty header takes what is held, and what is held depends on the pieces.
    bool headerFault = false;
    for (const MbapMessage& m : whole)
        headerFault = headerFault || m.fault == MbapFault::Protocol || m.fault == MbapFault::Length;
    if (!headerFault)
        VX_CHECK(Same(whole, pieces) && wholeLeft == piecesLeft);

    qsizetype consumed = 0;
    for (const MbapMessage& m : whole) {
        VX_CHECK(m.bytes.size() >= MbapHeaderLength);
        VX_CHECK(stream.mid(consumed, m.bytes.size()) == m.bytes);
        consumed += m.bytes.size();
        if (m.fault == MbapFault::Protocol || m.fault == MbapFault::Length)
            continue;
        const int length = static_cast<std::uint8_t>(m.bytes[4]) << 8 | static_cast<std::uint8_t>(m.bytes[5]);
        VX_CHECK(length >= 2 && length <= MbapMaxLength);
        VX_CHECK(m.bytes.size() == MbapHeaderLength - 1 + length);
        VX_CHECK(MbapOf(m.frame, m.transaction) == m.bytes);
        VX_CHECK((m.fault == MbapFault::Transaction) == (m.transaction != awaited));
        if (m.fault == MbapFault::None)
            VX_CHECK(!ByteCountContradicts(m.frame));
    }
    VX_CHECK(consumed + wholeLeft == stream.size());

    // The gateway framing awaits the transaction of its first request.
    ModbusTcpFraming framing;
    const QByteArray request = RtuOf({1, 3, QByteArray::fromHex("00000004")});
    VX_CHECK(framing.Out(request).size() == MbapHeaderLength + 5);
    QByteArray answer;
    const QByteArray rtu = framing.In(stream, answer);
    VX_CHECK(answer.isEmpty());
    qsizetype ignored = 0;
    QByteArray expected;
    for (const MbapMessage& m : ReadAll(stream, stream.size(), 1, ignored)) {
        if (m.fault == MbapFault::None || m.fault == MbapFault::ByteCount)
            expected += RtuOf(m.frame);
        else if (m.fault != MbapFault::Transaction)
            expected += m.bytes;
    }
    VX_CHECK(rtu == expected);
    return 0;
}
