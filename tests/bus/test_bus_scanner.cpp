/*
 * Checks the search for stations on a serial line and the rules that tell this model from another
 * device. A fake port answers requests from a table of stations, and a clock that advances only in
 * the delay function makes every wait exact and free of real time. Run sends a measurement read to
 * each station and speed of the plan, and a parameter read where something answered; each exchange
 * goes to the records, and ModelWitness judges records of the same kind. Spies must be connected
 * before Run, which does the whole scan before it returns.
 */
#include "FakeSerialComponent.h"
#include "ModelFrames.h"
#include "WireBytes.h"
#include "bus/BusScanner.h"
#include "bus/ModelSignature.h"
#include "bus/ModelWitness.h"
#include "codec/Frames.h"
#include "bus/ScanPlan.h"
#include "codec/LineTiming.h"
#include "exchange/ExchangeRecords.h"
#include "parameters/RegisterMap.h"

#include <QMap>
#include <QSignalSpy>
#include <QtTest>

namespace {

// What a station sends back to the measurement read and to the parameter read.
struct Station {
    QByteArray measurement;
    QByteArray parameters;
};

using Stations = QMap<int, Station>;

Station Instrument(int station, const QList<int>& parameters = Parameters())
{
    return {ReadReply(station, Measurements()), ReadReply(station, parameters)};
}

// Answers the measurement read like the instrument but refuses the parameter read: 0x83 is
// function 3 with its top bit set, the mark of a Modbus exception, and 2 is the exception code.
Station OtherDevice(int station)
{
    return {ReadReply(station, Measurements()), Checked(Bytes({station, 0x83, 2}))};
}

// A line in the fake: stations answer at one speed, at once.
struct Line {
    FakeSerialComponent port;
    ExchangeRecords records;
    std::int64_t clock = 0;
    QList<std::int64_t> sentAt; // the clock at each request
    Stations stations;
    QString speedSettings = QStringLiteral("9600,N,8,1");
    int delayCalls = 0;
    int quitAfterDelays = -1; // the delay reports quitting from this call on; -1: never

    Line()
    {
        port.open = true;
        port.settings = speedSettings;
        // The function keeps a pointer to this Line, so a Line must stay where it was made and not
        // be copied.
        port.onOutput = [this](const QByteArray& request) {
            // Noted before the station is looked up, so requests that nobody answers are counted
            // too.
            sentAt.append(clock);
            // A wrong speed and an absent station both look like silence. The cast matters where
            // char is signed: addresses from 128 up would come out negative and not be found.
            if (port.settings != speedSettings || !stations.contains(quint8(request[0])))
                return;
            const Station& station = stations[quint8(request[0])];
            // Byte 3 is the low byte of the first register: 0 in the measurement read, something
            // else in the parameter read. The reply arrives while the request is still being
            // written, so it is there at the scanner's first look.
            port.Arrive(request[3] == 0 ? station.measurement : station.parameters);
        };
    }

    // The scanner works on this Line's port, records and clock and must not outlive it. It is
    // built straight in the caller's place, since a QObject can't be copied or moved.
    BusScanner Scanner()
    {
        return BusScanner(
            port, records,
            [this](std::int32_t ms) {
                // Widened to 64 bits before multiplying, so a long delay can't overflow.
                clock += std::int64_t{ms} * 1000;
                // With quitAfterDelays = 3, calls one to three return true and the fourth returns
                // false. A negative value returns true without counting.
                return quitAfterDelays < 0 || ++delayCalls <= quitAfterDelays;
            },
            [this] { return clock; });
    }
};

ScanPlan PlanOf(QList<std::int32_t> speeds, int first, int last, bool firstOnly = false)
{
    // Starts from the default plan, so whatever isn't set here keeps its default.
    ScanPlan plan = DefaultScanPlan();
    plan.speeds = std::move(speeds);
    plan.firstStation = first;
    plan.lastStation = last;
    plan.firstOnly = firstOnly;
    return plan;
}

using Finds = QList<ScanFind>;

} // namespace

// Test table columns store their values as QVariant, which needs these types declared. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Station)
Q_DECLARE_METATYPE(ScanPlan)

class TestBusScanner : public QObject {
    Q_OBJECT

private slots:
    void signature_data()
    {
        QTest::addColumn<QByteArray>("measurement");
        QTest::addColumn<QByteArray>("parameters");
        QTest::addColumn<bool>("thisModel");
        // clang-format off
        QTest::newRow("defaults") << ReadReply(2, Measurements()) << ReadReply(2, Parameters()) << true;
        // 2000 is accepted and 1999 in the next row is not, so the lowest value belongs to the
        // range.
        QTest::newRow("coefficient at its lowest") << ReadReply(2, Measurements()) << ReadReply(2, Parameters(2000)) << true;
        QTest::newRow("coefficient below its range") << ReadReply(2, Measurements()) << ReadReply(2, Parameters(1999)) << false;
        QTest::newRow("coefficient above its range") << ReadReply(2, Measurements()) << ReadReply(2, Parameters(20001)) << false;
        // Parameters takes the coefficient, the calibration, the voltage minimum and the voltage
        // maximum in this order. Each of these rows puts one of them out of range and leaves the
        // others good.
        QTest::newRow("calibration above its range") << ReadReply(2, Measurements()) << ReadReply(2, Parameters(10000, 1001)) << false;
        QTest::newRow("voltage minimum above its range") << ReadReply(2, Measurements()) << ReadReply(2, Parameters(10000, 0, 2001)) << false;
        QTest::newRow("voltage maximum above its range") << ReadReply(2, Measurements()) << ReadReply(2, Parameters(10000, 0, 0, 60001)) << false;
        QTest::newRow("no parameter block") << ReadReply(2, Measurements()) << Checked(Hex("02 83 02")) << false;
        // A well-formed reply with a good check value, but with 8 registers, fewer than the
        // measurement read asks for.
        QTest::newRow("fewer measurement registers") << ReadReply(2, Measurements().mid(0, 8)) << ReadReply(2, Parameters()) << false;
        QTest::newRow("parameter block cut short") << ReadReply(2, Measurements()) << ReadReply(2, Parameters()).chopped(1) << false;
        // The block itself is good. It is turned down because it carries address 3 while station 2
        // is asked about.
        QTest::newRow("parameter block from another station") << ReadReply(2, Measurements()) << ReadReply(3, Parameters()) << false;
        // The length stays right and the last byte is replaced, so the check value alone can give
        // this reply away.
        QTest::newRow("measurements, bad check value") << ReadReply(2, Measurements()).chopped(1) + char(0) << ReadReply(2, Parameters()) << false;
        // clang-format on
    }
    void signature()
    {
        QFETCH(QByteArray, measurement);
        QFETCH(QByteArray, parameters);
        QFETCH(bool, thisModel);
        QCOMPARE(HasModelSignature(2, measurement, parameters), thisModel);
    }

    // What the console's own exchanges say answered: the last answered read
    // of the probe's form and of any channel's parameter block.
    void witness_data()
    {
        using Exchanges = QList<QPair<QByteArray, QByteArray>>;
        // Exchanges must name the same type here and in witness(), because QFETCH compares the
        // column's type with the one it is asked for.
        QTest::addColumn<Exchanges>("exchanges");
        QTest::addColumn<int>("found"); // -1: not known, 0: this model, 1: another device
        const QByteArray poll = MeasurementProbe(2);
        // Not the block a scan reads: it shows that the parameters of another channel count as
        // well.
        const QByteArray channel3 = BuildReadRequest(2, 3, ChannelFirstRegister(2), RegistersPerChannel);
        const QByteArray good = ReadReply(2, Measurements());
        const QByteArray block = ReadReply(2, Parameters());
        // clang-format off
        QTest::newRow("nothing seen") << Exchanges{} << -1;
        // One kind of read alone decides nothing; the verdict needs an answer to both.
        QTest::newRow("poll only") << Exchanges{{poll, good}} << -1;
        QTest::newRow("parameter block only") << Exchanges{{channel3, block}} << -1;
        QTest::newRow("poll and read-back") << Exchanges{{poll, good}, {channel3, block}} << 0;
        QTest::newRow("read-back out of range") << Exchanges{{poll, good}, {channel3, ReadReply(2, Parameters(1999))}} << 1;
        // An exception is an answer too. A device that refuses the measurement read can't be this
        // model, however good its parameter block looks.
        QTest::newRow("exception to the poll") << Exchanges{{poll, Checked(Hex("02 83 02"))}, {channel3, block}} << 1;
        QTest::newRow("silence leaves the last answer") << Exchanges{{poll, good}, {channel3, block}, {poll, {}}} << 0;
        // These are the first three bytes of a reply that announces 0x20 = 32 data bytes and
        // brings none, so it isn't taken as an answer.
        QTest::newRow("noise leaves the last answer") << Exchanges{{poll, good}, {channel3, block}, {poll, Hex("02 03 20")}} << 0;
        QTest::newRow("another station's reads") << Exchanges{{MeasurementProbe(3), ReadReply(3, Measurements())},
                                                            {ParameterProbe(3), ReadReply(3, Parameters())}} << -1;
        // The reply is good, but a read of 8 registers is not the probe's form, so the measurement
        // half stays unknown.
        QTest::newRow("a poll of another form") << Exchanges{{BuildReadRequest(2, 3, 0, 8), ReadReply(2, Measurements().mid(0, 8))},
                                                             {channel3, block}} << -1;
        // The last answered block counts: calibration 1001 is out of range and overturns the
        // verdict the earlier block gave.
        QTest::newRow("a later block out of range") << Exchanges{{poll, good}, {channel3, block},
                                                                 {ParameterProbe(2), ReadReply(2, Parameters(10000, 1001))}} << 1;
        // clang-format on
    }
    void witness()
    {
        using Exchanges = QList<QPair<QByteArray, QByteArray>>;
        QFETCH(Exchanges, exchanges);
        QFETCH(int, found);
        ModelWitness witness;
        for (const auto& [request, reply] : exchanges) {
            // Just the station, the request and the reply are filled in; the verdict has to come
            // from these three.
            ExchangeRecord record;
            record.station = static_cast<std::uint8_t>(request.at(0));
            record.request = request;
            record.reply = reply;
            witness.Take(record);
        }
        const std::optional<FoundModel> expected =
            found < 0 ? std::nullopt : std::optional(found == 0 ? FoundModel::ThisModel : FoundModel::OtherDevice);
        QCOMPARE(witness.Of(2), expected);
    }

    void answered_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("answered");
        // clang-format off
        QTest::newRow("good") << ReadReply(2, Measurements()) << true;
        // Being answered asks whether anybody is there, not what it is, so an exception counts.
        QTest::newRow("exception") << Checked(Hex("02 83 02")) << true;
        QTest::newRow("nothing") << QByteArray() << false;
        // A full reply to the probe has 5 + 2 * 16 = 37 bytes, so 20 of them are a broken frame.
        QTest::newRow("cut short") << ReadReply(2, Measurements()).left(20) << false;
        QTest::newRow("bad check value") << ReadReply(2, Measurements()).chopped(1) + char(0) << false;
        // A faultless frame, but from station 3 while the request went to station 2.
        QTest::newRow("another station") << ReadReply(3, Measurements()) << false;
        QTest::newRow("noise of a wrong speed") << Hex("FF 00 FE 80 00 FF") << false;
        // clang-format on
    }
    void answered()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, answered);
        QCOMPARE(StationAnswered(MeasurementProbe(2), reply), answered);
    }

    void plans_data()
    {
        QTest::addColumn<ScanPlan>("plan");
        QTest::addColumn<bool>("runs");
        // clang-format off
        QTest::newRow("every speed and station") << DefaultScanPlan() << true;
        // Both ends of the range belong to it, so 5 to 5 scans one station.
        QTest::newRow("one station") << PlanOf({9600}, 5, 5) << true;
        QTest::newRow("no speed") << PlanOf({}, 1, 247) << false;
        // One speed that isn't offered turns the whole plan down; 9600 is not scanned on its own.
        QTest::newRow("speed not offered") << PlanOf({9600, 1000}, 1, 247) << false;
        QTest::newRow("station 0") << PlanOf({9600}, 0, 10) << false;
        QTest::newRow("station 248") << PlanOf({9600}, 1, 248) << false;
        QTest::newRow("reversed") << PlanOf({9600}, 10, 9) << false;
        // clang-format on
    }
    void plans()
    {
        QFETCH(ScanPlan, plan);
        QFETCH(bool, runs);
        // The check on its own and Run must agree: a plan with a problem is refused by Run too,
        // before a byte is sent. The line has no stations, so a good plan runs to its end in
        // silence.
        QCOMPARE(!ScanPlanProblem(plan).has_value(), runs);
        Line line;
        const ScanResult result = line.Scanner().Run(plan);
        QCOMPARE(result.problem.isEmpty(), runs);
        if (!runs)
            QVERIFY(line.port.written.isEmpty());
    }

    void remaining_data()
    {
        QTest::addColumn<ScanPlan>("plan");
        QTest::addColumn<int>("next");
        QTest::addColumn<qint64>("left");
        const ScanPlan one = PlanOf({9600}, 1, 247);
        const ScanPlan two = PlanOf({9600, 115200}, 1, 10);
        // The arguments are the speed, 10 bits a character, 8 characters of request and 37 of
        // reply. The time left counts this full wait for every probe still to come, as if nobody
        // answered.
        const qint64 at9600 = ReplyWaitMicros(9600, 10, 8, 37);
        const qint64 at115200 = ReplyWaitMicros(115200, 10, 8, 37);
        QTest::newRow("start") << one << 0 << 247 * at9600;
        QTest::newRow("last station") << one << 246 << at9600;
        QTest::newRow("end") << one << 247 << qint64(0);
        QTest::newRow("two speeds, start") << two << 0 << 10 * at9600 + 10 * at115200;
        // next counts through all speeds: 13 probes are the 10 at 9600 and 3 at 115200, so 10 - 3
        // = 7 are left at the faster one.
        QTest::newRow("two speeds, into the second") << two << 13 << 7 * at115200;
    }
    void remaining()
    {
        QFETCH(ScanPlan, plan);
        QFETCH(int, next);
        QFETCH(qint64, left);
        QCOMPARE(RemainingMicros(plan, next), left);
    }

    void findsTheStations_data()
    {
        QTest::addColumn<Stations>("stations");
        QTest::addColumn<QString>("speedSettings"); // the speed they answer at
        QTest::addColumn<ScanPlan>("plan");
        QTest::addColumn<Finds>("finds");
        QTest::addColumn<int>("requests"); // one each station and speed probed, one more each find
        QTest::addColumn<int>("probed");   // stations and speeds probed, as the progress last says
        // Station 9 sends a complete parameter block, but its coefficient of 30000 is above the
        // range, so it counts as another device.
        const Stations mixed = {{2, Instrument(2)}, {7, OtherDevice(7)}, {9, Instrument(9, Parameters(30000))}};
        // clang-format off
        QTest::newRow("mixed line") << mixed << "9600,N,8,1" << PlanOf({9600}, 1, 10)
            << Finds{{9600, 2, FoundModel::ThisModel}, {9600, 7, FoundModel::OtherDevice}, {9600, 9, FoundModel::OtherDevice}} << 13 << 10;
        // Stations 1 and 2 are probed and 2 gets its second read, which makes 3 requests for 2
        // probes. Stations 7 and 9 are not reached.
        QTest::newRow("first only") << mixed << "9600,N,8,1" << PlanOf({9600}, 1, 10, true)
            << Finds{{9600, 2, FoundModel::ThisModel}} << 3 << 2;
        // 4 speeds times 6 stations are 24 probes, and the one find adds a request: 25. At the
        // other three speeds station 5 is silent.
        QTest::newRow("unknown speed") << Stations{{5, Instrument(5)}} << "19200,N,8,1" << PlanOf({4800, 9600, 19200, 38400}, 1, 6)
            << Finds{{19200, 5, FoundModel::ThisModel}} << 25 << 24;
        QTest::newRow("range leaves a station out") << mixed << "9600,N,8,1" << PlanOf({9600}, 3, 8)
            << Finds{{9600, 7, FoundModel::OtherDevice}} << 7 << 6;
        QTest::newRow("nobody") << Stations() << "9600,N,8,1" << PlanOf({9600, 19200}, 1, 5) << Finds{} << 10 << 10;
        // clang-format on
    }
    void findsTheStations()
    {
        QFETCH(Stations, stations);
        QFETCH(QString, speedSettings);
        QFETCH(ScanPlan, plan);
        QFETCH(Finds, finds);
        QFETCH(int, requests);
        QFETCH(int, probed);
        Line line;
        line.stations = stations;
        line.speedSettings = speedSettings;
        // Kept in a variable because the spies must be connected to this very scanner before it
        // runs.
        BusScanner scanner = line.Scanner();
        QSignalSpy found(&scanner, &BusScanner::Found);
        QSignalSpy progress(&scanner, &BusScanner::Progress);
        QSignalSpy told(&line.records, &ExchangeRecords::Ended);
        const ScanResult result = scanner.Run(plan);
        QCOMPARE(result.finds, finds);
        QVERIFY(!result.stopped);
        QCOMPARE(found.size(), finds.size());
        // Every probe is one exchange told to the records, as a probe.
        QCOMPARE(told.size(), line.port.written.size());
        for (const QList<QVariant>& record : told)
            QCOMPARE(record[0].value<ExchangeRecord>().kind, ExchangeKind::ScanProbe);
        QCOMPARE(line.port.written.size(), requests);
        QCOMPARE(progress.last()[0].toInt(), probed);
        // The total is that of the whole plan, even when the scan ends early: the row for the
        // first find ends at 2 of 10.
        QCOMPARE(progress.last()[1].toInt(), plan.ProbeCount());
        // The port's speed is put back.
        QCOMPARE(line.port.settings, QStringLiteral("9600,N,8,1"));
    }

    // A station that is not there costs the wait the speed needs, not a
    // fixed one; one that answers at once costs no wait at all.
    void waitsAsLongAsTheSpeedNeeds_data()
    {
        QTest::addColumn<int>("baud");
        for (const int baud : {1200, 9600, 19200, 115200})
            QTest::addRow("%d", baud) << baud;
    }
    void waitsAsLongAsTheSpeedNeeds()
    {
        QFETCH(int, baud);
        Line line;
        line.speedSettings = QStringLiteral("%1,N,8,1").arg(baud);
        line.stations = {{2, Instrument(2)}};
        line.Scanner().Run(PlanOf({baud}, 1, 3));
        QCOMPARE(line.sentAt.size(), 4); // 1, 2 twice, 3
        const qint64 wait = ReplyWaitMicros(baud, 10, 8, 37);
        // Station 1 isn't there, so the time between the first two requests is what one silent
        // station costs.
        const qint64 absent = line.sentAt[1] - line.sentAt[0];
        // The delay takes whole milliseconds, so the wait may run over by less than 1000 us but
        // must not fall short.
        QVERIFY2(absent >= wait && absent < wait + 1000, qPrintable(QString::number(absent)));
        // The reply was there at the first look: the next read follows at once.
        QCOMPARE(line.sentAt[2], line.sentAt[1]);
        QCOMPARE(line.sentAt[3], line.sentAt[2]);
    }

    // A reply that has begun is waited for past the wait while bytes come
    // closer together than the frame gap, and not much after.
    void garbledReplyEndsTheProbe()
    {
        Line line;
        const int baud = 9600;
        // Station 2 sends 20 of its 37 bytes and stops. Its second reply can stay empty: two
        // requests in all, one to each station, show that a broken reply brings no parameter read.
        line.stations = {{2, {ReadReply(2, Measurements()).left(20), {}}}};
        line.Scanner().Run(PlanOf({baud}, 2, 3));
        QCOMPARE(line.sentAt.size(), 2);
        const qint64 span = line.sentAt[1] - line.sentAt[0];
        const qint64 wait = ReplyWaitMicros(baud, 10, 8, 37);
        // The probe lasts at least the normal wait. After it, one frame gap without a new byte
        // ends it, plus a millisecond for the whole-millisecond delay.
        QVERIFY2(span >= wait && span < wait + FrameGapMicros(baud, 10) + 1000, qPrintable(QString::number(span)));
    }

    void stopEndsWithWhatWasFound()
    {
        Line line;
        line.stations = {{2, Instrument(2)}, {4, Instrument(4)}};
        BusScanner scanner = line.Scanner();
        // Stop is called while Run is still sending the signal, so the scan has to notice it
        // before the next probe.
        connect(&scanner, &BusScanner::Found, &scanner, [&scanner] { scanner.Stop(); });
        const ScanResult result = scanner.Run(PlanOf({9600}, 1, 247));
        QVERIFY(result.stopped);
        QCOMPARE(result.finds, (Finds{{9600, 2, FoundModel::ThisModel}}));
        // One request to station 1 and two to station 2. Station 4 would answer but is not
        // reached.
        QCOMPARE(line.port.written.size(), 3);
        QCOMPARE(line.port.settings, QStringLiteral("9600,N,8,1"));
    }

    void quittingEndsTheScan()
    {
        Line line;
        // Three delays pass and the fourth reports quitting, early in a plan of 2 * 247 = 494
        // probes.
        line.quitAfterDelays = 3;
        const ScanResult result = line.Scanner().Run(PlanOf({9600, 19200}, 1, 247));
        QVERIFY(result.stopped);
        QVERIFY(line.port.written.size() < 5);
        // The speed is put back on this way out as well.
        QCOMPARE(line.port.settings, QStringLiteral("9600,N,8,1"));
    }

    void refusedSpeedIsNotScanned()
    {
        Line line;
        // The fake refuses to change its settings, so the port stays at 9600 while the plan asks
        // for 19200. Probing on would search the wrong speed and report nobody there; instead the
        // problem names the speed and nothing is sent.
        line.port.refuse.insert(QStringLiteral("Settings"));
        const ScanResult result = line.Scanner().Run(PlanOf({19200}, 1, 247));
        QVERIFY(result.stopped);
        QVERIFY(result.problem.contains(QStringLiteral("19200")));
        QVERIFY(line.port.written.isEmpty());
    }

    void closedPortIsNotScanned()
    {
        Line line;
        line.port.open = false;
        const ScanResult result = line.Scanner().Run(PlanOf({9600}, 1, 247));
        // A closed port is told as a problem, so that an empty result isn't read as a line without
        // stations.
        QVERIFY(!result.problem.isEmpty());
        QVERIFY(line.port.written.isEmpty());
    }
};

// The scan needs no window; an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestBusScanner)
#include "test_bus_scanner.moc"
