// The chain's key in a real secret service: run through with-keyring.sh,
// which starts a private D-Bus session and gnome-keyring. The key is made on
// first use by one run and found by the next; the console's own
// --verify-history finds it there and checks the history's authenticity.

#include "HistoryFixtures.h"
#include "TestFiles.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKey.h"
#include "login/KeychainSecretStore.h"
#include "texts/HistoryTexts.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

// One run of the console's start: the key from the storage, made when missing;
// prints its hex so the parent can compare runs (a test's own throwaway key).
int ChildRun()
{
    KeychainSecretStore store(KeychainSecretStore::DefaultTimeoutMs, HistoryKeyService);
    const HistoryKey key = KeyFromStore(store, KeychainSecretStore::DefaultTimeoutMs, true);
    if (!key.secret) {
        std::fprintf(stderr, "%s\n", qPrintable(key.problem));
        return 1;
    }
    std::printf("%s\n", key.secret->toHex().constData());
    return 0;
}

QByteArray KeyOfAChildRun()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
        qWarning() << child.readAllStandardError();
        return {};
    }
    return child.readAllStandardOutput().trimmed();
}

} // namespace

class TestHistoryKeyring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qgetenv("VX_KEYRING_READY") != "1")
            QSKIP(qPrintable("no secret service: " + QString::fromLocal8Bit(qgetenv("VX_KEYRING_PROBLEM"))));
    }

    void madeOnceFoundAfter()
    {
        const QByteArray first = KeyOfAChildRun();
        QCOMPARE(first.size(), 2 * HistoryKeyBytes);
        QCOMPARE(KeyOfAChildRun(), first);

        // A history written under it: the console's check finds the key and
        // vouches for the rows; nothing of the key is in the files.
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryFileName);
        {
            HistoryDatabase database;
            QVERIFY(!database.OpenForWriting(path, QByteArray::fromHex(first)));
            QVERIFY(!database.Append({SampleWrite()}, {SampleLogin()}));
        }
        QProcess console;
        console.start(QStringLiteral(CONSOLE), {"--verify-history", path});
        QVERIFY(console.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(console.readAllStandardOutput());
        QCOMPARE(console.exitCode(), 0);
        QVERIFY2(out.startsWith(HistoryTexts::VerifyIntact().arg(path).arg(2)), qPrintable(out));
        for (const QString& file : {path, path + "-wal", HistoryHeads::HeadPathOf(path)}) {
            const QByteArray bytes = QFile::exists(file) ? ReadBytes(file) : QByteArray();
            QVERIFY(!bytes.contains(first));
            QVERIFY(!bytes.contains(QByteArray::fromHex(first)));
        }
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--child") == 0)
        return ChildRun();
    TestHistoryKeyring test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_history_keyring.moc"
