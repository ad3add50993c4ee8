/*
 * Imitates a serial port in memory for tests. Each property call that can be refused goes through
 * Access first, which logs it and applies the scripted refusals; the rules of the port itself,
 * such as open or closed, come after that. Arriving bytes collect in received until Input takes
 * them or a discard, a close or Vanish drops them, while sent bytes collect in written.
 */
#include "FakeSerialComponent.h"

#include <algorithm>

namespace {

CommStatus Closed()
{
    return CommStatus::Refused(QStringLiteral("port is not open"));
}

} // namespace

// The name is the key looked up in refuse and covers reads and writes alike: "InBufferCount"
// refuses both the count and the discard. Logging comes first so that refused attempts show up as
// well.
CommStatus FakeSerialComponent::Access(const QString& name, const QString& entry)
{
    log.append(entry);
    if (refuse.contains(name))
        return CommStatus::Refused(name + QStringLiteral(" refused"));
    return CommStatus::Accepted();
}

void FakeSerialComponent::Arrive(const QByteArray& bytes)
{
    if (open)
        received.append(bytes);
}

void FakeSerialComponent::Vanish()
{
    open = false;
    received.clear();
    // Only the current number is blocked; after SetCommPort with another one, opening can succeed.
    unopenable.insert(port);
}

CommStatus FakeSerialComponent::SetCommPort(std::int16_t number)
{
    CommStatus status = Access(QStringLiteral("CommPort"), QStringLiteral("CommPort=%1").arg(number));
    if (!status.ok())
        return status;
    // Refused even when the number is the one already set. The port field changes only after all
    // checks, so a refused call keeps the old number.
    if (open)
        return CommStatus::Refused(QStringLiteral("port already open"));
    if (number < 1)
        return CommStatus::Refused(QStringLiteral("invalid port number"));
    port = number;
    return status;
}

CommStatus FakeSerialComponent::SetSettings(const QString& text)
{
    CommStatus status = Access(QStringLiteral("Settings"), QStringLiteral("Settings=") + text);
    if (status.ok())
        settings = text;
    return status;
}

CommStatus FakeSerialComponent::SetPortOpen(bool value)
{
    CommStatus status = Access(QStringLiteral("PortOpen"),
                               value ? QStringLiteral("PortOpen=true") : QStringLiteral("PortOpen=false"));
    if (!status.ok())
        return status;
    if (value) {
        if (open)
            return CommStatus::Refused(QStringLiteral("port already open"));
        if (unopenable.contains(port))
            return CommStatus::Refused(QStringLiteral("port cannot be opened"));
        open = true;
        return status;
    }
    // A refused close keeps the unread bytes too. On a port that is already closed stickOpen has
    // no effect and closing is accepted.
    if (open && stickOpen)
        return CommStatus::Refused(QStringLiteral("port cannot be closed"));
    open = false;
    received.clear();
    return status;
}

CommStatus FakeSerialComponent::SetInputMode(int mode)
{
    CommStatus status = Access(QStringLiteral("InputMode"), QStringLiteral("InputMode=%1").arg(mode));
    if (status.ok())
        inputMode = mode;
    return status;
}

CommStatus FakeSerialComponent::SetInputLen(int length)
{
    CommStatus status = Access(QStringLiteral("InputLen"), QStringLiteral("InputLen=%1").arg(length));
    if (status.ok())
        inputLen = length;
    return status;
}

CommStatus FakeSerialComponent::SetInBufferCount(int count)
{
    CommStatus status =
        Access(QStringLiteral("InBufferCount"), QStringLiteral("InBufferCount=%1").arg(count));
    if (!status.ok())
        return status;
    // Writing 0 is the discard; another count is refused and leaves the buffer as it was.
    if (count != 0)
        return CommStatus::Refused(QStringLiteral("only 0 can be written"));
    received.clear();
    return status;
}

CommValue<int> FakeSerialComponent::InBufferCount()
{
    CommStatus status = Access(QStringLiteral("InBufferCount"), QStringLiteral("InBufferCount?"));
    // A scripted refusal takes precedence over the closed port, so its error text is the one
    // returned.
    if (status.ok() && !open)
        status = Closed();
    // The 0 is only a filler here; the error tells it apart from an empty buffer.
    if (!status.ok())
        return {0, status.error};
    return {static_cast<int>(received.size()), {}};
}

// No output buffer is modelled, so an accepted discard changes nothing and written keeps its
// frames.
CommStatus FakeSerialComponent::SetOutBufferCount(int count)
{
    CommStatus status =
        Access(QStringLiteral("OutBufferCount"), QStringLiteral("OutBufferCount=%1").arg(count));
    if (status.ok() && count != 0)
        return CommStatus::Refused(QStringLiteral("only 0 can be written"));
    return status;
}

CommStatus FakeSerialComponent::SetSThreshold(int threshold)
{
    CommStatus status = Access(QStringLiteral("SThreshold"), QStringLiteral("SThreshold=%1").arg(threshold));
    if (status.ok())
        sThreshold = threshold;
    return status;
}

CommStatus FakeSerialComponent::SetRThreshold(int threshold)
{
    CommStatus status = Access(QStringLiteral("RThreshold"), QStringLiteral("RThreshold=%1").arg(threshold));
    if (status.ok())
        rThreshold = threshold;
    return status;
}

CommStatus FakeSerialComponent::SetOutput(const QByteArray& bytes)
{
    // Logged as upper-case hex with blanks between the bytes, whatever they contain.
    CommStatus status = Access(QStringLiteral("Output"),
                               QStringLiteral("Output=") + QString::fromLatin1(bytes.toHex(' ').toUpper()));
    if (status.ok() && !open)
        status = Closed();
    if (!status.ok())
        return status;
    // Stored before the callback runs, so onOutput already finds the request in written. A
    // callback that calls Arrive has its reply in the buffer before SetOutput returns.
    written.append(bytes);
    if (onOutput)
        onOutput(bytes);
    return status;
}

CommValue<QByteArray> FakeSerialComponent::Input()
{
    CommStatus status = Access(QStringLiteral("Input"), QStringLiteral("Input?"));
    if (status.ok() && !open)
        status = Closed();
    if (!status.ok())
        return {{}, status.error};
    // An inputLen of 0 takes everything. With 8 bytes waiting, a length of 3 returns 3 and leaves
    // 5, and a length of 10 returns the 8 there are. An empty buffer gives empty bytes without an
    // error.
    const qsizetype take = inputLen > 0 ? std::min<qsizetype>(inputLen, received.size()) : received.size();
    QByteArray bytes = received.left(take);
    received.remove(0, take);
    return {bytes, {}};
}
