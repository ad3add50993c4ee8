/*
 * Builds one measurement reply with fixed registers, puts each verdict on it in turn and passes it
 * to the JSON payload, the Influx payload, the CSV line and the trend. Two flags per row say what
 * may come out: channel values and raw registers. The registers are filled in whatever the
 * verdict, so a consumer that does not look at the verdict is caught publishing them. A second
 * test checks the verdict table itself.
 */
#include "diagnostics/VerdictTable.h"
#include "pipeline/SampleOf.h"
#include "recording/CsvLine.h"
#include "recording/TrendStore.h"
#include "telemetry/Payloads.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// A reply judged as kind whose bytes, read by position, give these registers
// (a bad check value decodes to garbage such as 568.41).
ExchangeRecord Judged(VerdictKind kind)
{
    ExchangeRecord r;
    r.kind = ExchangeKind::MeasurementPoll;
    r.station = 1;
    r.function = 3;
    // The first register is the channel value in hundredths: 56841 has to appear as 568.41 where
    // values are allowed.
    r.registers = {56841, 13570, 3, 4};
    r.verdict.kind = kind;
    r.responseMicros = 20000;
    // A fixed offset of eight hours keeps the time independent of the zone of the machine running
    // the test.
    r.ended = QDateTime(QDate(2027, 1, 2), QTime(9, 30, 5, 120), Qt::OffsetFromUTC, 8 * 3600);
    return r;
}

MqttConfig Config(PayloadFormat format)
{
    MqttConfig c;
    c.bench = QStringLiteral("B1");
    c.prefix = QStringLiteral("vx2810/B1");
    c.format = format;
    return c;
}

} // namespace

// One table of verdicts through every consumer: the payloads of both
// formats, the readings file's line and the trend carry channel values only
// from a good reply, and registers only from a frame whole and checked.
class TestOnlyWhatWasRead : public QObject {
    Q_OBJECT

private slots:
    void EveryConsumerFollowsTheVerdict_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("values");
        QTest::addColumn<bool>("raw");
        QTest::newRow("ok") << int(VerdictKind::Good) << "ok" << true << true;
        QTest::newRow("no reply") << int(VerdictKind::NoReply) << "no_reply" << false << false;
        QTest::newRow("short") << int(VerdictKind::Short) << "short" << false << false;
        QTest::newRow("bad check value: garbage was published as 568.41")
            << int(VerdictKind::BadCheckValue) << "bad_crc" << false << false;
        // From here on the frame itself arrived whole with a good check value, so its registers
        // are shown raw, but they do not count as a reading of this poll.
        QTest::newRow("other station") << int(VerdictKind::OtherStation) << "other_station" << false << true;
        QTest::newRow("other function") << int(VerdictKind::OtherFunction) << "other_function" << false << true;
        QTest::newRow("exception") << int(VerdictKind::Exception) << "exception" << false << true;
        QTest::newRow("extra bytes") << int(VerdictKind::ExtraBytes) << "extra_bytes" << false << true;
        QTest::newRow("late") << int(VerdictKind::Late) << "late" << false << true;
    }
    void EveryConsumerFollowsTheVerdict()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(bool, values);
        QFETCH(bool, raw);
        const ExchangeRecord record = Judged(VerdictKind(kind));
        QCOMPARE(VerdictCode(record.verdict), code);

        const QJsonObject json =
            QJsonDocument::fromJson(*ReadingPayload(Config(PayloadFormat::Json), {1, 1}, record)).object();
        QCOMPARE(json.value("verdict").toString(), code);
        // Unread places must be written as null: a place simply left out would be undefined in
        // QJsonArray, which isNull does not accept.
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(json.value("ch").toArray().at(k).isNull(), !values);
            QCOMPARE(json.value("raw").toArray().at(k).isNull(), !raw);
        }
        if (values)
            QCOMPARE(json.value("ch").toArray().at(0).toDouble(), 568.41);
        if (raw)
            QCOMPARE(json.value("raw").toArray().at(0).toInt(), 56841);

        const QByteArray influx = *ReadingPayload(Config(PayloadFormat::Influx), {1, 1}, record);
        // Influx has no null, so an unread field is absent altogether. The trailing i marks an
        // integer in its line protocol.
        QCOMPARE(influx.contains("ch1="), values);
        QCOMPARE(influx.contains("raw1=56841i"), raw);
        QVERIFY(influx.contains("verdict=\"" + code.toLatin1() + '"'));

        // A bad reply still yields a sample, so the readings file gets a line for it with empty
        // cells.
        const std::optional<PollSample> sample = SampleOf(record);
        QVERIFY(sample);
        const QList<QByteArray> cells = CsvLine(*sample).trimmed().split(',');
        // Cells 1 to 4 hold the channel values and 5 to 8 the registers; the count also shows that
        // empty cells keep their commas.
        QCOMPARE(cells.size(), 13);
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(cells[1 + k].isEmpty(), !values);
            QCOMPARE(cells[5 + k].isEmpty(), !raw);
        }

        TrendStore trend;
        // For a reply from another station the same sample fills the raw CSV cells, yet what it
        // hands to the trend must come out as NoValue.
        trend.Add(1000, sample->registers);
        for (const std::uint16_t v : trend.Newest().values)
            QCOMPARE(v == TrendStore::NoValue, !values);
    }

    // The table itself: in the order of the kinds, each code once.
    void TableCoversEveryKind()
    {
        QSet<QString> codes;
        // The loop ends at Late, so that kind has to stay the last one of the enum.
        for (int k = 0; k <= int(VerdictKind::Late); ++k) {
            QCOMPARE(int(RowOf(VerdictKind(k)).kind), k);
            codes.insert(QString::fromLatin1(RowOf(VerdictKind(k)).code));
            // Values without a checked frame would be a contradiction: whoever reads values relies
            // on the check value having held.
            QVERIFY(!RowOf(VerdictKind(k)).valuesRead || RowOf(VerdictKind(k)).frameChecked);
        }
        // The set swallows repeated codes, so the full count means that no two kinds share one.
        QCOMPARE(codes.size(), int(VerdictKind::Late) + 1);
    }
};

QTEST_GUILESS_MAIN(TestOnlyWhatWasRead)
#include "test_only_what_was_read.moc"
