/*
 * Checks the text sent over MQTT: topic strings, the JSON and Influx line-protocol bodies, and the
 * code string for each listed verdict. Config() and Poll() build fixed inputs, the functions from
 * Payloads.h and VerdictTable.h turn them into text, and the result is compared byte for byte, so
 * key order, number formatting and escaping are all part of the expectation. No broker is
 * contacted and the tests share no state, so they can run in any order.
 */
#include "diagnostics/VerdictTable.h"
#include "telemetry/Payloads.h"

#include <QtTest>

namespace {

MqttConfig Config(PayloadFormat format)
{
    MqttConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = 1883;
    c.bench = QStringLiteral("B 7");
    c.prefix = QStringLiteral("vx2810/B7");
    c.format = format;
    return c;
}

// Station and end time are fixed because the expected strings contain them. An empty
// responseMicros stands for a poll without a measured reply time.
ExchangeRecord Poll(QList<std::uint16_t> registers, VerdictKind verdict, std::optional<std::int64_t> responseMicros)
{
    ExchangeRecord r;
    r.kind = ExchangeKind::MeasurementPoll;
    r.station = 3;
    r.registers = registers;
    r.verdict.kind = verdict;
    r.responseMicros = responseMicros;
    // The explicit UTC offset keeps the expected text independent of the machine's time zone. JSON
    // keeps the local form with +08:00, while Influx needs the instant: 01:30:05.120 UTC, which is
    // 1798853405120000000 ns since the Unix epoch.
    r.ended = QDateTime(QDate(2027, 1, 2), QTime(9, 30, 5, 120), Qt::OffsetFromUTC, 8 * 3600);
    return r;
}

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with its _data slot by name, so
// renaming one of a pair means renaming the other.
class TestPayloads : public QObject {
    Q_OBJECT

private slots:
    void Topics()
    {
        const MqttConfig c = Config(PayloadFormat::Json);
        QCOMPARE(StatusTopic(c), QStringLiteral("vx2810/B7/status"));
        QCOMPARE(ReadingTopic(c, 3), QStringLiteral("vx2810/B7/3/reading"));
        QCOMPARE(LineTopic(c, 247), QStringLiteral("vx2810/B7/247/line"));
        QCOMPARE(AlarmTopic(c, 2), QStringLiteral("vx2810/B7/2/alarm"));
        QCOMPARE(PortTopic(c), QStringLiteral("vx2810/B7/port"));
    }

    void Port_data()
    {
        QTest::addColumn<LineState>("state");
        QTest::addColumn<QByteArray>("payload");
        const QByteArray head = "{\"epoch\":3,\"seq\":4,\"time\":\"2027-01-02T09:30:05.120+08:00\",\"port\":";
        QTest::newRow("before any poll") << LineState{} << head + "\"open\",\"stations\":{}}";
        QTest::newRow("one station") << LineState{true, {{2, StationState::Answering}}}
                                     << head + "\"open\",\"stations\":{\"2\":\"answering\"}}";
        // Stations are given out of order and must come out numerically. Sorting the keys as text
        // would put "247" before "5".
        QTest::newRow("gone, in address order")
            << LineState{false, {{247, StationState::Dead}, {2, StationState::Answering}, {5, StationState::Silent}}}
            << head + "\"gone\",\"stations\":{\"2\":\"answering\",\"5\":\"silent\",\"247\":\"dead\"}}";
    }
    void Port()
    {
        QFETCH(LineState, state);
        QFETCH(QByteArray, payload);
        const QDateTime time(QDate(2027, 1, 2), QTime(9, 30, 5, 120), Qt::OffsetFromUTC, 8 * 3600);
        QCOMPARE(PortPayload({3, 4}, time, state), payload);
    }

    void Alarm_data()
    {
        QTest::addColumn<QString>("active");
        QTest::addColumn<QByteArray>("payload");
        const QByteArray head = "{\"epoch\":1767000000,\"seq\":9,\"time\":\"2027-01-02T09:30:05.120+08:00\",\"station\":2,\"active\":";
        // A null string must give an empty array. A plain split on ';' would yield one empty
        // element, and so [""].
        QTest::newRow("none") << QString() << head + "[]}";
        QTest::newRow("one") << QStringLiteral("ch2:high") << head + "[\"ch2:high\"]}";
        QTest::newRow("two") << QStringLiteral("ch2:high;ch4:stale") << head + "[\"ch2:high\",\"ch4:stale\"]}";
    }
    void Alarm()
    {
        QFETCH(QString, active);
        QFETCH(QByteArray, payload);
        const QDateTime time(QDate(2027, 1, 2), QTime(9, 30, 5, 120), Qt::OffsetFromUTC, 8 * 3600);
        QCOMPARE(AlarmPayload({1767000000, 9}, time, 2, active), payload);
    }

    // Each row pairs a format and a record with the exact payload. The format travels as int and
    // is cast back in Reading().
    void Reading_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<ExchangeRecord>("record");
        QTest::addColumn<QByteArray>("payload");
        // Five registers go in but only the first four are published, so 77 must not appear.
        // Channel values are hundredths of the raw register (1234 gives 12.34, 5 gives 0.05). Raw
        // 65535 is expected as channel value 0, with the raw field still showing 65535.
        const ExchangeRecord good = Poll({1234, 5, 65535, 0, 77}, VerdictKind::Good, 12345);
        // Two registers are present, yet with a Short verdict neither may be published, not even
        // as raw values.
        const ExchangeRecord shortReply = Poll({1234, 2000}, VerdictKind::Short, std::nullopt);
        const ExchangeRecord otherStation = Poll({1234, 5, 65535, 0}, VerdictKind::OtherStation, 12345);
        QTest::newRow("json good") << int(PayloadFormat::Json) << good
                                   << QByteArray("{\"epoch\":7,\"seq\":41,\"time\":\"2027-01-02T09:30:05.120+08:00\",\"station\":3,"
                                                 "\"ch\":[12.34,0.05,0,0],\"raw\":[1234,5,65535,0],\"verdict\":\"ok\","
                                                 "\"response_ms\":12.345}");
        // JSON keeps four array slots filled with null so that positions still match channels, but
        // leaves out response_ms entirely when there is no time.
        QTest::newRow("json short, no reply time")
            << int(PayloadFormat::Json) << shortReply
            << QByteArray("{\"epoch\":7,\"seq\":41,\"time\":\"2027-01-02T09:30:05.120+08:00\",\"station\":3,"
                          "\"ch\":[null,null,null,null],\"raw\":[null,null,null,null],\"verdict\":\"short\"}");
        QTest::newRow("json other station: what the frame held, no channels")
            << int(PayloadFormat::Json) << otherStation
            << QByteArray("{\"epoch\":7,\"seq\":41,\"time\":\"2027-01-02T09:30:05.120+08:00\",\"station\":3,"
                          "\"ch\":[null,null,null,null],\"raw\":[1234,5,65535,0],\"verdict\":\"other_station\","
                          "\"response_ms\":12.345}");
        QTest::newRow("influx good") << int(PayloadFormat::Influx) << good
                                     << QByteArray("vx2810_reading,bench=B\\ 7,station=3 epoch=7i,seq=41i,ch1=12.34,raw1=1234i,"
                                                   "ch2=0.05,raw2=5i,ch3=0,raw3=65535i,ch4=0,raw4=0i,verdict=\"ok\","
                                                   "response_ms=12.345 1798853405120000000");
        // Line protocol has no null, so absent channels, raw values and reply time are dropped as
        // fields. Epoch, seq and verdict remain, so the point still has fields to carry.
        QTest::newRow("influx short") << int(PayloadFormat::Influx) << shortReply
                                      << QByteArray("vx2810_reading,bench=B\\ 7,station=3 epoch=7i,seq=41i,"
                                                    "verdict=\"short\" 1798853405120000000");
        QTest::newRow("influx other station") << int(PayloadFormat::Influx) << otherStation
                                              << QByteArray("vx2810_reading,bench=B\\ 7,station=3 epoch=7i,seq=41i,"
                                                            "raw1=1234i,raw2=5i,raw3=65535i,raw4=0i,"
                                                            "verdict=\"other_station\",response_ms=12.345 "
                                                            "1798853405120000000");
    }

    void Reading()
    {
        QFETCH(int, format);
        QFETCH(ExchangeRecord, record);
        QFETCH(QByteArray, payload);
        // ReadingPayload returns an optional. Wrapping the expected bytes the same way makes an
        // empty result fail the comparison instead of being dereferenced.
        QCOMPARE(ReadingPayload(Config(PayloadFormat(format)), {7, 41}, record), std::optional<QByteArray>(payload));
    }

    // The record is a complete, good exchange with only its kind changed, so the empty result can
    // come only from the kind.
    void OnlyPollsAreReadings()
    {
        ExchangeRecord read = Poll({1, 2, 3, 4}, VerdictKind::Good, 1000);
        read.kind = ExchangeKind::ParameterRead;
        QVERIFY(!ReadingPayload(Config(PayloadFormat::Json), {1, 1}, read));
    }

    // These codes are what the payloads carry as "verdict", so changing one changes the published
    // data. Some differ from the enumerator: Good is "ok" and BadCheckValue is "bad_crc".
    void VerdictNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("good") << int(VerdictKind::Good) << "ok";
        QTest::newRow("no reply") << int(VerdictKind::NoReply) << "no_reply";
        QTest::newRow("short") << int(VerdictKind::Short) << "short";
        QTest::newRow("crc") << int(VerdictKind::BadCheckValue) << "bad_crc";
        QTest::newRow("station") << int(VerdictKind::OtherStation) << "other_station";
        QTest::newRow("function") << int(VerdictKind::OtherFunction) << "other_function";
        QTest::newRow("exception") << int(VerdictKind::Exception) << "exception";
        QTest::newRow("extra") << int(VerdictKind::ExtraBytes) << "extra_bytes";
        QTest::newRow("late") << int(VerdictKind::Late) << "late";
    }

    void VerdictNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        Verdict v;
        v.kind = VerdictKind(kind);
        QCOMPARE(VerdictCode(v), name);
    }

    // The counters that are set all differ, so two swapped fields would show up. They need not add
    // up to requests. The exceptions counter is left unset and must still be written as 0.
    void LineSummaries()
    {
        LineSummary s;
        s.time = QDateTime(QDate(2027, 1, 2), QTime(9, 30, 0), Qt::OffsetFromUTC, -5 * 3600);
        s.station = 1;
        s.requests = 10;
        s.good = 7;
        s.noReply = 2;
        s.checkErrors = 1;
        s.incomplete = 4;
        s.late = 5;
        s.other = 6;
        s.lastResponseMs = 40.5;
        s.dropped = 3;
        QCOMPARE(LinePayload(Config(PayloadFormat::Json), {2, 9}, s),
                 QByteArray("{\"epoch\":2,\"seq\":9,\"time\":\"2027-01-02T09:30:00.000-05:00\",\"station\":1,\"requests\":10,"
                            "\"good\":7,\"no_reply\":2,\"check_errors\":1,\"exceptions\":0,\"incomplete\":4,\"late\":5,"
                            "\"other\":6,\"dropped\":3,"
                            "\"last_response_ms\":40.5}"));
        // With no last response time, the Influx line must omit last_response_ms and end its
        // fields at dropped. The timestamp is 14:30:00 UTC in nanoseconds, five hours ahead of the
        // local 09:30.
        s.lastResponseMs.reset();
        QCOMPARE(LinePayload(Config(PayloadFormat::Influx), {2, 9}, s),
                 QByteArray("vx2810_line,bench=B\\ 7,station=1 epoch=2i,seq=9i,requests=10i,good=7i,no_reply=2i,check_errors=1i,"
                            "exceptions=0i,incomplete=4i,late=5i,other=6i,dropped=3i 1798900200000000000"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPayloads)
#include "test_payloads.moc"
