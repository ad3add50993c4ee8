/*
 * Feeds hand-made exchange records to an EdgeNode and checks the Sparkplug messages it gives back,
 * along with the topic and payload functions beside it. Payloads are parsed again with protobuf
 * and looked up by metric name, so the checks rest on content and not on byte layout. A session
 * runs in a fixed order: NewConnection takes a bdSeq for the will, Connected or a host's STATE
 * gives the births, Outgoing puts the seq on each message as it is sent, and Lost ends it. Take
 * may be called before, during and after a session.
 */
#include "SparkplugPayload.pb.h"
#include "telemetry/sparkplug/EdgeNode.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Payload = vx::sparkplug::Payload;
using Metric = vx::sparkplug::Payload::Metric;

// A parse failure ends the whole test program through qFatal, so callers use the result without a
// check of their own.
Payload Decoded(const QByteArray& bytes)
{
    Payload payload;
    if (!payload.ParseFromArray(bytes.constData(), int(bytes.size())))
        qFatal("not a payload");
    return payload;
}

// The pointer goes into payload and is good only as long as that lives. In Find(Decoded(x),
// "ch1")->double_value() the temporary lasts to the end of the full expression, which is just long
// enough; keeping the pointer from such a call would leave it dangling. Null when no metric has
// the name.
const Metric* Find(const Payload& payload, const char* name)
{
    for (const Metric& metric : payload.metrics()) {
        if (metric.name() == name)
            return &metric;
    }
    return nullptr;
}

// Keys and values are parallel lists, matched by index. An integer value comes back as decimal
// text so that one return type serves both kinds: a Quality of 0 reads as "0", while nullopt means
// that the key is absent.
std::optional<QString> Property(const Metric& metric, const char* key)
{
    for (int i = 0; i < metric.properties().keys_size(); ++i) {
        if (metric.properties().keys(i) == key) {
            const auto& value = metric.properties().values(i);
            return value.has_string_value() ? QString::fromStdString(value.string_value())
                                            : QString::number(value.int_value());
        }
    }
    return std::nullopt;
}

// One fixed moment for all records and samples; its 120 ms would show a timestamp cut to whole
// seconds.
const QDateTime Time(QDate(2027, 1, 2), QTime(9, 30, 5, 120), Qt::UTC);

// A measurement poll of station that ended at Time. Only a good one gets a response time; for
// other verdicts the field keeps its default.
ExchangeRecord Poll(std::uint8_t station, QList<std::uint16_t> registers, VerdictKind verdict = VerdictKind::Good)
{
    ExchangeRecord r;
    r.kind = ExchangeKind::MeasurementPoll;
    r.station = station;
    r.registers = std::move(registers);
    r.verdict.kind = verdict;
    if (verdict == VerdictKind::Good)
        r.responseMicros = 12500;
    r.ended = Time;
    return r;
}

// A poll without any reply, and so without registers.
ExchangeRecord Missed(std::uint8_t station)
{
    return Poll(station, {}, VerdictKind::NoReply);
}

// A parameter read of one channel's seven registers, its unit code last.
ExchangeRecord Units(std::uint8_t station, int channel, std::uint16_t code)
{
    // Channel counts from 0 here while the metrics count from 1: channel 1 starts at register 49 +
    // 7 = 56 and is told as ch2.
    ExchangeRecord r;
    r.kind = ExchangeKind::ParameterRead;
    r.station = station;
    r.firstRegister = std::uint16_t(49 + 7 * channel);
    r.registers = {10000, 0, 0, 0, 0, 0, code};
    r.verdict.kind = VerdictKind::Good;
    r.ended = Time;
    return r;
}

// The message type is the third part of a topic: "spBv1.0/Plant1/DDATA/B7/station3" gives "DDATA".
// Comparing these lists checks both how many messages came and their order.
QStringList Types(const QList<SparkplugMessage>& messages)
{
    QStringList types;
    for (const SparkplugMessage& m : messages)
        types << m.topic.section(QLatin1Char('/'), 2, 2);
    return types;
}

// The empty third name means no primary host, so a node made with it is born as soon as it is
// connected.
const SparkplugNames Names{QStringLiteral("Plant1"), QStringLiteral("B7"), {}};

} // namespace

// Each test that needs a node makes its own, mostly with a bdSeq file in a fresh temporary folder,
// so no test depends on what another left behind.
class TestEdgeNode : public QObject {
    Q_OBJECT

private slots:
    // Device births and deaths count as state topics; device data and the node's own birth do not.
    // The namespace has to match as a whole part, so "spBv1.0x" is not Sparkplug although it
    // begins the same way.
    void Topics()
    {
        QCOMPARE(NodeTopic(Names, NodeMessage::Birth), QStringLiteral("spBv1.0/Plant1/NBIRTH/B7"));
        QCOMPARE(NodeTopic(Names, NodeMessage::Command), QStringLiteral("spBv1.0/Plant1/NCMD/B7"));
        QCOMPARE(DeviceTopic(Names, DeviceMessage::Data, 247), QStringLiteral("spBv1.0/Plant1/DDATA/B7/station247"));
        QCOMPARE(HostStateTopic({{}, {}, QStringLiteral("scada")}), QStringLiteral("spBv1.0/STATE/scada"));
        QVERIFY(IsDeviceStateTopic(DeviceTopic(Names, DeviceMessage::Birth, 1)));
        QVERIFY(IsDeviceStateTopic(DeviceTopic(Names, DeviceMessage::Death, 1)));
        QVERIFY(!IsDeviceStateTopic(DeviceTopic(Names, DeviceMessage::Data, 1)));
        QVERIFY(!IsDeviceStateTopic(NodeTopic(Names, NodeMessage::Birth)));
        QVERIFY(IsSparkplugTopic(NodeTopic(Names, NodeMessage::Data)));
        QVERIFY(!IsSparkplugTopic(QStringLiteral("vx2810/B7/1/alarm")));
        QVERIFY(!IsSparkplugTopic(QStringLiteral("spBv1.0x/G/NDATA/B7")));
    }

    // The channels as the tiles read them; one not read is null with a bad quality, never a value.
    void DeviceMetrics()
    {
        DeviceReading sample;
        sample.timeMs = Time.toMSecsSinceEpoch();
        // Registers hold hundredths: 1234 is told as 12.34 and 5 as 0.05. 65534 becomes 655.34,
        // which holds only if the value is read as unsigned.
        sample.registers = {std::uint16_t(1234), std::uint16_t(5), std::nullopt, std::uint16_t(65534)};
        sample.verdict = QStringLiteral("short");
        // One case for each channel: two codes with a name, one never read, and one without a
        // name. The last two must both leave engUnit out.
        const ChannelUnits units{4, 5, std::nullopt, 99};
        const Payload birth = Decoded(DeviceBirthPayload(sample, units));
        QCOMPARE(birth.timestamp(), std::uint64_t(Time.toMSecsSinceEpoch()));
        // The payload is built without a seq, because the number is only known when the message
        // goes out; Sequenced adds it then.
        QVERIFY(!birth.has_seq());
        const Metric* ch1 = Find(birth, "ch1");
        QVERIFY(ch1);
        QCOMPARE(ch1->datatype(), SparkplugType::Double);
        QCOMPARE(ch1->double_value(), 12.34);
        QCOMPARE(Property(*ch1, "engUnit"), std::optional<QString>(QStringLiteral("V")));
        QCOMPARE(Find(birth, "ch2")->double_value(), 0.05);
        QCOMPARE(Property(*Find(birth, "ch2"), "engUnit"), std::optional<QString>(QStringLiteral("mA")));
        const Metric* ch3 = Find(birth, "ch3");
        QVERIFY(ch3->is_null());
        // Null means the flag is set and no value is present at all, yet the datatype stays, so a
        // reader still knows what the metric holds.
        QCOMPARE(ch3->value_case(), Metric::VALUE_NOT_SET);
        QCOMPARE(ch3->datatype(), SparkplugType::Double);
        QCOMPARE(Property(*ch3, "Quality"), std::optional<QString>(QStringLiteral("0")));
        QCOMPARE(Property(*ch3, "engUnit"), std::nullopt); // never read
        QCOMPARE(Find(birth, "ch4")->double_value(), 655.34);
        QCOMPARE(Property(*Find(birth, "ch4"), "engUnit"), std::nullopt); // a code the legend does not name
        QCOMPARE(Find(birth, "verdict")->string_value(), std::string("short"));
        // The sample was given no response time, so this metric is null too and not 0.
        QVERIFY(Find(birth, "response_ms")->is_null());

        const Payload data = Decoded(DeviceDataPayload(sample));
        // Data repeats the full set of metrics from the birth; only the unit property is dropped.
        QCOMPARE(data.metrics_size(), birth.metrics_size());
        QCOMPARE(Property(*Find(data, "ch1"), "engUnit"), std::nullopt); // told once, in the birth
        QVERIFY(Find(data, "ch3")->is_null());
    }

    // 127 and 128 lie on either side of the point where a protobuf varint grows from one byte to
    // two; 0 and 255 are the ends of the seq range.
    void SeqAppended_data()
    {
        QTest::addColumn<int>("seq");
        QTest::addColumn<bool>("historical");
        for (int seq : {0, 1, 127, 128, 255}) {
            QTest::addRow("%d", seq) << seq << false;
            QTest::addRow("%d historical", seq) << seq << true;
        }
    }
    // Sequenced takes an already serialised payload. Its result has to equal what protobuf itself
    // gives when the seq, and for historical data the flag on each metric, are set on the parsed
    // message.
    void SeqAppended()
    {
        QFETCH(int, seq);
        QFETCH(bool, historical);
        DeviceReading sample;
        sample.timeMs = Time.toMSecsSinceEpoch();
        sample.registers = {std::uint16_t(1), std::uint16_t(2), std::uint16_t(3), std::uint16_t(4)};
        const QByteArray plain = DeviceDataPayload(sample);
        const Payload sent = Decoded(Sequenced(plain, std::uint8_t(seq), historical));
        QCOMPARE(sent.seq(), std::uint64_t(seq));
        Payload expected = Decoded(plain);
        expected.set_seq(std::uint64_t(seq));
        for (Metric& metric : *expected.mutable_metrics()) {
            if (historical)
                metric.set_is_historical(true);
        }
        // Both sides are serialised by the same library here, so a different field order in the
        // bytes sent would not fail the test.
        QCOMPARE(sent.SerializeAsString(), expected.SerializeAsString());
    }

    // A station is born when it first answers, sends data while it answers or
    // until it is dead, dies after the line's misses in a row, and is born again.
    void StationLife()
    {
        QTemporaryDir dir;
        EdgeNode node(Names, dir.filePath(QStringLiteral("bdseq")));
        // A station that has never answered has no birth, so a miss has nothing to tell.
        QCOMPARE(Types(node.Take(Missed(3))), QStringList{});
        QCOMPARE(Types(node.Take(Poll(3, {100, 200, 300, 400}))), QStringList{"DBIRTH"});
        QCOMPARE(Types(node.Take(Poll(3, {101, 201, 301, 401}))), QStringList{"DDATA"});
        // The first miss does not kill the station; it sends data whose channels are null.
        const QList<SparkplugMessage> missed = node.Take(Missed(3));
        QCOMPARE(Types(missed), QStringList{"DDATA"});
        QVERIFY(Find(Decoded(missed[0].payload), "ch1")->is_null());
        // An exception reply carries no measurement but proves that the station is there, so the
        // earlier miss no longer counts.
        QCOMPARE(Types(node.Take(Poll(3, {1, 2, 3, 4}, VerdictKind::Exception))), QStringList{"DDATA"}); // there
        QCOMPARE(Types(node.Take(Missed(3))), QStringList{"DDATA"});
        // A short reply still sends data but does not clear the misses: the miss before it and the
        // one after it together with it bring the death below.
        QCOMPARE(Types(node.Take(Poll(3, {1, 2}, VerdictKind::Short))), QStringList{"DDATA"});
        const QList<SparkplugMessage> death = node.Take(Missed(3));
        QCOMPARE(Types(death), QStringList{"DDEATH"});
        QCOMPARE(death[0].topic, QStringLiteral("spBv1.0/Plant1/DDEATH/B7/station3"));
        // Death is told once; further misses of a dead station are silent.
        QCOMPARE(Types(node.Take(Missed(3))), QStringList{});
        // A short reply is not enough to bring a dead station back. It takes a good poll, as the
        // next step shows.
        QCOMPARE(Types(node.Take(Poll(3, {5}, VerdictKind::Short))), QStringList{});
        const QList<SparkplugMessage> back = node.Take(Poll(3, {102, 202, 302, 402}));
        QCOMPARE(Types(back), QStringList{"DBIRTH"});
        QCOMPARE(Find(Decoded(back[0].payload), "ch1")->double_value(), 1.02);
        QCOMPARE(Find(Decoded(back[0].payload), "verdict")->string_value(), std::string("ok"));
    }

    // Units read from the instrument's parameters are told in a new birth of a live station.
    void UnitsRebirthTheDevice()
    {
        QTemporaryDir dir;
        EdgeNode node(Names, dir.filePath(QStringLiteral("bdseq")));
        QCOMPARE(Types(node.Take(Units(4, 0, 4))), QStringList{}); // not yet answered a poll
        // The birth itself is not looked at here; it only makes the station live, so that the next
        // unit read has something to renew.
        node.Take(Poll(4, {100, 200, 300, 400}));
        const QList<SparkplugMessage> birth = node.Take(Units(4, 1, 5));
        QCOMPARE(Types(birth), QStringList{"DBIRTH"});
        QCOMPARE(Property(*Find(Decoded(birth[0].payload), "ch2"), "engUnit"),
                 std::optional<QString>(QStringLiteral("mA")));
        QCOMPARE(Types(node.Take(Units(4, 1, 5))), QStringList{}); // unchanged
        // Nothing was read for this channel before, so a good read would have been news. Only the
        // bad verdict keeps it from causing a birth.
        ExchangeRecord failed = Units(4, 2, 0);
        failed.verdict.kind = VerdictKind::BadCheckValue;
        QCOMPARE(Types(node.Take(failed)), QStringList{});
        // 65535 is read with the signed rule: 0, temperature.
        const QList<SparkplugMessage> again = node.Take(Units(4, 3, 65535));
        QCOMPARE(Property(*Find(Decoded(again[0].payload), "ch4"), "engUnit"),
                 std::optional<QString>(QStringLiteral("°C")));
    }

    // NBIRTH has seq 0 and the connection's bdSeq; every later message of the session one more, wrapping at 255.
    void BirthsAndSeq()
    {
        QTemporaryDir dir;
        EdgeNode node(Names, dir.filePath(QStringLiteral("bdseq")));
        QVERIFY(node.Open().isEmpty());
        // Records taken before any connection still count: three requests with one unanswered are
        // the line totals in the NBIRTH below. Station 9 never answered and therefore gets no
        // DBIRTH.
        node.Take(Poll(1, {1, 2, 3, 4}));
        node.Take(Poll(2, {1, 2, 3, 4}));
        node.Take(Missed(9));
        // Has to come before Will, since the will carries the bdSeq that this call takes, and the
        // NBIRTH must repeat the same number.
        QVERIFY(node.NewConnection().isEmpty());
        QCOMPARE(node.WillTopic(), QStringLiteral("spBv1.0/Plant1/NDEATH/B7"));
        QCOMPARE(Find(Decoded(node.Will(0)), "bdSeq")->long_value(), std::uint64_t(0));
        QVERIFY(!node.Live());
        // The second argument is the first outbox number that belongs to this session. Outgoing
        // compares the number of each message with it, so 50 below counts as new.
        const QList<SparkplugMessage> births = node.Connected(1000, 50);
        QVERIFY(node.Live());
        QCOMPARE(Types(births), (QStringList{"NBIRTH", "DBIRTH", "DBIRTH"}));
        const Payload nbirth = Decoded(births[0].payload);
        QCOMPARE(nbirth.seq(), std::uint64_t(0));
        QCOMPARE(Find(nbirth, "bdSeq")->long_value(), std::uint64_t(0));
        QCOMPARE(Find(nbirth, RebirthMetric)->boolean_value(), false);
        QVERIFY(Find(nbirth, "Properties/Software Version")->has_string_value());
        QCOMPARE(Find(nbirth, "Line/Requests")->long_value(), std::uint64_t(3));
        QCOMPARE(Find(nbirth, "Line/No Reply")->long_value(), std::uint64_t(1));
        // The births are numbered in the order they are listed: NBIRTH 0, station 1 gets 1,
        // station 2 gets 2.
        QCOMPARE(Decoded(births[2].payload).seq(), std::uint64_t(2));
        QCOMPARE(births[2].topic, QStringLiteral("spBv1.0/Plant1/DBIRTH/B7/station2"));

        const QByteArray data = node.Take(Poll(1, {5, 6, 7, 8}))[0].payload;
        // Births used 0 to 2, so data begins at 3. The loop runs to 260 to pass the wrap: 255 is
        // followed by 0 for 256, and the last message has seq 4.
        for (int expected = 3; expected < 256 + 5; ++expected) {
            const std::optional<QByteArray> sent = node.Outgoing(DeviceTopic(Names, DeviceMessage::Data, 1), data, 50);
            QVERIFY(sent);
            QCOMPARE(Decoded(*sent).seq(), std::uint64_t(expected % 256));
        }

        // A lost connection: the next births carry the next bdSeq and begin at seq 0 again.
        node.Lost();
        QVERIFY(!node.Live());
        // Each connection takes a new bdSeq, 1 after the 0 above, which ties a will to the births
        // of its own connection.
        node.NewConnection();
        const QList<SparkplugMessage> again = node.Connected(2000, 60);
        QCOMPARE(Find(Decoded(again[0].payload), "bdSeq")->long_value(), std::uint64_t(1));
        QCOMPARE(Decoded(again[0].payload).seq(), std::uint64_t(0));
    }

    // What the outbox held from before the births: data is sent as historical,
    // an earlier birth or death not at all (the births tell the present).
    void HeldFromAnEarlierSession()
    {
        QTemporaryDir dir;
        EdgeNode node(Names, dir.filePath(QStringLiteral("bdseq")));
        node.NewConnection();
        // Messages numbered below 100 are from before these births. No station has answered, so
        // the only birth is the NBIRTH with seq 0.
        node.Connected(0, 100);
        const QByteArray data = DeviceDataPayload(DeviceReading{Time.toMSecsSinceEpoch(), {}, {}, {}});
        const QString dbirth = DeviceTopic(Names, DeviceMessage::Birth, 1);
        const QString ddeath = DeviceTopic(Names, DeviceMessage::Death, 1);
        const QString ddata = DeviceTopic(Names, DeviceMessage::Data, 1);
        const QString ndata = NodeTopic(Names, NodeMessage::Data);
        // nullopt tells the caller to send nothing. The two held messages dropped here must not
        // use up a seq, or the host would see a gap; the next message proves it by having seq 1.
        QCOMPARE(node.Outgoing(dbirth, data, 99), std::nullopt);
        QCOMPARE(node.Outgoing(ddeath, DeviceDeathPayload(0), 42), std::nullopt);
        const Payload old = Decoded(*node.Outgoing(ddata, data, 99));
        QCOMPARE(old.seq(), std::uint64_t(1));
        QVERIFY(old.metrics(0).is_historical());
        // Node data is marked in the same way as device data. It takes seq 2, which is why the
        // next one has 3.
        QVERIFY(Decoded(*node.Outgoing(ndata, node.Summary(0).payload, 7)).metrics(0).is_historical());
        // Number 100 is exactly the limit and already counts as belonging to this session.
        const Payload now = Decoded(*node.Outgoing(ddata, data, 100));
        QCOMPARE(now.seq(), std::uint64_t(3));
        QVERIFY(!now.metrics(0).is_historical());
        // A birth from the present session does go out, and takes seq 4.
        QVERIFY(node.Outgoing(dbirth, data, 101));
        // An alarm's JSON beside them goes as it is and takes no seq.
        const QByteArray alarm = "{\"seq\":7,\"active\":[]}";
        QCOMPARE(node.Outgoing(QStringLiteral("vx2810/B7/1/alarm"), alarm, 102), std::optional<QByteArray>(alarm));
        QCOMPARE(node.Outgoing(QStringLiteral("vx2810/B7/1/alarm"), alarm, 50), std::optional<QByteArray>(alarm));
        // Seq 5 follows the birth's 4 directly, so neither of the two alarms between them took a
        // number.
        QCOMPARE(Decoded(*node.Outgoing(ddata, data, 103)).seq(), std::uint64_t(5));
    }

    // With a primary host, nothing is born until its STATE says online; offline holds the data again.
    void PrimaryHost()
    {
        QTemporaryDir dir;
        SparkplugNames names = Names;
        names.primaryHost = QStringLiteral("scada");
        EdgeNode node(names, dir.filePath(QStringLiteral("bdseq")));
        // The host's STATE topic is subscribed to only because a primary host is named; the
        // command topic comes first.
        QCOMPARE(node.Subscriptions(), (QStringList{"spBv1.0/Plant1/NCMD/B7", "spBv1.0/STATE/scada"}));
        node.Take(Poll(1, {1, 2, 3, 4}));
        node.NewConnection();
        // Being connected is not enough here: the births wait for the host and come from Hear
        // instead.
        QVERIFY(node.Connected(0, 1).isEmpty());
        QVERIFY(!node.Live());
        const QString state = HostStateTopic(names);
        EdgeNode::Heard heard = node.Hear(state, "{\"online\":true,\"timestamp\":200}", 0, 1);
        QCOMPARE(Types(heard.births), (QStringList{"NBIRTH", "DBIRTH"}));
        QVERIFY(node.Live());
        QVERIFY(node.Hear(state, "{\"online\":true,\"timestamp\":300}", 0, 1).births.isEmpty()); // still online
        // Its timestamp 100 is older than the 300 already heard, so an offline message that
        // arrives late cannot stop a live node.
        QVERIFY(node.Hear(state, "{\"online\":false,\"timestamp\":100}", 0, 1).births.isEmpty()); // stale
        QVERIFY(node.Live());
        heard = node.Hear(state, "{\"online\":false,\"timestamp\":400}", 0, 1);
        QVERIFY(heard.births.isEmpty());
        QVERIFY(!node.Live());
        // A rebirth asked for while the host is offline waits for the host.
        QVERIFY(node.Hear(NodeTopic(names, NodeMessage::Command), RebirthCommand(), 0, 1).births.isEmpty());
        // An unreadable STATE is reported and changes nothing: the node stays as the last good
        // message left it.
        heard = node.Hear(state, "garbage", 0, 1);
        QCOMPARE(heard.problems.size(), 1);
        QVERIFY(!node.Live());
        // Coming back online gives full births again, device included, although the connection was
        // never lost.
        heard = node.Hear(state, "{\"online\":true,\"timestamp\":500}", 0, 1);
        QCOMPARE(Types(heard.births), (QStringList{"NBIRTH", "DBIRTH"}));
        QVERIFY(node.Live());
        // Another host's state is not this one's.
        QVERIFY(node.Hear(QStringLiteral("spBv1.0/STATE/other"), "{\"online\":false,\"timestamp\":900}", 0, 1)
                    .problems.isEmpty());
        QVERIFY(node.Live());
        // Lost: the host's STATE is waited for again.
        node.Lost();
        node.NewConnection();
        // The host was online when the connection was lost, but that is not carried over to the
        // new one.
        QVERIFY(node.Connected(0, 1).isEmpty());
    }

    // A rebirth request gives new births within the same connection: seq starts over while bdSeq
    // stays. Without a connection, or when addressed to another node, it gives nothing.
    void RebirthOnCommand()
    {
        QTemporaryDir dir;
        EdgeNode node(Names, dir.filePath(QStringLiteral("bdseq")));
        const QString ncmd = NodeTopic(Names, NodeMessage::Command);
        QVERIFY(node.Hear(ncmd, RebirthCommand(), 0, 1).births.isEmpty()); // not connected
        node.Take(Poll(1, {1, 2, 3, 4}));
        node.NewConnection();
        const QList<SparkplugMessage> first = node.Connected(0, 1);
        // Moves the seq past the births, so that the 0 checked below is a real restart. The
        // payload only has to be one that can take a seq.
        node.Outgoing(DeviceTopic(Names, DeviceMessage::Data, 1), DeviceDeathPayload(0), 1);
        const EdgeNode::Heard heard = node.Hear(ncmd, RebirthCommand(), 0, 5);
        QCOMPARE(Types(heard.births), (QStringList{"NBIRTH", "DBIRTH"}));
        QCOMPARE(Decoded(heard.births[0].payload).seq(), std::uint64_t(0));
        QCOMPARE(Find(Decoded(heard.births[0].payload), "bdSeq")->long_value(),
                 Find(Decoded(first[0].payload), "bdSeq")->long_value()); // the same connection
        // Bytes that are no payload give one problem and no births.
        const EdgeNode::Heard bad = node.Hear(ncmd, "\x0a\x05", 0, 5);
        QVERIFY(bad.births.isEmpty());
        QCOMPARE(bad.problems.size(), 1);
        QVERIFY(node.Hear(QStringLiteral("spBv1.0/Plant1/NCMD/other"), RebirthCommand(), 0, 5).births.isEmpty());
    }

    // bdSeq goes on from the last run's, wraps after 255, and starts at 0 from a damaged file.
    void BdSeqKept_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("first");
        QTest::addColumn<bool>("problem");
        // In this row no file is written at all, which is a normal first run. The "empty" row has
        // a file with nothing in it, and that is a problem.
        QTest::newRow("none") << QByteArray() << 0 << false;
        QTest::newRow("7") << QByteArray("7\n") << 8 << false;
        // The file holds the last number used, so 255 is valid and leads on to 0, while 256 is out
        // of range and counts as damage.
        QTest::newRow("255") << QByteArray("255\n") << 0 << false;
        QTest::newRow("256") << QByteArray("256\n") << 0 << true;
        QTest::newRow("negative") << QByteArray("-1\n") << 0 << true;
        QTest::newRow("words") << QByteArray("seven\n") << 0 << true;
        QTest::newRow("empty") << QByteArray("") << 0 << true;
    }
    void BdSeqKept()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, first);
        QFETCH(bool, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bdseq"));
        // The tag decides, because the byte arrays of "none" and "empty" compare equal. Leaving
        // this block closes the file, so its content is written out before the node reads it.
        if (QTest::currentDataTag() != QByteArray("none")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        EdgeNode node(Names, path);
        // A non-empty result from Open is the report of a problem; the node can be used all the
        // same.
        QCOMPARE(!node.Open().isEmpty(), problem);
        QVERIFY(node.NewConnection().isEmpty());
        QCOMPARE(int(node.BdSeq()), first);
        QVERIFY(node.NewConnection().isEmpty());
        QCOMPARE(int(node.BdSeq()), (first + 1) % 256);
        // A second node on the same file acts as the next run. From "7" the first node takes 8 and
        // 9 and this one 10, so the number is stored at each connection. Damaged files have been
        // replaced by then, and Open has nothing to report.
        EdgeNode next(Names, path);
        QVERIFY(next.Open().isEmpty());
        next.NewConnection();
        QCOMPARE(int(next.BdSeq()), (first + 2) % 256);
    }

    // A bdSeq that cannot be stored is reported once by NewConnection. Open finds no file there,
    // which is no problem in itself.
    void BdSeqUnwritable()
    {
        EdgeNode node(Names, QStringLiteral("/nonexistent-folder/bdseq"));
        QVERIFY(node.Open().isEmpty());
        QCOMPARE(node.NewConnection().size(), 1);
        QCOMPARE(int(node.BdSeq()), 0); // still connects
    }

private:
    // The command a host sends to ask for new births: a single boolean metric, set to true.
    static QByteArray RebirthCommand()
    {
        Payload payload;
        Metric* metric = payload.add_metrics();
        metric->set_name(RebirthMetric);
        metric->set_datatype(SparkplugType::Boolean);
        metric->set_boolean_value(true);
        const std::string s = payload.SerializeAsString();
        // The length is passed along because a serialised payload can contain zero bytes, at which
        // a plain C string would end.
        return QByteArray(s.data(), qsizetype(s.size()));
    }
};

// Runs with a core application object only, so no display is needed.
QTEST_GUILESS_MAIN(TestEdgeNode)
#include "test_edge_node.moc"
