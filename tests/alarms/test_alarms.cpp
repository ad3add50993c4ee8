// The alarms' core: alarms.set line by line, the evaluator's transitions over
// sequences of readings, and alarms.csv.
#include "alarms/AlarmEvaluator.h"
#include "alarms/AlarmJournal.h"
#include "alarms/AlarmRules.h"
#include "exchange/ExchangeRecord.h"

#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The wall time of step 0. The evaluator is given two times, a count of milliseconds for its
// delays and a date for its transitions; Run keeps them in step by adding the first to this.
const QDateTime Epoch = QDateTime::fromString(QStringLiteral("2027-01-02T08:00:00.000+08:00"), Qt::ISODateWithMs);

// "12.34" -> 1234, "-" -> none
std::optional<int> ReadingOf(const QString& cell)
{
    // A dash is a channel that could not be read, which the evaluator must not confuse with a
    // reading of 0.
    if (cell == u'-')
        return std::nullopt;
    // 65535 is the largest value accepted, in hundredths, as for a limit.
    return HundredthsOf(cell, 65535);
}

// Runs steps "<ms> r v1 v2 v3 v4" (a reading of each channel, "-" for one that
// cannot be read), "<ms> t" (time passes), "<ms> h" / "<ms> f" (a scan holds the
// line / frees it) or "<ms> a" (every alarm acknowledged)
// and gives each transition as "<ms> ch<n>:<kind> <new state>".
QStringList Run(AlarmEvaluator& evaluator, const QStringList& steps)
{
    QStringList seen;
    for (const QString& step : steps) {
        const QStringList parts = step.split(u' ');
        const std::int64_t ms = parts[0].toLongLong();
        const QDateTime time = Epoch.addMSecs(ms);
        // Stays empty for holding and freeing the line: those steps give no transitions
        // themselves, their effect shows in later ones.
        QList<AlarmTransition> out;
        if (parts[1] == u'r') {
            AlarmReadings readings;
            // A reading step needs all four cells, as parts 2 to 5 are read without a check.
            for (int c = 0; c < 4; ++c)
                readings[static_cast<std::size_t>(c)] = ReadingOf(parts[2 + c]);
            out = evaluator.Take(readings, ms, time);
        } else if (parts[1] == u't') {
            out = evaluator.Tick(ms, time);
        } else if (parts[1] == u'h') {
            evaluator.HoldStaleness(ms);
        } else if (parts[1] == u'f') {
            evaluator.ReleaseStaleness(ms);
        } else {
            // Any other letter ends up here, so a new kind of step needs its branch above this
            // one.
            out = evaluator.AcknowledgeAll(QStringLiteral("op"), time);
        }
        // One step may give several transitions. They are listed in the evaluator's order, which
        // the expected lists therefore fix as well.
        for (const AlarmTransition& t : out)
            seen << QStringLiteral("%1 ch%2:%3 %4").arg(ms).arg(t.channel).arg(KindName(t.kind), StateName(t.to));
    }
    return seen;
}

QList<AlarmRule> RulesOf(const QByteArray& text)
{
    const AlarmRulesResult result = ParseAlarmRules(text);
    // Stops the whole run, because a rule silently dropped from a fixture would make a test judge
    // fewer rules than it names.
    if (!result.problems.isEmpty())
        qFatal("fixture rules: %s", qPrintable(result.problems.join(u'\n')));
    return result.rules;
}

// A measurement poll with just the parts AlarmReadingsOf is tested on: kind, registers and
// verdict.
ExchangeRecord PollRecord(const QList<std::uint16_t>& registers, VerdictKind verdict)
{
    ExchangeRecord record;
    record.kind = ExchangeKind::MeasurementPoll;
    record.registers = registers;
    record.verdict.kind = verdict;
    return record;
}

} // namespace

class TestAlarms : public QObject {
    Q_OBJECT

private slots:
    void Transitions_data();
    void Transitions();
    void AcknowledgementNamesTheOperator();
    void ActiveText();
    void RetiringEndsWhatIsNotOver();
    void ReadingsOfARecord_data();
    void ReadingsOfARecord();
    void RulesFile_data();
    void RulesFile();
    void RulesRoundTrip();
    void MissingFileHoldsTheStaleRule();
    void SaveReplacesTheFile();
    void CsvJournal();
    void CsvJournalReportsAFolderItCannotMake();
};

void TestAlarms::Transitions_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    // High at 40.00 with a deadband of 0.50 and no delay: rises above 40.00, clears below 39.50.
    const QByteArray high = "1,\"high\",40.00,0.50,0\r\n";
    // 39.60 is back under the limit but not yet below 39.50, so nothing happens until 39.49.
    // Cleared without an acknowledgement, the alarm waits for one at 4000 before it is normal.
    QTest::newRow("high rises at once, holds inside the deadband, clears past it, ack ends it")
        << high << QStringList{"0 r 39.00 - - -", "1000 r 40.01 - - -", "2000 r 39.60 - - -", "3000 r 39.49 - - -",
                               "4000 a"}
        << QStringList{"1000 ch1:high active-unacknowledged", "3000 ch1:high cleared-unacknowledged",
                       "4000 ch1:high normal"};
    // Both comparisons are strict: 40.00 does not raise and 39.50 does not clear.
    QTest::newRow("the limit itself and the deadband's edge change nothing")
        << high << QStringList{"0 r 40.00 - - -", "1000 r 41.00 - - -", "2000 r 39.50 - - -", "3000 r 39.49 - - -"}
        << QStringList{"1000 ch1:high active-unacknowledged", "3000 ch1:high cleared-unacknowledged"};
    // The second 41.00 gives no transition, as the state stays the same. With the acknowledgement
    // already given, clearing goes straight to normal.
    QTest::newRow("acknowledged while active: normal as soon as it clears")
        << high << QStringList{"0 r 41.00 - - -", "500 a", "1000 r 41.00 - - -", "2000 r 30.00 - - -"}
        << QStringList{"0 ch1:high active-unacknowledged", "500 ch1:high active-acknowledged", "2000 ch1:high normal"};
    // The rise does not wait for the acknowledgement of the earlier one; the point simply becomes
    // active again.
    QTest::newRow("cleared unacknowledged rises again")
        << high << QStringList{"0 r 41.00 - - -", "1000 r 30.00 - - -", "2000 r 41.00 - - -"}
        << QStringList{"0 ch1:high active-unacknowledged", "1000 ch1:high cleared-unacknowledged",
                       "2000 ch1:high active-unacknowledged"};
    // Without a reading nobody knows whether the value came back, so the limit alarm stays.
    // Staleness is the business of the stale rule.
    QTest::newRow("unreadable readings never clear an active limit")
        << high << QStringList{"0 r 41.00 - - -", "1000 r - - - -", "2000 r - - - -"}
        << QStringList{"0 ch1:high active-unacknowledged"};

    // The same limit with a delay of 2 s, on channel 2.
    const QByteArray delayed = "2,\"high\",40.00,0.50,2\r\n";
    // The delay counts from the first reading above the limit, at 0. 1999 ms are too few, exactly
    // 2000 are enough.
    QTest::newRow("delay: rises once the condition held that long")
        << delayed << QStringList{"0 r - 41.00 - -", "1000 r - 41.00 - -", "1999 r - 41.00 - -", "2000 r - 41.00 - -"}
        << QStringList{"2000 ch2:high active-unacknowledged"};
    // 39.90 is above 39.50 and still starts the delay again: before the rise only the limit
    // counts, not the deadband. From 1500 on, 3000 is 1500 ms and 3500 the full 2000.
    QTest::newRow("delay: a reading back inside starts it again")
        << delayed << QStringList{"0 r - 41.00 - -", "1000 r - 39.90 - -", "1500 r - 41.00 - -", "3000 r - 41.00 - -",
                                  "3500 r - 41.00 - -"}
        << QStringList{"3500 ch2:high active-unacknowledged"};
    // At 2000 the delay is over, but a missing reading cannot raise. The count from 0 is kept, so
    // the next reading above the limit raises at once.
    QTest::newRow("delay: an unreadable reading neither raises nor starts it again")
        << delayed << QStringList{"0 r - 41.00 - -", "1000 r - - - -", "2000 r - - - -", "2500 r - 41.00 - -"}
        << QStringList{"2500 ch2:high active-unacknowledged"};
    // Clearing needs a single reading below 39.50, here 100 ms after the rise.
    QTest::newRow("delay is not asked on the way back")
        << delayed << QStringList{"0 r - 41.00 - -", "2000 r - 41.00 - -", "2100 r - 39.00 - -"}
        << QStringList{"2000 ch2:high active-unacknowledged", "2100 ch2:high cleared-unacknowledged"};

    // The mirror of the high limit: rises below 5.00, clears above 5.00 + 0.20 = 5.20, again with
    // strict comparisons.
    QTest::newRow("low with its deadband above the limit")
        << QByteArray("3,\"low\",5.00,0.20,0\r\n")
        << QStringList{"0 r - - 5.00 -", "1000 r - - 4.99 -", "2000 r - - 5.20 -", "3000 r - - 5.21 -"}
        << QStringList{"1000 ch3:low active-unacknowledged", "3000 ch3:low cleared-unacknowledged"};
    // Registers are unsigned, so 0.00 is the lowest reading and it lies above -5.00. Such a rule
    // is valid all the same.
    QTest::newRow("a negative low limit is never reached by readings")
        << QByteArray("1,\"low\",-5.00,0.20,0\r\n") << QStringList{"0 r 0.00 - - -", "1000 r 0.01 - - -"}
        << QStringList{};

    // Channel 0 watches the four channels, each with its own count and its own alarm.
    const QByteArray stale = "0,\"stale\",5\r\n";
    // Channel 4 was last read at 0, so a tick raises it at 5000, not at 4999. The unreadable poll
    // at 6000 adds nothing and the reading at 7000 clears it; the other channels were read at 6000
    // and stay normal.
    QTest::newRow("stale: counted from the first poll, per channel, cleared by a good reading")
        << stale << QStringList{"0 r 1.00 1.00 1.00 1.00", "1000 r 1.00 1.00 1.00 -", "4999 t", "5000 t",
                                "6000 r 1.00 1.00 1.00 -", "7000 r 1.00 1.00 1.00 2.00"}
        << QStringList{"5000 ch4:stale active-unacknowledged", "7000 ch4:stale cleared-unacknowledged"};
    // The count has no start until a poll was taken, so a program that has not begun to poll
    // raises nothing, however long it waits.
    QTest::newRow("stale: nothing before the first poll")
        << stale << QStringList{"0 t", "60000 t"} << QStringList{};
    // The first poll starts the count even when it read nothing. The alarms rise from the poll at
    // 2000, without a tick, and having been acknowledged they go straight to normal at 3000.
    QTest::newRow("stale: a line without any good reply makes every channel stale")
        << QByteArray("0,\"stale\",2\r\n")
        << QStringList{"0 r - - - -", "1000 r - - - -", "2000 r - - - -", "2500 a", "3000 r 1.00 1.00 1.00 1.00"}
        << QStringList{"2000 ch1:stale active-unacknowledged", "2000 ch2:stale active-unacknowledged",
                       "2000 ch3:stale active-unacknowledged", "2000 ch4:stale active-unacknowledged",
                       "2500 ch1:stale active-acknowledged", "2500 ch2:stale active-acknowledged",
                       "2500 ch3:stale active-acknowledged", "2500 ch4:stale active-acknowledged",
                       "3000 ch1:stale normal", "3000 ch2:stale normal", "3000 ch3:stale normal",
                       "3000 ch4:stale normal"};
    // 1 s had passed when the line was held at 1000. The 240 s until 241000 are left out, so the
    // missing 4 s end at 245000. The ticks at 5000 and 240000 fall in the hold and raise nothing.
    QTest::newRow("stale: a held line waits, and the time it was held does not count")
        << stale << QStringList{"0 r 1.00 1.00 1.00 -",
                                "1000 h",
                                "5000 t",
                                "240000 t",
                                "241000 f",
                                "244999 t",
                                "245000 t"}
        << QStringList{"245000 ch1:stale active-unacknowledged", "245000 ch2:stale active-unacknowledged",
                       "245000 ch3:stale active-unacknowledged", "245000 ch4:stale active-unacknowledged"};
    // Holds are not counted: two of them are ended by one release. For channel 4, last read at 0,
    // the 59 s held are taken off, so 64000 makes 5 s. The others were read at 62000 and start
    // from there.
    QTest::newRow("stale: a poll after the line is freed clears the count as ever")
        << stale << QStringList{"0 r 1.00 1.00 1.00 1.00",  "1000 h",  "1000 h",  "60000 f",
                                "62000 r 1.00 1.00 1.00 -", "63999 t", "64000 t", "68000 f"}
        << QStringList{"64000 ch4:stale active-unacknowledged"};
    // Holding the line stops the count but ends no alarm: channel 4 stays active from 5000 until a
    // reading comes at 62000. The rest were read at 4000 and again at 62000, with 55 s of hold
    // between, and stay normal.
    QTest::newRow("stale: an alarm already up stays up while the line is held")
        << stale << QStringList{"0 r 1.00 1.00 1.00 -",
                                "4000 r 1.00 1.00 1.00 -",
                                "5000 t",
                                "6000 h",
                                "60000 t",
                                "61000 f",
                                "62000 r 1.00 1.00 1.00 1.00"}
        << QStringList{"5000 ch4:stale active-unacknowledged", "62000 ch4:stale cleared-unacknowledged"};
    // Each rule is a point of its own. 55.00 raises the second high limit while the first is still
    // up; 5.00 then clears both and raises the low one within a single poll, in the order of the
    // rules.
    QTest::newRow("rules on one channel are judged apart")
        << QByteArray("1,\"high\",40.00,0.00,0\r\n1,\"high\",50.00,0.00,0\r\n1,\"low\",10.00,0.00,0\r\n")
        << QStringList{"0 r 45.00 - - -", "1000 r 55.00 - - -", "2000 r 5.00 - - -"}
        << QStringList{"0 ch1:high active-unacknowledged", "1000 ch1:high active-unacknowledged",
                       "2000 ch1:high cleared-unacknowledged", "2000 ch1:high cleared-unacknowledged",
                       "2000 ch1:low active-unacknowledged"};
}

void TestAlarms::Transitions()
{
    QFETCH(QByteArray, rules);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    // Each row gets a new evaluator, so no state passes from one to the next.
    AlarmEvaluator evaluator(RulesOf(rules));
    QCOMPARE(Run(evaluator, steps), expected);
}

void TestAlarms::AcknowledgementNamesTheOperator()
{
    AlarmEvaluator evaluator(RulesOf("1,\"high\",40.00,0.50,0\r\n"));
    // The number is the point's index. Point 0 exists but is normal, and index 7 is beyond the
    // single rule; both are refused with an empty answer, without a transition.
    QVERIFY(!evaluator.Acknowledge(0, QStringLiteral("li"), Epoch)); // nothing to acknowledge
    QVERIFY(!evaluator.Acknowledge(7, QStringLiteral("li"), Epoch));
    evaluator.Take({4100, std::nullopt, std::nullopt, std::nullopt}, 0, Epoch);
    const std::optional<AlarmTransition> ack = evaluator.Acknowledge(0, QStringLiteral("li"), Epoch.addSecs(3));
    QVERIFY(ack);
    QCOMPARE(ack->operatorName, QStringLiteral("li"));
    QCOMPARE(ack->from, AlarmState::ActiveUnacknowledged);
    QCOMPARE(ack->to, AlarmState::ActiveAcknowledged);
    // The acknowledgement is not a reading, but it carries the value the alarm stood at, which
    // alarms.csv writes in its row.
    QCOMPARE(ack->value, std::optional<int>(4100));
    QCOMPARE(evaluator.Points()[0].since, Epoch); // since it rose, not since it was acknowledged
    QVERIFY(!evaluator.Acknowledge(0, QStringLiteral("li"), Epoch)); // once is enough
}

void TestAlarms::ActiveText()
{
    // Channel 4's rule stands first on purpose of order: the text below lists channel 2 before it,
    // so it goes by channel, not by rule.
    AlarmEvaluator evaluator(RulesOf("4,\"low\",1.00,0,0\r\n2,\"high\",40.00,0,0\r\n0,\"stale\",1\r\n"));
    QCOMPARE(evaluator.ActiveText(), QString());
    // Channel 2 at 41.00 rises at once. Channel 4 is not read, which becomes stale at the second
    // poll, 1 s later.
    evaluator.Take({100, 4100, 100, std::nullopt}, 0, Epoch);
    evaluator.Take({100, 4100, 100, std::nullopt}, 1000, Epoch.addSecs(1));
    QCOMPARE(evaluator.ActiveText(), QStringLiteral("ch2:high;ch4:stale"));
    QCOMPARE(evaluator.ActiveCount(), 2);
    evaluator.AcknowledgeAll(QStringLiteral("op"), Epoch.addSecs(2));
    QCOMPARE(evaluator.ActiveText(), QStringLiteral("ch2:high;ch4:stale")); // acknowledged is still active
    // 50 is 0.50: a reading, so channel 4 is no longer stale, and below 1.00, so its low limit
    // rises in the same poll.
    evaluator.Take({100, 4100, 100, 50}, 2000, Epoch.addSecs(2));
    QCOMPARE(evaluator.ActiveText(), QStringLiteral("ch2:high;ch4:low"));
}

void TestAlarms::RetiringEndsWhatIsNotOver()
{
    AlarmEvaluator evaluator(RulesOf("1,\"high\",40.00,0,0\r\n2,\"high\",40.00,0,0\r\n3,\"high\",40.00,0,0\r\n"));
    evaluator.Take({4100, 4100, 3000, std::nullopt}, 0, Epoch);
    // Channel 1 falls to 30.00 and clears; channel 2 stays above its limit, and channel 3 has been
    // below it throughout.
    evaluator.Take({3000, 4100, 3000, std::nullopt}, 1000, Epoch);
    // ch1 cleared unacknowledged, ch2 active, ch3 normal
    const QList<AlarmTransition> ended = evaluator.Retire(QStringLiteral("li"), Epoch.addSecs(2));
    // A point that is already normal gives no transition. The other two go to normal directly,
    // without a reading or an acknowledgement before it, and name the operator.
    QCOMPARE(ended.size(), 2);
    QCOMPARE(ended[0].channel, 1);
    QCOMPARE(ended[0].from, AlarmState::ClearedUnacknowledged);
    QCOMPARE(ended[1].channel, 2);
    QCOMPARE(ended[1].from, AlarmState::ActiveUnacknowledged);
    for (const AlarmTransition& t : ended) {
        QCOMPARE(t.to, AlarmState::Normal);
        QCOMPARE(t.operatorName, QStringLiteral("li"));
    }
    // The evaluator itself has changed too, not just the list it returned.
    QCOMPARE(evaluator.ActiveCount(), 0);
}

void TestAlarms::ReadingsOfARecord_data()
{
    QTest::addColumn<QList<std::uint16_t>>("registers");
    // The verdict travels as an int and is cast back in the test, so the enum needs no metatype of
    // its own.
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("expected");
    using R = QList<std::uint16_t>;
    QTest::newRow("good") << R{100, 200, 300, 400} << int(VerdictKind::Good) << QStringLiteral("100 200 300 400");
    // A register of 65535 means the channel has no reading. It must not pass for 655.35, which
    // would raise any high limit below it.
    QTest::newRow("65535 cannot be read") << R{100, 65535, 300, 400} << int(VerdictKind::Good)
                                          << QStringLiteral("100 - 300 400");
    // Channels without a register are unread; those that came are still used.
    QTest::newRow("registers missing") << R{100, 200} << int(VerdictKind::Good) << QStringLiteral("100 200 - -");
    // The registers look fine but the check value was wrong, so none of them may raise or clear an
    // alarm.
    QTest::newRow("bad check value: decoded, yet not read")
        << R{100, 200, 300, 400} << int(VerdictKind::BadCheckValue) << QStringLiteral("- - - -");
    // Besides Good this is the one verdict in the table that gives readings: the frame itself was
    // whole.
    QTest::newRow("a good frame with bytes after it") << R{100, 200, 300, 400} << int(VerdictKind::ExtraBytes)
                                                      << QStringLiteral("100 200 300 400");
    QTest::newRow("late: what the wait took is not the frame")
        << R{100, 200, 300, 400} << int(VerdictKind::Late) << QStringLiteral("- - - -");
    QTest::newRow("an exception reply") << R{} << int(VerdictKind::Exception) << QStringLiteral("- - - -");
    QTest::newRow("no reply") << R{} << int(VerdictKind::NoReply) << QStringLiteral("- - - -");
    // The single register is not used. Unlike "registers missing", where the verdict was good, the
    // reply itself was cut.
    QTest::newRow("short reply") << R{100} << int(VerdictKind::Short) << QStringLiteral("- - - -");
    QTest::newRow("another station") << R{100, 200, 300, 400} << int(VerdictKind::OtherStation)
                                     << QStringLiteral("- - - -");
}

void TestAlarms::ReadingsOfARecord()
{
    QFETCH(QList<std::uint16_t>, registers);
    QFETCH(int, verdict);
    QFETCH(QString, expected);
    const std::optional<AlarmReadings> readings = AlarmReadingsOf(PollRecord(registers, VerdictKind(verdict)));
    // A failed poll still gives readings, four empty ones. The evaluator needs them, since a line
    // without replies starts and ends its staleness count on such polls.
    QVERIFY(readings);
    QStringList cells;
    for (const auto& r : *readings)
        cells << (r ? QString::number(*r) : QStringLiteral("-"));
    QCOMPARE(cells.join(u' '), expected);

    // The same registers in a record of another kind are no measurement, so the answer is empty as
    // a whole.
    ExchangeRecord read = PollRecord(registers, VerdictKind(verdict));
    read.kind = ExchangeKind::ParameterRead;
    QVERIFY(!AlarmReadingsOf(read));
}

void TestAlarms::RulesFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("rules");    // the good rules as written back
    QTest::addColumn<QStringList>("problems"); // "line: part of the reason"

    QTest::newRow("the two examples and stale")
        << QByteArray("2,\"high\",40.00,0.50,2\r\n1,\"low\",-5.00,0.20,0\r\n0,\"stale\",5\r\n")
        << QByteArray("2,\"high\",40.00,0.50,2\r\n1,\"low\",-5.00,0.20,0\r\n0,\"stale\",5\r\n") << QStringList{};
    // What is accepted loosely is written back in one form: 7.5 as 7.50, 600 as 600.00, no blanks,
    // CR LF at each end. The last line needs no line end.
    QTest::newRow("short decimals, blanks, LF ends and blank lines")
        << QByteArray("\n 3 , \"low\" , 7.5 , 0 , 10\n\n4,\"high\",600,1.25,3600")
        << QByteArray("3,\"low\",7.50,0.00,10\r\n4,\"high\",600.00,1.25,3600\r\n") << QStringList{};
    QTest::newRow("an empty file holds no rule") << QByteArray() << QByteArray() << QStringList{};

    const QByteArray good = "1,\"high\",40.00,0.50,0\r\n";
    const QByteArray other = "2,\"high\",40.00,0.50,0\r\n";
    const auto bad = [&](const char* name, const QByteArray& line, const QString& why) {
        QTest::newRow(name) << good + line + "\r\n" + other << good + other
                            << QStringList{QStringLiteral("2: ") + why};
    };
    bad("kind without quotes", "1,high,40.00,0.50,0", QStringLiteral("类型"));
    bad("unknown kind", "1,\"above\",40.00,0.50,0", QStringLiteral("类型"));
    bad("kind in capitals", "1,\"HIGH\",40.00,0.50,0", QStringLiteral("类型"));
    bad("channel 5", "5,\"high\",40.00,0.50,0", QStringLiteral("通道应为 1 到 4"));
    bad("channel 0 for a limit", "0,\"high\",40.00,0.50,0", QStringLiteral("通道应为 1 到 4"));
    bad("channel 5 for staleness", "5,\"stale\",5", QStringLiteral("通道应为 0"));
    bad("channel negative", "-1,\"high\",40.00,0.50,0", QStringLiteral("通道"));
    bad("channel quoted", "\"1\",\"high\",40.00,0.50,0", QStringLiteral("通道"));
    bad("three decimals", "1,\"high\",40.001,0.50,0", QStringLiteral("限值"));
    bad("a dot without decimals", "1,\"high\",40.,0.50,0", QStringLiteral("限值"));
    bad("a comma for the dot", "1,\"high\",\"40,00\",0.50,0", QStringLiteral("应为"));
    bad("limit not a number", "1,\"high\",abc,0.50,0", QStringLiteral("限值"));
    bad("limit empty", "1,\"high\",,0.50,0", QStringLiteral("限值"));
    // 65536 hundredths, one more than a register can hold.
    bad("limit beyond the registers", "1,\"high\",655.36,0.50,0", QStringLiteral("限值"));
    bad("limit with an exponent", "1,\"high\",4e1,0.50,0", QStringLiteral("限值"));
    bad("limit with a plus", "1,\"high\",+40,0.50,0", QStringLiteral("限值"));
    bad("deadband negative", "1,\"high\",40.00,-0.50,0", QStringLiteral("死区"));
    // The widest deadband is 100.00; this is a hundredth more.
    bad("deadband too wide", "1,\"high\",40.00,100.01,0", QStringLiteral("死区"));
    bad("delay fractional", "1,\"high\",40.00,0.50,2.5", QStringLiteral("延时"));
    bad("delay too long", "1,\"high\",40.00,0.50,3601", QStringLiteral("延时"));
    bad("four fields", "1,\"high\",40.00,0.50", QStringLiteral("应为"));
    bad("six fields", "1,\"high\",40.00,0.50,0,1", QStringLiteral("应为"));
    // The comma opens a sixth field, and an empty one counts.
    bad("a trailing comma", "1,\"high\",40.00,0.50,0,", QStringLiteral("应为"));
    bad("stale with a limit's fields", "0,\"stale\",5,0.50,0", QStringLiteral("应为"));
    bad("stale after no time", "0,\"stale\",0", QStringLiteral("秒数"));
    bad("stale for more than a day", "0,\"stale\",86401", QStringLiteral("秒数"));
    bad("one field", "garbage", QStringLiteral("应为"));
    // The length is given because QByteArray would otherwise end the text at the NUL and the row
    // would test something else.
    bad("a NUL byte", QByteArray("1,\"high\",40\0.00,0.50,0", 23), QStringLiteral("不是文本"));
    bad("a line of 300 bytes", "1,\"high\",40.00,0.50," + QByteArray(280, '0'), QStringLiteral("应为"));
    // The number does not fit an int; it must be refused as a bad delay, not wrapped into a small
    // one.
    bad("digits far beyond an int", "1,\"high\",40.00,0.50,99999999999999999999", QStringLiteral("延时"));
    // Rules that clash with the first line: named, the rest holds.
    bad("the same rule again", "1,\"high\",40.00,0.50,0",
        QStringLiteral("与第 1 行的规则通道、类型和限值相同"));
    // Channel, kind and limit make two rules the same; another deadband or delay does not set them
    // apart. The earlier line holds.
    bad("the same level with another deadband and delay", "1,\"high\",40.00,1.00,5",
        QStringLiteral("与第 1 行"));
    // One hundredth too high: the row after this one shows that a low limit equal to the high one
    // is allowed.
    bad("a low limit above the channel's high limit", "1,\"low\",40.01,0.00,0",
        QStringLiteral("低限 40.01 高于第 1 行的同一通道高限 40.00"));
    QTest::newRow("a low limit at the high limit and a higher high one hold")
        << good + "1,\"low\",40.00,0.00,0\r\n1,\"high\",45.00,0.00,0\r\n1,\"low\",-5.00,0.00,0\r\n"
        << good + "1,\"low\",40.00,0.00,0\r\n1,\"high\",45.00,0.00,0\r\n1,\"low\",-5.00,0.00,0\r\n"
        << QStringList{};
    QTest::newRow("a high limit below an earlier low one names the low one's line")
        << QByteArray("3,\"low\",20.00,0.00,0\r\n\r\n3,\"high\",10.00,0.00,0\r\n")
        << QByteArray("3,\"low\",20.00,0.00,0\r\n")
        << QStringList{QStringLiteral("3: 低限 20.00 高于第 1 行的同一通道高限 10.00")};
    // For a stale rule the seconds take the limit's place: 5 again is a duplicate, 9 is a rule of
    // its own.
    QTest::newRow("the same stale rule twice")
        << QByteArray("0,\"stale\",5\r\n0,\"stale\",5\r\n0,\"stale\",9\r\n")
        << QByteArray("0,\"stale\",5\r\n0,\"stale\",9\r\n") << QStringList{QStringLiteral("2: 与第 1 行")};

    // Rules that differ, each a limit of its own.
    const auto nth = [](int i) {
        // Limits of 10.00, 11.00 and so on, so that none is refused as a duplicate before the
        // bound on their number is met.
        return QByteArray("1,\"high\",") + QByteArray::number(10 + i) + ".00,0.50,0\r\n";
    };
    QByteArray many;
    // Two beyond the bound: with just one it would not show that the second gives no further
    // message.
    for (int i = 0; i < AlarmBounds::Rules + 2; ++i)
        many += nth(i);
    QByteArray kept;
    for (int i = 0; i < AlarmBounds::Rules; ++i)
        kept += nth(i);
    // The message names the first line too many, AlarmBounds::Rules + 1, and the rules before it
    // are kept in order.
    QTest::newRow("too many rules: named once, the first ones hold")
        << many << kept << QStringList{QStringLiteral("%1: 规则超过").arg(AlarmBounds::Rules + 1)};
    QTest::newRow("two bad lines, each named once")
        << QByteArray("x\r\n") + good + "1,\"low\",40.00,0.50,\r\n"
        << good << QStringList{QStringLiteral("1: 应为"), QStringLiteral("3: 延时")};
}

void TestAlarms::RulesFile()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, rules);
    QFETCH(QStringList, problems);
    const AlarmRulesResult result = ParseAlarmRules(text);
    // Comparing the encoded bytes checks the values, their order and the written form at once.
    QCOMPARE(EncodeAlarmRules(result.rules), rules);
    QCOMPARE(result.problems.size(), problems.size());
    for (int i = 0; i < problems.size(); ++i) {
        // Splits "2: reason" into the line number before the colon and the part of the reason
        // after it.
        const QString line = problems[i].section(u':', 0, 0);
        const QString why = problems[i].section(QStringLiteral(": "), 1);
        QVERIFY2(result.problems[i].contains(QStringLiteral("第 %1 行").arg(line)), qPrintable(result.problems[i]));
        QVERIFY2(result.problems[i].contains(why), qPrintable(result.problems[i]));
    }
    // The parser may not let through a rule that RuleProblem, the check of a single rule, would
    // refuse.
    for (const AlarmRule& rule : result.rules)
        QVERIFY(!RuleProblem(rule));
}

void TestAlarms::RulesRoundTrip()
{
    // Values at the edges of their ranges: limits of both signs, the widest deadband, the longest
    // delay and staleness. The limit of -1 is -0.01, where the sign must survive although the
    // whole part is 0.
    const QList<AlarmRule> rules{{1, AlarmKind::Low, -65535, 10000, 3600},
                                 {4, AlarmKind::High, 65535, 0, 0},
                                 {0, AlarmKind::Stale, 86400, 0, 0},
                                 {2, AlarmKind::High, -1, 5, 1}};
    const AlarmRulesResult back = ParseAlarmRules(EncodeAlarmRules(rules));
    QCOMPARE(back.problems, QStringList());
    QCOMPARE(back.rules, rules);
    // Just outside the ranges: a limit one hundredth too high, channel 0 for a limit, and
    // staleness after 0 s.
    QVERIFY(RuleProblem({1, AlarmKind::High, 65536, 0, 0}));
    QVERIFY(RuleProblem({0, AlarmKind::Low, 0, 0, 0}));
    QVERIFY(RuleProblem({1, AlarmKind::Stale, 0, 0, 0}));
}

void TestAlarms::MissingFileHoldsTheStaleRule()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A missing file is the normal first start: the default rules hold and no problem is reported.
    AlarmRulesResult result = LoadAlarmRules(dir.path());
    QCOMPARE(result.rules, DefaultAlarmRules());
    QCOMPARE(result.problems, QStringList());
    // Something under the name that is no file is named, and the default holds.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("alarms.set")));
    // A folder under that name cannot be read as a file. Unlike a missing file this is reported,
    // though the same rules result.
    result = LoadAlarmRules(dir.path());
    QCOMPARE(result.rules, DefaultAlarmRules());
    QCOMPARE(result.problems.size(), 1);
}

void TestAlarms::SaveReplacesTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("alarms.set"));
    // The old file is longer than the new one, so any of its bytes left behind after saving would
    // show.
    QVERIFY(WriteFile(path, "1,\"high\",1.00,0,0\r\n1,\"high\",1.00,0,0\r\n1,\"high\",1.00,0,0\r\n"));
    const QList<AlarmRule> rules{{2, AlarmKind::High, 4000, 50, 2}};
    QCOMPARE(SaveAlarmRules(dir.path(), rules), std::nullopt);
    QCOMPARE(ReadBytes(path), QByteArray("2,\"high\",40.00,0.50,2\r\n"));
    QCOMPARE(LoadAlarmRules(dir.path()).rules, rules);
    // Saving does not create the folder; it gives back a problem instead.
    QVERIFY(SaveAlarmRules(QDir(dir.path()).filePath(QStringLiteral("absent")), rules));
}

void TestAlarms::CsvJournal()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder records does not exist yet; the journal makes it when it keeps a transition.
    AlarmCsvJournal journal(QDir(dir.path()).filePath(QStringLiteral("records/alarms.csv")));
    AlarmEvaluator evaluator(RulesOf("2,\"high\",40.00,0.50,0\r\n0,\"stale\",5\r\n"));
    QList<AlarmTransition> all = evaluator.Take({100, 4001, 100, 100}, 0, Epoch);
    // A name with a comma and quotes must be put in quotes, with its own quotes doubled, or the
    // row would split into more columns.
    all << evaluator.AcknowledgeAll(QStringLiteral("Wang, \"Li\""), Epoch.addSecs(1));
    // The one stale rule gives four transitions, a row for each channel, since none was read after
    // 0.
    all << evaluator.Tick(5000, Epoch.addSecs(5));
    for (const AlarmTransition& t : all)
        QCOMPARE(journal.Keep(t), std::nullopt);
    // The heading is written once, before the first row. A stale row has its seconds in the limit
    // column and an empty value; operator is filled just for the acknowledgement.
    QCOMPARE(ReadBytes(journal.Path()),
             QByteArray("time,channel,kind,limit,value,state,operator\n"
                        "2027-01-02T08:00:00.000+08:00,2,high,40.00,40.01,active-unacknowledged,\n"
                        "2027-01-02T08:00:01.000+08:00,2,high,40.00,40.01,active-acknowledged,\"Wang, \"\"Li\"\"\"\n"
                        "2027-01-02T08:00:05.000+08:00,1,stale,5,,active-unacknowledged,\n"
                        "2027-01-02T08:00:05.000+08:00,2,stale,5,,active-unacknowledged,\n"
                        "2027-01-02T08:00:05.000+08:00,3,stale,5,,active-unacknowledged,\n"
                        "2027-01-02T08:00:05.000+08:00,4,stale,5,,active-unacknowledged,\n"));
}

void TestAlarms::CsvJournalReportsAFolderItCannotMake()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A plain file takes the name of the folder, so the folder cannot be made, whatever rights the
    // test runs with.
    QVERIFY(WriteFile(QDir(dir.path()).filePath(QStringLiteral("records")), "a file"));
    AlarmCsvJournal journal(QDir(dir.path()).filePath(QStringLiteral("records/alarms.csv")));
    // Keep gives the problem back to its caller; an empty transition will do, as its contents play
    // no part.
    QVERIFY(journal.Keep(AlarmTransition{}));
}

QTEST_GUILESS_MAIN(TestAlarms)
#include "test_alarms.moc"
