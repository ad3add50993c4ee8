/*
 * Runs the serial component and the exchange code against real processes and sockets. Each test
 * starts a Line, opens its address as COM 9 through Open(), and then drives polls, writes or a
 * scan over that port. For the fault and delay tests a FaultProxy sits between the component and
 * ser2net, so that replies can be withheld, cut off or delayed. Within a test the order of the
 * locals matters: the port is declared after the proxy and the proxy after the line, so they are
 * torn down from the console's end towards the instrument.
 */
#include "FaultProxy.h"
#include "LinePeers.h"
#include "RecordingExchangeView.h"
#include "SimProcess.h"
#include "WireBytes.h"
#include "bus/BusScanner.h"
#include "bus/LineFloor.h"
#include "bus/NetworkWait.h"
#include "bus/StationExchange.h"
#include "codec/Frames.h"
#include "devices/ReconnectWatcher.h"
#include "exchange/Exchange.h"
#include "exchange/ExchangeRecords.h"
#include "exchange/TickDelay.h"
#include "shared/Module1.h"
#include "shared/MonotonicClock.h"
#include "texts/TransportTexts.h"
#include "transport/QtSerialComponent.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A parameter block within the instrument's ranges, for registers 0x31..0x37.
const QByteArray parameters = Hex("27 10 00 64 07 D0 13 88 00 00 00 64 00 04");

enum class Peer { SerialServerRaw, SerialServerTelnet, Pymodbus, Libmodbus, EchoingAdapter };

// One line of the console's: an instrument behind a peer, a COM name mapped to it.
struct Line {
    // Members are destroyed in reverse order, so the adapter or serial server lets go of the
    // device before the instrument behind it ends.
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<PeerProcess> peer;
    std::unique_ptr<EchoingAdapter> adapter;
    QString address;

    // Starts the instrument, if this kind needs one, then the peer in front of it, and sets the
    // address to open. The order is fixed, since the peer is given the instrument's device path.
    bool Start(Peer kind, const QStringList& simArgs, QString* error)
    {
        // The two gateways hold registers of their own, so no instrument is started for them, and
        // simArgs goes unused.
        const bool gateway = kind == Peer::Pymodbus || kind == Peer::Libmodbus;
        if (!gateway) {
            sim = std::make_unique<SimProcess>();
            if (!sim->Start(simArgs, error))
                return false;
        }
        // Also made for the echoing adapter, where it is never started and only supplies the port
        // for an address that goes unused.
        peer = std::make_unique<PeerProcess>();
        const QString at = QStringLiteral("127.0.0.1:%1").arg(peer->Port());
        switch (kind) {
        case Peer::SerialServerRaw:
            address = QStringLiteral("tcp://") + at;
            return StartSer2net(*peer, sim->DevicePath(), false, error);
        case Peer::SerialServerTelnet:
            address = QStringLiteral("rfc2217://") + at;
            return StartSer2net(*peer, sim->DevicePath(), true, error);
        case Peer::Pymodbus:
            address = QStringLiteral("mbtcp://") + at;
            // The same two stations that readsWritesAndScans gives the virtual instrument, so both
            // kinds yield the same scan result.
            return StartPymodbus(*peer, {2, 5}, error);
        case Peer::Libmodbus:
            address = QStringLiteral("mbtcp://") + at;
            return StartLibmodbusServer(*peer, error);
        case Peer::EchoingAdapter:
            adapter = std::make_unique<EchoingAdapter>();
            address = {};
            if (!adapter->Start(sim->DevicePath()))
                return false;
            address = adapter->DevicePath();
            return true;
        }
        // Each of the five kinds has returned by now.
        return false;
    }
};

// The values a gateway holds in count registers from the given one on: Base(0, 16) is 1000 to
// 1015.
QList<std::uint16_t> Base(int from, int count)
{
    QList<std::uint16_t> values;
    for (int k = 0; k < count; ++k)
        values.append(static_cast<std::uint16_t>(PeerRegisterBase + from + k));
    return values;
}

// Reads big-endian register values, so 27 10 becomes 10000. A last byte without a partner is left
// out.
QList<std::uint16_t> Words(const QByteArray& bytes)
{
    QList<std::uint16_t> words;
    // The casts to an unsigned byte matter where char is signed: in 13 88 the second byte would
    // otherwise be extended to FF88 and overwrite the 13, instead of giving 5000.
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2)
        words.append(static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) << 8 |
                                                static_cast<std::uint8_t>(bytes[at + 1])));
    return words;
}

} // namespace

// Qt Test keeps the values of data columns as variants, which need these types declared, and the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Peer)
Q_DECLARE_METATYPE(FaultProxy::Mode)

// The console's line code over each backend, against peers nobody here
// wrote: ser2net in front of the virtual instrument (raw TCP and RFC 2217),
// pymodbus's and libmodbus's Modbus TCP servers, an adapter that echoes.
class TestE2eLines : public QObject {
    Q_OBJECT

    QTemporaryDir app_;
    MonotonicTickCounter ticks_;
    // Waits by the counter declared above, which the lambda reaches through this; every exchange
    // made through Exchange() uses it.
    Delay delay_ = [this](std::int32_t ms) { return TickDelay(ms, ticks_); };
    ExchangeRecords records_;

    // Maps COM 9 to the address, then opens it. The component is returned even when opening
    // failed, so callers check PortOpen() and can read the reason from refusal.
    std::unique_ptr<QtSerialComponent> Open(const QString& address, QString* refusal = nullptr)
    {
        // The mapping must be in the folder before the port is opened, since the component is
        // given only the folder and the number 9.
        WritePortsSet(app_.path(), 9, address);
        auto port = std::make_unique<QtSerialComponent>(app_.path());
        port->SetCommPort(9);
        port->SetSettings(QStringLiteral("9600,N,8,1"));
        const CommStatus opened = port->SetPortOpen(true);
        if (refusal)
            *refusal = opened.error;
        return port;
    }

    // Runs one exchange by the given profile. A request whose reply length can't be told is run
    // with an expected length of 0. The view only lives for the call; tests judge by the outcome
    // that is returned.
    ExchangeOutcome Exchange(const ExchangeProfile& profile, SerialComponent& port, const QByteArray& request)
    {
        RecordingExchangeView view;
        return RunExchange(profile, request, ExpectedReplyLength(request).value_or(0), port, view, delay_,
                           records_, {});
    }
    // The poll used by the fault tests: station 2, function 3, 16 registers from 0. It's empty if
    // the exchange left no record.
    std::optional<ExchangeRecord> Poll(SerialComponent& port)
    {
        return Exchange(ProfileFor(ExchangeKind::MeasurementPoll), port, BuildReadRequest(2, 3, 0, 16))
            .record;
    }

private slots:
    void readsWritesAndScans_data()
    {
        QTest::addColumn<Peer>("peer");
        QTest::addColumn<QList<int>>("found");
        QTest::addColumn<bool>("instrument");
        QTest::newRow("serial server, raw TCP") << Peer::SerialServerRaw << QList<int>{2, 5} << true;
        QTest::newRow("serial server, RFC 2217") << Peer::SerialServerTelnet << QList<int>{2, 5} << true;
        QTest::newRow("gateway, pymodbus") << Peer::Pymodbus << QList<int>{2, 5} << false;
        // This server answers any unit id, so the scan of 1 to 6 finds every one of them, not just
        // 2 and 5.
        QTest::newRow("gateway, libmodbus") << Peer::Libmodbus << QList<int>{1, 2, 3, 4, 5, 6} << false;
        QTest::newRow("adapter that echoes") << Peer::EchoingAdapter << QList<int>{2, 5} << true;
    }
    // Takes each kind of line through a poll, a write with read-back, and a scan. All of it runs
    // on one open port, so a step that left stray bytes behind could upset the next one.
    void readsWritesAndScans()
    {
        QFETCH(Peer, peer);
        QFETCH(QList<int>, found);
        QFETCH(bool, instrument);
        Line line;
        QString error;
        QVERIFY2(line.Start(peer, {QStringLiteral("--station"), QStringLiteral("2,5")}, &error),
                 qPrintable(error));
        QString refusal;
        const std::unique_ptr<QtSerialComponent> port = Open(line.address, &refusal);
        QVERIFY2(port->PortOpen(), qPrintable(refusal));

        // The main window's poll, with its fixed waits.
        const ExchangeOutcome poll =
            Exchange(ProfileFor(ExchangeKind::MeasurementPoll), *port, BuildReadRequest(2, 3, 0, 16));
        // The record is optional and must be there before its verdict is read.
        QVERIFY(poll.record);
        QCOMPARE(poll.record->verdict.kind, VerdictKind::Good);
        QCOMPARE(poll.reply.size(), ReadReplyLength(16));
        // A reply starts with station, function and byte count, so the data begins at offset 3,
        // and 16 registers fill 32 bytes. Only the gateways hold values known beforehand; an
        // instrument's measurements are not compared.
        if (!instrument)
            QCOMPARE(Words(poll.reply.mid(3, 32)), Base(0, 16));
        // Asked after a first exchange. It must hold for the adapter and for no other line, so a
        // false detection fails as well.
        QCOMPARE(port->Echoing(), peer == Peer::EchoingAdapter);

        // A write of the parameter block and its read-back.
        const ExchangeOutcome write = Exchange(ProfileFor(ExchangeKind::ParameterWrite), *port,
                                               BuildWriteRequest(2, 0x31, 7, parameters));
        QVERIFY(write.record);
        QCOMPARE(write.record->verdict.kind, VerdictKind::Good);
        const ExchangeOutcome back =
            Exchange(ProfileFor(ExchangeKind::ParameterRead), *port, BuildReadRequest(2, 3, 0x31, 7));
        QVERIFY(back.record);
        QCOMPARE(back.record->verdict.kind, VerdictKind::Good);
        // Seven registers make 14 bytes. Comparing them with what was written shows that the write
        // took effect, beyond its being acknowledged.
        QCOMPARE(Words(back.reply.mid(3, 14)), Words(parameters));

        // The scan finds the stations behind it.
        BusScanner scanner(*port, records_, delay_);
        ScanPlan plan;
        // One speed keeps the scan short; it is the 9600 the port was opened with and ser2net is
        // configured for.
        plan.speeds = {9600};
        plan.firstStation = 1;
        plan.lastStation = 6;
        // In microseconds, so 0.1 s.
        plan.turnaroundMicros = 100'000;
        const ScanResult scan = scanner.Run(plan);
        QVERIFY2(scan.problem.isEmpty(), qPrintable(scan.problem));
        QList<int> stations;
        for (const ScanFind& find : scan.finds) {
            stations.append(find.station);
            // The gateways are plain register servers, so the model is checked only where the
            // virtual instrument answers.
            if (instrument)
                QCOMPARE(find.model, FoundModel::ThisModel);
        }
        // Lists compare by order too, so the finds must come in ascending order and without
        // duplicates.
        QCOMPARE(stations, found);
    }

    void openingRefused()
    {
        // A port picked but not listened on, so that connecting to it is refused.
        const int port = FreePortForTest();
        QString refusal;
        const std::unique_ptr<QtSerialComponent> line =
            Open(QStringLiteral("tcp://127.0.0.1:%1").arg(port), &refusal);
        QVERIFY(!line->PortOpen());
        const QString peer = QStringLiteral("127.0.0.1:%1").arg(port);
        QCOMPARE(refusal, TransportTexts::ConnectionRefused(peer));
        // The component keeps the reason as well, the same text that SetPortOpen() returned.
        QCOMPARE(line->OpenRefusal(), TransportTexts::ConnectionRefused(peer));

        // Here the scheme is what fails, and the text names the whole address. The earlier refusal
        // is overwritten by this call.
        const std::unique_ptr<QtSerialComponent> bad = Open(QStringLiteral("udp://127.0.0.1:1"), &refusal);
        QVERIFY(!bad->PortOpen());
        QCOMPARE(refusal, TransportTexts::UnknownScheme(QStringLiteral("udp://127.0.0.1:1")));
    }

    // A relay in front of the serial server that misbehaves.
    void networkFaults_data()
    {
        QTest::addColumn<FaultProxy::Mode>("mode");
        // A list, because a fault may have more than one legitimate outcome; the test accepts any
        // verdict in it.
        QTest::addColumn<QList<VerdictKind>>("verdicts");
        QTest::addColumn<bool>("lost");
        using V = QList<VerdictKind>;
        QTest::newRow("stops answering, stays connected")
            << FaultProxy::Mode::Silent << V{VerdictKind::NoReply} << false;
        // The proxy lets 5 bytes through, fewer than a reply to 16 registers has, so the poll ends
        // with a short reply.
        QTest::newRow("closed in the middle of a reply")
            << FaultProxy::Mode::CloseMidReply << V{VerdictKind::Short} << true;
        // A reset throws away what the system had not yet handed over, if it came first.
        QTest::newRow("reset in the middle of a reply")
            << FaultProxy::Mode::ResetMidReply << V{VerdictKind::Short, VerdictKind::NoReply} << true;
    }
    // Opens the port through a proxy that still passes everything, then switches the fault on and
    // polls. If the fault ends the connection, the test goes on to reconnect through the same
    // proxy.
    void networkFaults()
    {
        QFETCH(FaultProxy::Mode, mode);
        QFETCH(QList<VerdictKind>, verdicts);
        QFETCH(bool, lost);
        Line line;
        QString error;
        QVERIFY2(
            line.Start(Peer::SerialServerRaw, {QStringLiteral("--station"), QStringLiteral("2")}, &error),
            qPrintable(error));
        FaultProxy proxy(line.peer->Port());
        const QString address = QStringLiteral("tcp://127.0.0.1:%1").arg(proxy.Port());
        const std::unique_ptr<QtSerialComponent> port = Open(address);
        QVERIFY(port->PortOpen());
        // Set up before the fault is switched on, because the signal may already come during the
        // poll.
        QSignalSpy vanished(port.get(), &QtSerialComponent::Vanished);
        proxy.SetMode(mode);
        const std::optional<ExchangeRecord> poll = Poll(*port);
        QVERIFY(poll);
        QVERIFY2(verdicts.contains(poll->verdict.kind), qPrintable(QString::number(int(poll->verdict.kind))));
        if (!lost) {
            // Silence alone must not count as a lost line.
            QVERIFY(port->PortOpen());
            return;
        }
        // wait() only sees signals that come after it is called, so one that was emitted during
        // the poll has to be counted first.
        QVERIFY(vanished.count() == 1 || vanished.wait(5000));
        QVERIFY(!port->PortOpen());

        // Tried again with back-off, as after an unplug, until the peer takes it.
        proxy.SetMode(FaultProxy::Mode::Pass);
        ReconnectWatcher watcher;
        QSignalSpy appeared(&watcher, &ReconnectWatcher::Appeared);
        watcher.Watch(port->DeviceName());
        QVERIFY(appeared.wait(5000));
        // The watcher reports the network address itself, the same text that COM 9 is mapped to.
        QCOMPARE(appeared.first().first().toString(), address);
        // The same component is opened again, without a new mapping or new settings.
        QVERIFY(port->SetPortOpen(true).ok());
        watcher.Stop();
        const std::optional<ExchangeRecord> again = Poll(*port);
        QVERIFY(again);
        // A good poll shows that nothing of the cut reply is left over to disturb the next
        // exchange.
        QCOMPARE(again->verdict.kind, VerdictKind::Good);
    }

    // A slow link: the stations' exchange waits the measured round trip.
    void slowLink()
    {
        Line line;
        QString error;
        QVERIFY2(
            line.Start(Peer::SerialServerRaw, {QStringLiteral("--station"), QStringLiteral("2")}, &error),
            qPrintable(error));
        FaultProxy proxy(line.peer->Port());
        // Set before opening, so every byte from the server is late from the start.
        proxy.SetMode(FaultProxy::Mode::Slow);
        const std::unique_ptr<QtSerialComponent> port =
            Open(QStringLiteral("tcp://127.0.0.1:%1").arg(proxy.Port()));
        QVERIFY(port->PortOpen());
        const QByteArray request = BuildReadRequest(2, 3, 0, 16);
        const LineSettings settings;
        const std::int64_t lineWait = ReplyWaitOf(settings, 8, ReadReplyLength(16));
        // The test rests on this: were the line's own wait 150,000 microseconds or longer, the
        // first exchange could succeed without any knowledge of the network.
        QVERIFY(lineWait < FaultProxy::SlowMs * 1000);
        // The timing is worked out anew on each call, so the second exchange picks up the delay
        // measured after the first.
        const auto exchange = [&] {
            const StationTiming timing{WithNetwork(lineWait, port->NetworkDelayMicros()),
                                       FloorOf(settings, 8, ReadReplyLength(16), 0).gapMicros};
            const StationOutcome outcome =
                RunStationExchange(request, 16, timing, *port, AwaitEventLoop, records_, MonotonicMicros);
            // An exchange without a record counts as no reply.
            return outcome.record ? outcome.record->verdict.kind : VerdictKind::NoReply;
        };
        // Timed by the line alone, the reply comes too late; when it comes, it tells the round trip.
        QCOMPARE(exchange(), VerdictKind::NoReply);
        // Keeps the event loop running while it waits, so the late reply can arrive and be
        // measured. The delay must reach at least the 150 ms the proxy adds.
        QTRY_VERIFY_WITH_TIMEOUT(port->NetworkDelayMicros() >= FaultProxy::SlowMs * 1000, 10000);
        // The same request now succeeds only because the measured delay has been added to the
        // line's wait.
        QCOMPARE(exchange(), VerdictKind::Good);
    }

private:
    // Not a slot, since Qt Test would run a private slot as a test.
    static int FreePortForTest();
};

int TestE2eLines::FreePortForTest()
{
    // Never started; it only picks a port, and its destructor finds no process to end.
    PeerProcess unused;
    return unused.Port();
}

// Gives the tests an event loop, which sockets, timers and signal spies need, without requiring a
// display.
QTEST_GUILESS_MAIN(TestE2eLines)
#include "test_e2e_lines.moc"
