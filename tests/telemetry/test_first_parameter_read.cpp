/*
 * Checks when FirstParameterRead reads a station's parameters, using a fake port that answers each
 * request on the spot. Poll records go in through Take, which only notes what is due; Run then
 * does the reading on the port. The results are seen in two places: the requests the port was
 * given and the records that ExchangeRecords announces.
 */
#include "FakeSerialComponent.h"
#include "codec/Crc16.h"
#include "codec/Frames.h"
#include "exchange/ExchangeRecords.h"
#include "pipeline/FirstParameterRead.h"

#include <QtTest>

#include <set>

namespace {

// Stations that answer a read at once: seven registers, the unit code 5 last;
// a station in refusing answers with an exception.
struct Line {
    FakeSerialComponent port;
    ExchangeRecords records;
    // Every ended exchange in order, so told[k] belongs to written[k].
    QList<ExchangeRecord> told;
    std::set<std::uint8_t> refusing;

    // Both handlers below keep this object's address, so a Line must not be copied or moved once
    // made.
    Line()
    {
        port.open = true;
        port.settings = QStringLiteral("9600,N,8,1");
        port.onOutput = [this](const QByteArray& request) {
            const auto station = static_cast<std::uint8_t>(request[0]);
            QByteArray reply;
            reply.append(char(station));
            // An exception reply repeats the function code 3 with its high bit set, 0x83, followed
            // by one code byte in place of the data.
            if (refusing.count(station)) {
                reply.append('\x83').append('\x02');
            } else {
                // The byte count: seven registers of two bytes each.
                reply.append('\x03').append(char(14));
                for (int v : {10000, 0, 0, 0, 0, 1000, 5})
                    AppendWord(reply, std::uint16_t(v));
            }
            const std::uint16_t crc = Crc16Of(reply, reply.size());
            // The CRC goes low byte first: 0x1234 would be appended as 34 12.
            port.received += reply + char(crc & 0xFF) + char(crc >> 8);
        };
        QObject::connect(&records, &ExchangeRecords::Ended, [this](const ExchangeRecord& r) { told.append(r); });
    }

    // Takes the place of the wait between exchanges and returns at once, so the tests lose no
    // time.
    static bool NeverWaits(std::int64_t) { return true; }
};

// Only station and verdict matter here, so the registers stay empty.
ExchangeRecord Poll(std::uint8_t station, VerdictKind verdict)
{
    ExchangeRecord r;
    r.kind = ExchangeKind::MeasurementPoll;
    r.station = station;
    r.verdict.kind = verdict;
    return r;
}

} // namespace

class TestFirstParameterRead : public QObject {
    Q_OBJECT

private slots:
    // A station's first good poll makes one read of each channel's seven registers, as the parameter page reads them.
    void ReadOnceWhenFirstAnswered()
    {
        Line line;
        FirstParameterRead read(line.port, line.records, &Line::NeverWaits);
        // Nothing is due yet, and a Run without work counts as success.
        QVERIFY(read.Run());
        read.Take(Poll(5, VerdictKind::NoReply));
        read.Take(Poll(6, VerdictKind::Short));
        QVERIFY(read.Run());
        QVERIFY(line.port.written.isEmpty());

        // Two good polls before one Run must still give one set of reads.
        read.Take(Poll(5, VerdictKind::Good));
        read.Take(Poll(5, VerdictKind::Good));
        QVERIFY(read.Run());
        QCOMPARE(line.port.written.size(), 4);
        for (int k = 0; k < 4; ++k) {
            // The four reads start at registers 49, 56, 63 and 70, seven apiece.
            QCOMPARE(line.port.written[k], BuildReadRequest(5, 3, std::uint16_t(49 + 7 * k), 7));
            const ExchangeRecord& r = line.told[k];
            QCOMPARE(r.kind, ExchangeKind::ParameterRead);
            QVERIFY(r.bus); // no box of the window shows it
            QCOMPARE(r.station, std::uint8_t(5));
            QCOMPARE(r.firstRegister, std::uint16_t(49 + 7 * k));
            QCOMPARE(r.registers.value(6), std::uint16_t(5));
            QCOMPARE(r.verdict.kind, VerdictKind::Good);
        }
        read.Take(Poll(5, VerdictKind::Good));
        QVERIFY(read.Run());
        QCOMPARE(line.port.written.size(), 4); // once a run
    }

    // A station that refuses the reads is tried again after later polls, MaxTries times in all.
    void RefusedReadsAreTriedAFewTimes()
    {
        Line line;
        line.refusing = {7};
        FirstParameterRead read(line.port, line.records, &Line::NeverWaits);
        // Three more good polls than there are tries, so the count below shows that the reads
        // stop. Each try sends all four requests even though the first is already refused.
        for (int poll = 0; poll < FirstParameterRead::MaxTries + 3; ++poll) {
            read.Take(Poll(7, VerdictKind::Good));
            QVERIFY(read.Run());
        }
        QCOMPARE(line.port.written.size(), 4 * FirstParameterRead::MaxTries);
        QCOMPARE(line.told.last().verdict.kind, VerdictKind::Exception);
    }

    // With the port closed Run returns false and writes nothing, although a read is due.
    void ClosedPortEndsTheReads()
    {
        Line line;
        FirstParameterRead read(line.port, line.records, &Line::NeverWaits);
        line.port.open = false;
        read.Take(Poll(5, VerdictKind::Good));
        QVERIFY(!read.Run());
        QVERIFY(line.port.written.isEmpty());
    }
};

// A core application object is enough; no window is opened.
QTEST_GUILESS_MAIN(TestFirstParameterRead)
#include "test_first_parameter_read.moc"
