/*
 * Checks how messages from a Sparkplug host are read: node commands as protobuf and host states as
 * JSON. Both tests are tables that pair raw bytes with the expected result, and many rows are
 * malformed on purpose. Bad input has to come back as a problem text beside a harmless result and
 * must never be taken for a request or a state.
 */
#include "SparkplugPayload.pb.h"
#include "telemetry/sparkplug/HostMessages.h"
#include "telemetry/sparkplug/SparkplugPayloads.h"

#include <QtTest>

namespace {

using Payload = vx::sparkplug::Payload;

// Copies by length, since the serialised form may contain zero bytes.
QByteArray Bytes(const Payload& payload)
{
    const std::string s = payload.SerializeAsString();
    return QByteArray(s.data(), qsizetype(s.size()));
}

// A payload with one metric that has no value yet; callers add it. Without a type the datatype
// field is left out altogether, which is not the same as setting it to 0.
Payload Command(const char* name, std::optional<std::uint32_t> type)
{
    Payload payload;
    payload.set_timestamp(1700000000000);
    auto* metric = payload.add_metrics();
    metric->set_name(name);
    if (type)
        metric->set_datatype(*type);
    return payload;
}

// Value and datatype are set apart from each other, so a row can make them disagree.
Payload Rebirth(bool value, std::optional<std::uint32_t> type = SparkplugType::Boolean)
{
    Payload payload = Command(RebirthMetric, type);
    payload.mutable_metrics(0)->set_boolean_value(value);
    return payload;
}

} // namespace

class TestHostMessages : public QObject {
    Q_OBJECT

private slots:
    // A row fails to ask for a rebirth either quietly, with 0 problems, or as something wrong,
    // with 1.
    void NodeCommands_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("rebirth");
        QTest::addColumn<int>("problems");

        QTest::newRow("rebirth") << Bytes(Rebirth(true)) << true << 0;
        // The datatype may be missing, but when it is there it has to be Boolean, as a later row
        // shows.
        QTest::newRow("rebirth, no datatype") << Bytes(Rebirth(true, std::nullopt)) << true << 0;
        // A well-formed command that asks for nothing, so there is no problem to report.
        QTest::newRow("rebirth false") << Bytes(Rebirth(false)) << false << 0;
        // No bytes at all is a valid protobuf message without metrics.
        QTest::newRow("empty payload") << QByteArray() << false << 0;

        // A text "true" is not converted, and neither is the number 1 in the next case.
        Payload asString = Command(RebirthMetric, SparkplugType::String);
        asString.mutable_metrics(0)->set_string_value("true");
        QTest::newRow("rebirth as a string") << Bytes(asString) << false << 1;
        Payload asInt = Command(RebirthMetric, SparkplugType::Int32);
        asInt.mutable_metrics(0)->set_int_value(1);
        QTest::newRow("rebirth as a number") << Bytes(asInt) << false << 1;
        Payload typedWrong = Rebirth(true, SparkplugType::Int32);
        QTest::newRow("boolean value, other datatype") << Bytes(typedWrong) << false << 1;
        // The value true is still in the metric, but the null flag outweighs it.
        Payload null = Rebirth(true);
        null.mutable_metrics(0)->set_is_null(true);
        QTest::newRow("rebirth null") << Bytes(null) << false << 1;
        QTest::newRow("rebirth without a value") << Bytes(Command(RebirthMetric, SparkplugType::Boolean)) << false
                                                 << 1;

        Payload reboot = Command("Node Control/Reboot", SparkplugType::Boolean);
        reboot.mutable_metrics(0)->set_boolean_value(true);
        QTest::newRow("another command") << Bytes(reboot) << false << 1;
        // Metrics are judged one by one: the unknown command is reported and the rebirth after it
        // still counts.
        Payload both = reboot;
        *both.add_metrics() = Rebirth(true).metrics(0);
        QTest::newRow("another command and a rebirth") << Bytes(both) << true << 1;

        QTest::newRow("not protobuf") << QByteArray("\xff\xff\xff\xff", 4) << false << 1;
        QTest::newRow("JSON") << QByteArray("{\"rebirth\":true}") << false << 1;
        // Cuts into the end of a valid rebirth, so the start looks right and only the whole shows
        // the damage.
        QByteArray truncated = Bytes(Rebirth(true));
        truncated.chop(3);
        QTest::newRow("cut short") << truncated << false << 1;
        // One byte over the limit, the smallest size that has to be refused.
        QTest::newRow("too large") << QByteArray(MaxHostMessage + 1, '\0') << false << 1;
    }
    void NodeCommands()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, rebirth);
        QFETCH(int, problems);
        const NodeCommand command = ReadNodeCommand(bytes);
        QCOMPARE(command.rebirth, rebirth);
        QCOMPARE(command.problems.size(), problems);
        // Each problem needs a text, since an empty one would tell the operator nothing.
        for (const QString& problem : command.problems)
            QVERIFY(!problem.isEmpty());
    }

    // In rows that are not to be read, online and timestamp are fillers that HostStates does not
    // compare.
    void HostStates_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("online");
        QTest::addColumn<qulonglong>("timestamp");

        QTest::newRow("online") << QByteArray("{\"online\":true,\"timestamp\":1700000000123}") << true << true
                                << qulonglong(1700000000123);
        // The order of the keys does not matter.
        QTest::newRow("offline") << QByteArray("{\"timestamp\":5,\"online\":false}") << true << false << qulonglong(5);
        QTest::newRow("old text form") << QByteArray("ONLINE") << false << false << qulonglong(0);
        QTest::newRow("online as a string") << QByteArray("{\"online\":\"true\",\"timestamp\":5}") << false << false
                                            << qulonglong(0);
        // Both fields are required: without a timestamp a late message could not be told from a
        // new one.
        QTest::newRow("no timestamp") << QByteArray("{\"online\":true}") << false << false << qulonglong(0);
        QTest::newRow("negative timestamp") << QByteArray("{\"online\":true,\"timestamp\":-1}") << false << false
                                            << qulonglong(0);
        // The timestamp has to be a whole number of milliseconds from 0 up. 1.5 is refused and not
        // rounded, and 1e300 in the next row would not fit an integer.
        QTest::newRow("fractional timestamp") << QByteArray("{\"online\":true,\"timestamp\":1.5}") << false << false
                                              << qulonglong(0);
        QTest::newRow("huge timestamp") << QByteArray("{\"online\":true,\"timestamp\":1e300}") << false << false
                                        << qulonglong(0);
        QTest::newRow("array") << QByteArray("[true,5]") << false << false << qulonglong(0);
        QTest::newRow("empty") << QByteArray() << false << false << qulonglong(0);
        // Ends inside a key, so what comes before it must not be used, although online is already
        // complete.
        QTest::newRow("cut short") << QByteArray("{\"online\":true,\"time") << false << false << qulonglong(0);
        QTest::newRow("too large") << QByteArray(MaxHostMessage + 1, ' ') << false << false << qulonglong(0);
    }
    void HostStates()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QFETCH(bool, online);
        QFETCH(qulonglong, timestamp);
        const HostStateRead state = ReadHostState(bytes);
        QCOMPARE(state.state.has_value(), read);
        // Exactly one of the two is given: a state without a problem, or a problem without a
        // state.
        QCOMPARE(state.problem.isEmpty(), read);
        // Without this check the lines inside would look into an empty optional.
        if (read) {
            QCOMPARE(state.state->online, online);
            QCOMPARE(qulonglong(state.state->timestampMs), timestamp);
        }
    }
};

// Needs no display, only a core application object.
QTEST_GUILESS_MAIN(TestHostMessages)
#include "test_host_messages.moc"
