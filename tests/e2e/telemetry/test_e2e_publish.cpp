/*
 * Runs Publisher against a real Mosquitto broker and checks what a separate subscriber receives,
 * across restarts, stalls, kills, outbox trouble, and refused logins or certificates. Poll makes a
 * reading and hands it to the publisher; Seqs and Arrivals then turn the subscriber's messages
 * into sequence numbers and judge gaps, order and repeats. The temporary folder carries the outbox
 * from one publisher to the next, so tests that use two end the first before making the second.
 * The publisher works through the event loop, so results are awaited with timeouts.
 */
#include "Broker.h"
#include "TmpfsMount.h"

#include "exchange/ExchangeRecords.h"
#include "telemetry/Outbox.h"
#include "telemetry/Publisher.h"
#include "texts/TelemetryTexts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr int Long = 30000;
// Line summaries take sequence numbers of their own, so tests with this timing either pick out the
// readings by topic or judge both kinds together.
const Publisher::Timing Quick{1000, 200, 1000};
// No line summaries: the outbox holds the readings alone.
const Publisher::Timing ReadingsOnly{600000, 200, 1000};

// Built in memory, with no mqtt.ini. The prefix has to agree with the topics the tests spell out,
// such as vx2810/B1/status. The two empty members leave nothing but the config for the publisher
// to go by.
MqttConfigResult Config(int port, const QString& bench = QStringLiteral("B1"))
{
    MqttConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = port;
    c.bench = bench;
    c.prefix = QStringLiteral("vx2810/") + bench;
    return {c, {}, {}};
}

// A poll of station 1 with a good reply, told as the exchange tells it.
void Poll(ExchangeRecords& records, Publisher& publisher, std::uint16_t raw = 1234)
{
    // Only the first register varies, which lets a test tell one reading from another. The same
    // ExchangeRecords may feed two publishers in turn, as the exchange would go on doing.
    ExchangeRecord r;
    r.kind = ExchangeKind::MeasurementPoll;
    r.station = 1;
    r.function = 3;
    r.registers = {raw, 2, 3, 4};
    r.verdict.kind = VerdictKind::Good;
    // In microseconds; the payload tells milliseconds, so 15000 arrives as a response_ms of 15.0.
    r.responseMicros = 15000;
    publisher.Take(records.Publish(r));
}

// The seqs of the readings and line summaries that arrived, in the order they came.
QList<qint64> Seqs(Subscriber& subscriber, bool readingsOnly = false)
{
    // Readings and line summaries share one numbering. With readingsOnly, a summary that took seq
    // 3 leaves 1, 2, 4, so a gap in that list is no loss by itself. A payload without a seq gives
    // 0, which Arrivals counts as out of order.
    QList<qint64> seqs;
    for (const auto& [topic, payload] : subscriber.Messages()) {
        if (topic.endsWith(QStringLiteral("/reading")) || (!readingsOnly && topic.endsWith(QStringLiteral("/line"))))
            seqs << QJsonDocument::fromJson(payload).object().value("seq").toInteger();
    }
    return seqs;
}

// Repeats are counted apart because a message sent again after a lost acknowledgement is allowed,
// while a skipped one is not.
struct Arrival {
    bool inOrder = true; // each seq first seen right after the one before it, from 1
    qint64 distinct = 0;
    int duplicates = 0;
};

// For 1, 2, 2, 3 the result is in order, 3 distinct, 1 duplicate. For 1, 3 the second number is
// compared with 2, so inOrder turns false and stays so.
Arrival Arrivals(const QList<qint64>& seqs)
{
    Arrival a;
    QSet<qint64> seen;
    for (const qint64 s : seqs) {
        if (seen.contains(s)) {
            ++a.duplicates;
            continue;
        }
        // distinct is still the count before this number, so the next new one must be distinct +
        // 1. In order with n distinct therefore means exactly 1 to n arrived.
        a.inOrder = a.inOrder && s == a.distinct + 1;
        seen.insert(s);
        ++a.distinct;
    }
    return a;
}

} // namespace

class TestE2ePublish : public QObject {
    Q_OBJECT

private slots:
    void ReadingsArriveAndStatusTellsOnlineThenOffline()
    {
        Broker broker;
        QVERIFY(broker.Start());
        // Subscribed before the publisher exists, so that its first status message is seen as it
        // is sent.
        Subscriber subscriber(broker, QStringLiteral("vx2810/#"));
        QVERIFY(subscriber.Start());
        QTemporaryDir folder;
        ExchangeRecords records;
        // Held by pointer so that the test can end the publisher while the broker and subscriber
        // live on.
        auto publisher = std::make_unique<Publisher>(Config(broker.Port()), folder.path(), Quick);
        QTRY_VERIFY_WITH_TIMEOUT(publisher->Status().connected, Long);
        QTRY_COMPARE_WITH_TIMEOUT(subscriber.Payloads("vx2810/B1/status"), QList<QByteArray>{"online"}, Long);
        for (std::uint16_t raw = 100; raw < 105; ++raw)
            Poll(records, *publisher, raw);
        // The whole list is compared, so a repeat, a gap or a summary numbered ahead of the
        // readings would fail it.
        QTRY_COMPARE_WITH_TIMEOUT(Seqs(subscriber, true), (QList<qint64>{1, 2, 3, 4, 5}), Long);
        const QJsonObject first = QJsonDocument::fromJson(subscriber.Payloads("vx2810/B1/1/reading").first()).object();
        // The first poll's raw 100 comes out as 1.0 in ch, and unscaled in raw.
        QCOMPARE(first.value("ch").toArray().first().toDouble(), 1.0);
        QCOMPARE(first.value("raw").toArray().first().toInt(), 100);
        QCOMPARE(first.value("verdict").toString(), QStringLiteral("ok"));
        QCOMPARE(first.value("response_ms").toDouble(), 15.0);
        QTRY_COMPARE_WITH_TIMEOUT(publisher->Status().published, 5u, Long);
        QCOMPARE(publisher->Status().pending, 0u);
        QTRY_VERIFY_WITH_TIMEOUT(!subscriber.Payloads("vx2810/B1/1/line").isEmpty(), Long);
        const QJsonObject line = QJsonDocument::fromJson(subscriber.Payloads("vx2810/B1/1/line").first()).object();
        // The first summary must already cover all five polls.
        QCOMPARE(line.value("requests").toInteger(), 5);
        QCOMPARE(line.value("good").toInteger(), 5);
        QCOMPARE(line.value("last_response_ms").toDouble(), 15.0);
        // Ending the publisher is what sends "offline". The list compared next is exact, so
        // "online" must have been said only once.
        publisher.reset();
        QTRY_COMPARE_WITH_TIMEOUT(subscriber.Payloads("vx2810/B1/status"), (QList<QByteArray>{"online", "offline"}), Long);
    }

    // The alarm topic holds the active alarms as a retained message: one who
    // subscribes later learns the state after the last transition.
    void AlarmStateIsRetained()
    {
        Broker broker;
        QVERIFY(broker.Start());
        QTemporaryDir folder;
        auto publisher = std::make_unique<Publisher>(Config(broker.Port()), folder.path(), Quick);
        QTRY_VERIFY_WITH_TIMEOUT(publisher->Status().connected, Long);
        const QDateTime time = QDateTime::currentDateTime();
        // The alarms come as one text parted by semicolons and leave as a JSON array with one
        // entry each.
        publisher->TakeAlarms(2, time, QStringLiteral("ch2:high;ch4:stale"));
        QTRY_COMPARE_WITH_TIMEOUT(publisher->Status().published, 1u, Long);
        // Subscribed only after the publish was counted, so the message can reach it only by being
        // retained.
        Subscriber early(broker, QStringLiteral("vx2810/B1/2/alarm"));
        QVERIFY(early.Start());
        QTRY_COMPARE_WITH_TIMEOUT(early.Payloads("vx2810/B1/2/alarm").size(), 1, Long);
        const QJsonObject raised = QJsonDocument::fromJson(early.Payloads("vx2810/B1/2/alarm").first()).object();
        QCOMPARE(raised.value("active").toArray(), (QJsonArray{"ch2:high", "ch4:stale"}));
        QCOMPARE(raised.value("station").toInt(), 2);

        // An empty text means no active alarms. It is published as a message with an empty array,
        // not as the removal of the retained one, so a later subscriber still gets a payload.
        publisher->TakeAlarms(2, time.addSecs(1), QString());
        // Without this wait the late subscriber could be handed the earlier retained state.
        QTRY_COMPARE_WITH_TIMEOUT(publisher->Status().published, 2u, Long);
        Subscriber late(broker, QStringLiteral("vx2810/B1/2/alarm"));
        QVERIFY(late.Start());
        QTRY_COMPARE_WITH_TIMEOUT(late.Payloads("vx2810/B1/2/alarm").size(), 1, Long);
        QCOMPARE(QJsonDocument::fromJson(late.Payloads("vx2810/B1/2/alarm").first()).object().value("active").toArray(),
                 QJsonArray());
    }

    void EverySeqArrivesAcrossBrokerRestarts()
    {
        Broker broker;
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, QStringLiteral("vx2810/#"));
        QVERIFY(subscriber.Start());
        QTemporaryDir folder;
        ExchangeRecords records;
        Publisher publisher(Config(broker.Port()), folder.path(), Quick);
        QTRY_VERIFY_WITH_TIMEOUT(publisher.Status().connected, Long);
        QTimer polls;
        constexpr qint64 Total = 400;
        qint64 told = 0;
        // Polling goes on by timer while the loop below waits, so readings are made during the
        // outages too.
        connect(&polls, &QTimer::timeout, this, [&] {
            if (told < Total) {
                Poll(records, publisher);
                ++told;
            }
        });
        polls.start(25);
        // The last round waits for 240 arrived and 260 told, both below Total, so the polls do not
        // run out before a wait is met.
        for (int restart = 1; restart <= 3; ++restart) {
            QTRY_VERIFY_WITH_TIMEOUT(Seqs(subscriber, true).size() >= restart * 80, Long * 2);
            broker.Stop();
            // The restart must be one the publisher noticed; starting the broker sooner could hide
            // the outage from it.
            QTRY_VERIFY_WITH_TIMEOUT(!publisher.Status().connected, Long);
            QTRY_VERIFY_WITH_TIMEOUT(told >= restart * 80 + 20, Long);
            QVERIFY(broker.Start());
        }
        QTRY_COMPARE_WITH_TIMEOUT(told, Total, Long * 4);
        // Distinct numbers are counted, since a restart may make some readings arrive twice.
        QTRY_COMPARE_WITH_TIMEOUT(Arrivals(Seqs(subscriber, true)).distinct, Total, Long * 2);
        QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().pending, 0u, Long);
        // Judged over readings and summaries together, because only the two together number
        // without gaps.
        const Arrival all = Arrivals(Seqs(subscriber));
        QVERIFY(all.inOrder);
        qInfo("%lld readings and %lld line summaries across 3 broker restarts, %d arrived twice", Total,
              all.distinct - Total, all.duplicates);
    }

    void BrokerNotRunningIsSaidAndNothingIsLost()
    {
        // Not started yet, but its port is already known, so the publisher has an address where
        // nothing answers.
        Broker broker;
        QTemporaryDir folder;
        ExchangeRecords records;
        Publisher publisher(Config(broker.Port()), folder.path(), Quick);
        QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().lastError, TelemetryTexts::ErrorUnreachable(), Long);
        for (int i = 0; i < 3; ++i)
            Poll(records, publisher);
        QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().pending, 3u, Long);
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, QStringLiteral("vx2810/#"));
        QVERIFY(subscriber.Start());
        QTRY_VERIFY_WITH_TIMEOUT(publisher.Status().connected, Long);
        // The error must go once connected, or the operator would still be told of an outage that
        // is over.
        QTRY_VERIFY_WITH_TIMEOUT(publisher.Status().lastError.isEmpty(), Long);
        QTRY_COMPARE_WITH_TIMEOUT(Seqs(subscriber, true), (QList<qint64>{1, 2, 3}), Long);
        QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().pending, 0u, Long);
    }

    // Closing while the broker has stopped answering does not wait for it, and
    // what it did not acknowledge stays in the outbox for the next run.
    void ClosingOnAStalledBrokerKeepsWhatWasNotAcknowledged()
    {
        Broker broker;
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, QStringLiteral("vx2810/#"));
        QVERIFY(subscriber.Start());
        QTemporaryDir folder;
        ExchangeRecords records;
        auto publisher = std::make_unique<Publisher>(Config(broker.Port()), folder.path(), ReadingsOnly);
        QTRY_VERIFY_WITH_TIMEOUT(publisher->Status().connected, Long);
        Poll(records, *publisher);
        // The first reading must be acknowledged before the stall, so that exactly the next three
        // are left over.
        QTRY_COMPARE_WITH_TIMEOUT(publisher->Status().published, 1u, Long);
        // A stopped process keeps its sockets open, so the publisher sees no disconnect, only
        // acknowledgements that do not come.
        QCOMPARE(::kill(pid_t(broker.Pid()), SIGSTOP), 0);
        for (int i = 0; i < 3; ++i)
            Poll(records, *publisher);
        QTRY_COMPARE_WITH_TIMEOUT(publisher->Status().pending, 3u, Long);
        // Has to return while the broker is still stopped; if it waited for an acknowledgement,
        // the SIGCONT below would not be reached.
        publisher.reset();
        {
            // Reads the folder directly to show that the three are on disk. The scope closes this
            // outbox before the next publisher opens the same folder.
            Outbox outbox(QDir(folder.path()).filePath(QStringLiteral("outbox")));
            QVERIFY(outbox.Open().isEmpty());
            QCOMPARE(outbox.Pending(), 3u);
        }
        QCOMPARE(::kill(pid_t(broker.Pid()), SIGCONT), 0);
        Publisher again(Config(broker.Port()), folder.path(), ReadingsOnly);
        QTRY_COMPARE_WITH_TIMEOUT(again.Status().pending, 0u, Long);
        // One reading before the stall and three after make 4. The resumed broker may also deliver
        // what the first run had sent, so repeats are not counted.
        QTRY_COMPARE_WITH_TIMEOUT(Arrivals(Seqs(subscriber, true)).distinct, 4, Long);
    }

    // The broker stopped with a full window in flight, then killed (what it
    // had not written is gone with it) and started again: every reading
    // arrives, none skipped, all in the epoch they were made in.
    void KilledBrokerWithMessagesInFlightLeavesNoGap()
    {
        Broker broker;
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, QStringLiteral("vx2810/#"));
        QVERIFY(subscriber.Start());
        QTemporaryDir folder;
        ExchangeRecords records;
        Publisher publisher(Config(broker.Port()), folder.path(), ReadingsOnly);
        QTRY_VERIFY_WITH_TIMEOUT(publisher.Status().connected, Long);
        Poll(records, publisher);
        QTRY_COMPARE_WITH_TIMEOUT(Seqs(subscriber, true), QList<qint64>{1}, Long);
        // The subscriber's lasting session onto the broker's disk, so that it outlives the kill.
        const QString db = QDir(broker.Folder()).filePath(QStringLiteral("data/mosquitto.db"));
        // Removed first, so that finding the file again proves a fresh save. Mosquitto writes its
        // persistence database on SIGUSR1.
        QFile::remove(db);
        QCOMPARE(::kill(pid_t(broker.Pid()), SIGUSR1), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(db), Long);

        // Stopped before the polls, so that none of the next 40 can be acknowledged.
        QCOMPARE(::kill(pid_t(broker.Pid()), SIGSTOP), 0);
        constexpr qint64 Total = 41;
        // Starts at 1 because one reading has already arrived: 1 + 40 makes 41, with 40 pending.
        for (qint64 i = 1; i < Total; ++i)
            Poll(records, publisher);
        QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().pending, std::uint64_t(Total - 1), Long);
        // SIGKILL ends even a stopped process and leaves it no chance to save, so whatever it held
        // in memory is lost.
        QCOMPARE(::kill(pid_t(broker.Pid()), SIGKILL), 0);
        // The old process must be gone before Start brings up the next one on the same port and
        // data.
        QTRY_VERIFY_WITH_TIMEOUT(!broker.Running(), Long);
        QTRY_VERIFY_WITH_TIMEOUT(!publisher.Status().connected, Long);
        QVERIFY(broker.Start());
        QTRY_COMPARE_WITH_TIMEOUT(Arrivals(Seqs(subscriber, true)).distinct, Total, Long * 2);
        QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().pending, 0u, Long);
        QVERIFY(Arrivals(Seqs(subscriber, true)).inOrder);
        // Had the publisher begun a new numbering after the kill, a second epoch would show up
        // here. A missing epoch would read as 0, which the last check rules out.
        QSet<qint64> epochs;
        for (const QByteArray& payload : subscriber.Payloads(QStringLiteral("vx2810/B1/1/reading")))
            epochs.insert(QJsonDocument::fromJson(payload).object().value("epoch").toInteger());
        QCOMPARE(epochs.size(), 1);
        QVERIFY(*epochs.begin() > 0);
    }

    // A read-only outbox while the broker is connected: no reading was
    // published. Now they go from memory, and the lost durability is said
    // once to the operator and on the status topic.
    void ReadOnlyOutboxStillPublishesAndSaysSo()
    {
        if (::geteuid() != 0)
            QSKIP("a read-only tmpfs needs root");
        Broker broker;
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, QStringLiteral("vx2810/#"));
        QVERIFY(subscriber.Start());
        QTemporaryDir folder;
        const QString outbox = QDir(folder.path()).filePath(QStringLiteral("outbox"));
        // Mounted before the publisher is made, so that it meets a read-only outbox from its
        // start.
        Mount mount(outbox, MS_RDONLY, "size=64k");
        QVERIFY2(mount.Mounted(), qPrintable(mount.Why()));
        ExchangeRecords records;
        QStringList problems;
        auto publisher = std::make_unique<Publisher>(Config(broker.Port()), folder.path(), Quick);
        // Problems are gathered over every status change, so a notice said twice would make the
        // list longer than one.
        connect(publisher.get(), &Publisher::StatusChanged, this,
                [&problems](const PublishStatus& status) { problems += status.problems; });
        QTRY_VERIFY_WITH_TIMEOUT(publisher->Status().connected, Long);
        for (int i = 0; i < 5; ++i)
            Poll(records, *publisher);
        QTRY_COMPARE_WITH_TIMEOUT(Seqs(subscriber, true), (QList<qint64>{1, 2, 3, 4, 5}), Long);
        QTRY_COMPARE_WITH_TIMEOUT(publisher->Status().pending, 0u, Long);
        QVERIFY(!publisher->Status().durable);
        QCOMPARE(problems.size(), 1);
        // Only the text before the full-width bracket is compared, with the folder filled in; what
        // follows the bracket is left open.
        QVERIFY(problems[0].startsWith(TelemetryTexts::OutboxVolatile().section(u'（', 0, 0).arg(outbox)));
        // "degraded" takes the place of "online": it must be the only status so far.
        QCOMPARE(subscriber.Payloads("vx2810/B1/status"), QList<QByteArray>{"degraded"});
        publisher.reset();
        QTRY_COMPARE_WITH_TIMEOUT(subscriber.Payloads("vx2810/B1/status"), (QList<QByteArray>{"degraded", "offline"}), Long);
    }

    // The outbox folder removed while publishing: nothing was said, after the
    // next broker outage nothing was published, and the next run counted from
    // 1 again. Now it is made again and named, and publishing and numbering go on.
    void RemovedOutboxFolderIsMadeAgainAndPublishingGoesOn()
    {
        Broker broker;
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, QStringLiteral("vx2810/#"));
        QVERIFY(subscriber.Start());
        QTemporaryDir folder;
        const QString outbox = QDir(folder.path()).filePath(QStringLiteral("outbox"));
        ExchangeRecords records;
        QStringList problems;
        {
            Publisher publisher(Config(broker.Port()), folder.path(), ReadingsOnly);
            connect(&publisher, &Publisher::StatusChanged, this,
                    [&problems](const PublishStatus& status) { problems += status.problems; });
            QTRY_VERIFY_WITH_TIMEOUT(publisher.Status().connected, Long);
            for (int i = 0; i < 3; ++i)
                Poll(records, publisher);
            QTRY_COMPARE_WITH_TIMEOUT(Seqs(subscriber, true), (QList<qint64>{1, 2, 3}), Long);
            // Removed only after the three readings have arrived, so the loss of the files cannot
            // take them along.
            QVERIFY(QDir(outbox).removeRecursively());
            Poll(records, publisher);
            // An exact comparison: one notice, naming the folder and the number 0, and nothing
            // else.
            QTRY_COMPARE_WITH_TIMEOUT(problems, QStringList{TelemetryTexts::OutboxFolderRemoved().arg(outbox).arg(0)}, Long);
            // An outage after the removal shows that the folder made again can hold readings until
            // the broker is back.
            broker.Stop();
            QTRY_VERIFY_WITH_TIMEOUT(!publisher.Status().connected, Long);
            for (int i = 0; i < 2; ++i)
                Poll(records, publisher);
            QVERIFY(broker.Start());
            // Three before the removal, one after it and two during the outage make 6.
            QTRY_COMPARE_WITH_TIMEOUT(Arrivals(Seqs(subscriber, true)).distinct, 6, Long);
            QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().pending, 0u, Long);
        }
        Publisher again(Config(broker.Port()), folder.path(), ReadingsOnly);
        QTRY_VERIFY_WITH_TIMEOUT(again.Status().connected, Long);
        Poll(records, again);
        // The seventh must carry seq 7. Had the numbering begun again at 1, it would count as a
        // duplicate and distinct would stay at 6.
        QTRY_COMPARE_WITH_TIMEOUT(Arrivals(Seqs(subscriber, true)).distinct, 7, Long);
        QVERIFY(Arrivals(Seqs(subscriber, true)).inOrder);
        // Still the one notice: neither the outage nor the later polls added another.
        QCOMPARE(problems.size(), 1);
    }

    void OutboxOutlivesThePublisher()
    {
        Broker broker;
        QTemporaryDir folder;
        ExchangeRecords records;
        {
            // The broker is not running yet, so this publisher can only store its four readings
            // before it ends.
            Publisher publisher(Config(broker.Port()), folder.path(), Quick);
            for (int i = 0; i < 4; ++i)
                Poll(records, publisher);
            QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().pending, 4u, Long);
        }
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, QStringLiteral("vx2810/#"));
        QVERIFY(subscriber.Start());
        Publisher again(Config(broker.Port()), folder.path(), Quick);
        // Told at once, while the four old readings are still to be sent, so it has to queue
        // behind them.
        Poll(records, again);
        QTRY_COMPARE_WITH_TIMEOUT(Seqs(subscriber, true).size(), 5, Long);
        // Only the first four numbers are fixed here: a line summary may take one before the fifth
        // reading. The next check covers both kinds.
        QCOMPARE(Seqs(subscriber, true).mid(0, 4), (QList<qint64>{1, 2, 3, 4}));
        QVERIFY(Arrivals(Seqs(subscriber)).inOrder);
    }

    void WrongPasswordIsSaid()
    {
        Broker broker;
        const QString passwords = QDir(broker.Folder()).filePath("passwords");
        // The password file must exist before the broker starts with a config that names it. -c
        // creates the file, -b takes the password from the arguments.
        QVERIFY(RunToEnd("mosquitto_passwd", {"-b", "-c", passwords, "bench1", "right"}));
        broker.SetExtraConfig(QStringLiteral("allow_anonymous false\npassword_file %1").arg(passwords));
        QVERIFY(broker.Start());
        QTemporaryDir folder;
        MqttConfigResult config = Config(broker.Port());
        config.config->username = QStringLiteral("bench1");
        config.config->password = "wrong";
        {
            // The scope ends this publisher before the second one uses the same folder.
            Publisher publisher(config, folder.path(), Quick);
            QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().lastError, TelemetryTexts::ErrorWrongPassword(), Long);
            QVERIFY(!publisher.Status().connected);
        }
        config.config->password = "right";
        Publisher publisher(config, folder.path(), Quick);
        QTRY_VERIFY_WITH_TIMEOUT(publisher.Status().connected, Long);
    }

    void UntrustedCertificateIsSaid()
    {
        Broker broker;
        const QDir dir(broker.Folder());
        auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
        // The certificate names the address that Config connects to, so a refusal comes from the
        // CA file and not from a host mismatch.
        QVERIFY(MakeCertificates(broker.Folder(), QStringLiteral("IP:127.0.0.1")));
        broker.SetExtraConfig(TlsConfig(broker.Folder()));
        QVERIFY(broker.Start());
        QTemporaryDir folder;
        MqttConfigResult config = Config(broker.Port());
        config.config->tls = true;
        config.config->caFile = path("other.pem");
        ExchangeRecords records;
        {
            Publisher publisher(config, folder.path(), Quick);
            QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().lastError, TelemetryTexts::ErrorUntrusted(), Long);
            // A reading made while the connection is refused has to wait in the outbox for the
            // next publisher.
            Poll(records, publisher);
            QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().pending, 1u, Long);
        }
        config.config->caFile = path("ca.pem");
        Publisher publisher(config, folder.path(), Quick);
        QTRY_VERIFY_WITH_TIMEOUT(publisher.Status().connected, Long);
        // No poll follows the change of CA file, so reaching 0 means the reading kept from the
        // refused run was sent.
        QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().pending, 0u, Long);
    }
};

QTEST_GUILESS_MAIN(TestE2ePublish)
#include "test_e2e_publish.moc"
