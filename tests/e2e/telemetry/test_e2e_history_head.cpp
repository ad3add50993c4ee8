// The history's head on a real Mosquitto: published retained on
// <prefix>/history/head whenever rows reach history.db, so a subscriber that
// comes later still finds the latest, and a check against it finds rows cut
// off the end even when the head beside the file was put back.

#include "Broker.h"
#include "HistoryFixtures.h"
#include "HistoryTestKey.h"
#include "SpoilFile.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "telemetry/Publisher.h"
#include "texts/HistoryTexts.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int Long = 30000;

// What a subscriber that comes now is given first on the topic: the retained
// message, whole (the head has several lines).
QByteArray Retained(const Broker& broker, const QString& topic)
{
    QProcess sub;
    sub.start(QStringLiteral("mosquitto_sub"),
              {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
               QString::number(broker.Port()), QStringLiteral("-t"), topic, QStringLiteral("-C"),
               QStringLiteral("1"), QStringLiteral("-N")});
    if (!sub.waitForFinished(Long))
        return {};
    return sub.readAllStandardOutput();
}

} // namespace

class TestE2eHistoryHead : public QObject {
    Q_OBJECT

private slots:
    void headIsPublishedRetained()
    {
        Broker broker;
        QVERIFY(broker.Start());
        QTemporaryDir folder;
        MqttConfig config;
        config.host = QStringLiteral("127.0.0.1");
        config.port = broker.Port();
        config.bench = QStringLiteral("B1");
        config.prefix = QStringLiteral("vx2810/B1");
        Publisher publisher({config, {}}, folder.path(), Publisher::Timing{1000, 200, 1000});
        QTRY_VERIFY_WITH_TIMEOUT(publisher.Status().connected, Long);
        const QString path = folder.filePath(HistoryFileName);
        {
            HistoryWriter history(path, TestHistoryKey());
            connect(&history, &HistoryWriter::HeadChanged, &publisher, &Publisher::TakeHistoryHead);
            history.Add(SampleWrite(1));
            QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().published, 1u, Long);
            history.Add(SampleWrite(2));
            QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().published, 2u, Long);
        }
        const QByteArray published = Retained(broker, QStringLiteral("vx2810/B1/history/head"));
        const HistoryHeads::ParsedHead head = HistoryHeads::ParseHead(published);
        QVERIFY2(head.head, qPrintable(head.problem));
        QCOMPARE(head.head->tables[HistoryHeads::WritesAt].rows, 2);
        QFile beside(HistoryHeads::HeadPathOf(path));
        QVERIFY(beside.open(QIODevice::ReadOnly));
        QCOMPARE(beside.readAll(), published);
        QCOMPARE(VerifyHistoryFile(path, TestHistorySecret(), {}, published).outcome,
                 HistoryCheck::Outcome::Intact);

        // The newest write cut off: the broker's head still names it.
        QVERIFY(SpoilFile(path, "DELETE FROM writes WHERE id = 2"));
        const HistoryCheck cut = VerifyHistoryFile(path, TestHistorySecret(), {}, published);
        QCOMPARE(cut.message,
                 HistoryTexts::VerifyCutOff().arg(path, HistoryTexts::WritesTable()).arg(2).arg(1));
    }
};

QTEST_GUILESS_MAIN(TestE2eHistoryHead)
#include "test_e2e_history_head.moc"
