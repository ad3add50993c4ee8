// The chain's key (from the secret storage, or from a key file) and the head
// beside history.db: what each refuses.

#include "FakeSecretStore.h"
#include "TestFiles.h"
#include "files/PrivateFile.h"
#include "history/HistoryHead.h"
#include "history/HistoryKey.h"
#include "history/HistoryRows.h"
#include "texts/FilesTexts.h"
#include "texts/HistoryTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A failed stat gives 07777, which no result masked with 0777 can equal, so a missing file fails a
// mode comparison instead of passing for one without permissions.
mode_t FileMode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 07777;
}

// 64 lowercase hex digits, "abab...". It serves as the mac as well as the chain values, because
// ParseHead takes no key and checks only the form of a mac.
const QByteArray Chain = QByteArray(32, '\xab').toHex();
// The one chain value accepted for a table with counts 0 0; the heads() rows refuse another value
// there.
const QByteArray Zeros = HistoryRows::ChainStart();

QByteArray HeadOf(const QByteArray& body)
{
    return "history-head 1\n" + body;
}

// Five tables in their fixed order, then the mac. With the first line from HeadOf that makes the
// seven lines that HeadLineCount names in the refusals.
QByteArray GoodBody()
{
    return "writes 3 3 " + Chain + "\nlogins 1 1 " + Chain + "\nalarms 0 0 " + Zeros + "\nmigrations 0 0 " +
           Zeros + "\nreports 2 2 " + Chain + "\nmac " + Chain + "\n";
}

} // namespace

// Qt Test runs a slot once for each row that its namesake ending in _data adds. A refused key or
// head comes back without its value and with a problem text, so the tests check both: that nothing
// usable was returned, and that the text names the right cause.
class TestHistoryKey : public QObject {
    Q_OBJECT

private slots:
    // Made on first use and stored; read back the same next time; never
    // replaced when the storage holds one it cannot use or cannot be reached.
    void keyFromTheSecretStorage()
    {
        FakeSecretStore store;
        QVERIFY(!KeyFromStore(store, 1000, false).secret);
        QCOMPARE(KeyFromStore(store, 1000, false).problem, HistoryTexts::KeyNotInStore());
        QVERIFY(store.writes.isEmpty());
        // The last argument allows a key to be made. With false, as above, an empty storage is
        // reported and nothing is written.
        const HistoryKey made = KeyFromStore(store, 1000, true);
        QVERIFY(made.secret);
        QCOMPARE(made.secret->size(), HistoryKeyBytes);
        QCOMPARE(store.writes, QStringList{HistoryKeyName});
        QCOMPARE(KeyFromStore(store, 1000, true).secret, made.secret);
        // Still one write after the second call with true: an existing key is read back, not
        // stored again.
        QCOMPARE(store.writes.size(), 1);
        // Two stores never make the same key.
        FakeSecretStore other;
        QVERIFY(KeyFromStore(other, 1000, true).secret != made.secret);
    }

    void keyFromTheSecretStorageRefused_data()
    {
        QTest::addColumn<QString>("stored"); // "-": nothing
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("writeProblem");
        QTest::addColumn<int>("answerAfterMs");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not reachable") << "-" << false << "" << -1 << HistoryTexts::KeyStoreUnreachable();
        QTest::newRow("not hex") << "not a key" << true << "" << -1 << HistoryTexts::KeyStoredDamaged();
        // 62 valid hex digits decode to 31 bytes, so only the length is at fault here.
        QTest::newRow("too short") << QString(62, u'a') << true << "" << -1
                                   << HistoryTexts::KeyStoredDamaged();
        // The right length and real hex digits, but only lowercase counts as a stored key.
        QTest::newRow("upper case") << QString(64, u'A') << true << "" << -1
                                    << HistoryTexts::KeyStoredDamaged();
        // The storage's own message, "locked", must reach the user inside the problem text.
        QTest::newRow("write refused")
            << "-" << true << "locked" << -1 << HistoryTexts::KeyNotStored().arg("locked");
        // An answer due after 60000 ms against the 200 ms the test allows: running out of time
        // reads the same as a storage that cannot be reached.
        QTest::newRow("write never answered")
            << "-" << true << "" << 60000 << HistoryTexts::KeyStoreUnreachable();
    }
    void keyFromTheSecretStorageRefused()
    {
        QFETCH(QString, stored);
        QFETCH(bool, reachable);
        QFETCH(QString, writeProblem);
        QFETCH(int, answerAfterMs);
        QFETCH(QString, problem);
        FakeSecretStore store;
        // Put straight into the entries, as if left by an earlier run. For "-" the storage stays
        // empty, so the call goes on to make a key and meets the write failures.
        if (stored != "-")
            store.entries.insert(HistoryKeyName, stored);
        store.reachable = reachable;
        store.writeProblem = writeProblem;
        store.answerAfterMs = answerAfterMs;
        // Making a key is allowed here on purpose: even then a damaged entry must not be
        // overwritten, since heads printed under the old key would not hold under a new one.
        const HistoryKey key = KeyFromStore(store, 200, true);
        QVERIFY(!key.secret);
        QCOMPARE(key.problem, problem);
        // A key it could not use is left as it was.
        if (stored != "-")
            QCOMPARE(store.entries.value(HistoryKeyName), stored);
    }

    // The agent's key file: made 0600 on first use, read back the same.
    void keyFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryKeyFileName);
        const HistoryKey made = KeyFromFile(path, true);
        QVERIFY2(made.secret, qPrintable(made.problem));
        QCOMPARE(FileMode(path), mode_t(0600));
        // With false the file can only be read, so equal secrets prove that the first call wrote
        // what it returned.
        QCOMPARE(KeyFromFile(path, false).secret, made.secret);
        QCOMPARE(ReadBytes(path), made.secret->toHex() + '\n');
    }

    void keyFileRefused_data()
    {
        QTest::addColumn<QByteArray>("content"); // "-": no file; "/": a folder
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("problem"); // @ stands for the path
        // 64 digits and a line end, 65 bytes in all. The content is valid, so rows using it can be
        // refused only for their mode.
        const QByteArray good = QByteArray(32, '\x01').toHex() + '\n';
        QTest::newRow("missing") << QByteArray("-") << 0600 << HistoryTexts::KeyFileMissing().arg("@");
        QTest::newRow("a folder") << QByteArray("/") << 0700 << HistoryTexts::KeyFileIsFolder().arg("@");
        QTest::newRow("others may read it")
            << good << 0644 << FilesTexts::OpenToOthers().arg("@", QStringLiteral("chmod 600 '@'"));
        // One write bit for the group is enough to refuse the file, even though nobody but the
        // owner can read it.
        QTest::newRow("its group may write it")
            << good << 0620 << FilesTexts::OpenToOthers().arg("@", QStringLiteral("chmod 600 '@'"));
        QTest::newRow("empty") << QByteArray() << 0600 << HistoryTexts::KeyFileDamaged().arg("@");
        QTest::newRow("too short") << QByteArray(63, 'a') << 0600 << HistoryTexts::KeyFileDamaged().arg("@");
        // One byte more than 64 digits and a line end.
        QTest::newRow("too long") << QByteArray(66, 'a') << 0600 << HistoryTexts::KeyFileDamaged().arg("@");
        QTest::newRow("not hex") << QByteArray(64, 'g') << 0600 << HistoryTexts::KeyFileDamaged().arg("@");
        // The owner may write but not read, and others have no access, so the check for open modes
        // passes and the read itself fails. The empty problem means that some text is expected but
        // its wording is not fixed.
        QTest::newRow("unreadable") << good << 0200 << QString();
    }
    void keyFileRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(QString, problem);
        if (problem.isEmpty() && ::geteuid() == 0)
            QSKIP("root reads a file whatever its mode");
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryKeyFileName);
        if (content == "/") {
            QVERIFY(QDir(dir.path()).mkdir(HistoryKeyFileName));
        } else if (content != "-") {
            QVERIFY(WriteFile(path, content));
            // chmod sets exactly these bits, whatever the umask left when the file was created.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        }
        const QByteArray before = content == "-" || content == "/" ? QByteArray() : ReadBytes(path);
        const HistoryKey key = KeyFromFile(path, false);
        QVERIFY(!key.secret);
        // Every @ is replaced, so the path is also filled in within the chmod command that the
        // text suggests.
        if (!problem.isEmpty())
            QCOMPARE(key.problem, QString(problem).replace(u'@', path));
        else
            QVERIFY(!key.problem.isEmpty());
        // Nothing is made or mended in its place.
        if (content != "-" && content != "/") {
            ::chmod(QFile::encodeName(path).constData(), 0600);
            QCOMPARE(ReadBytes(path), before);
        }
        // A missing file must stay missing, and a folder in its place must not be removed.
        QCOMPARE(QFileInfo::exists(path), content != "-");
    }

    void privateFileIsMadeForItsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("made");
        QCOMPARE(CreatePrivateFile(path), 0);
        QCOMPARE(FileMode(path), mode_t(0600));
        QVERIFY(!OpenToOthers(path));
        QVERIFY(WriteFile(path, "kept"));
        // An existing file also counts as success, so 0 does not tell the caller that the file is
        // new or empty.
        QCOMPARE(CreatePrivateFile(path), 0); // something is there: left alone
        QCOMPARE(ReadBytes(path), QByteArray("kept"));
        QVERIFY(CreatePrivateFile(dir.filePath("no/such/folder")) != 0);
    }

    // Heads as found beside the file, given with --head or copied out of a certificate.
    void heads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem"); // empty: it parses
        // The rows below each spoil one thing in a copy of this head, since replace() changes the
        // array it is called on.
        const QByteArray good = HeadOf(GoodBody());
        QTest::newRow("good") << good << QString();
        // Each line gains a trailing blank and a CR and is followed by an empty line. None of
        // these may count towards the seven lines.
        QTest::newRow("copied with CR line ends and blanks")
            << QByteArray(good).replace("\n", " \r\n\r\n") << QString();
        QTest::newRow("blanks inside a line")
            << QByteArray(good).replace("writes 3 3", "writes  3\t3") << QString();
        QTest::newRow("empty") << QByteArray() << HistoryTexts::HeadNotAHead();
        QTest::newRow("another first line")
            << QByteArray(good).replace("history-head 1", "history-head 2") << HistoryTexts::HeadNotAHead();
        // Blanks alone would be tolerated, so this row is refused purely for its size.
        QTest::newRow("far too long") << good + QByteArray(5000, ' ') << HistoryTexts::HeadTooLarge();
        QTest::newRow("a table missing")
            << HeadOf(GoodBody().mid(GoodBody().indexOf("logins"))) << HistoryTexts::HeadLineCount().arg(7);
        QTest::newRow("a line too many") << good + "writes 1 1 " + Chain + "\n"
                                         << HistoryTexts::HeadLineCount().arg(7);
        QTest::newRow("tables out of order") << QByteArray(good)
                                                    .replace("writes", "wrxtes")
                                                    .replace("logins", "writes")
                                                    .replace("wrxtes", "logins")
                                             << HistoryTexts::HeadTableLine().arg(2).arg("writes");
        QTest::newRow("a field missing") << QByteArray(good).replace("logins 1 1", "logins 1")
                                         << HistoryTexts::HeadTableLine().arg(3).arg("logins");
        QTest::newRow("a negative count") << QByteArray(good).replace("writes 3 3", "writes 3 -3")
                                          << HistoryTexts::HeadCounts().arg("writes");
        // "03" has the same value as 3, but a count may be spelled in one way only.
        QTest::newRow("a leading zero") << QByteArray(good).replace("writes 3 3", "writes 03 3")
                                        << HistoryTexts::HeadCounts().arg("writes");
        QTest::newRow("more rows than the last id") << QByteArray(good).replace("writes 3 3", "writes 3 4")
                                                    << HistoryTexts::HeadCounts().arg("writes");
        QTest::newRow("rows without a last id") << QByteArray(good).replace("alarms 0 0", "alarms 2 0")
                                                << HistoryTexts::HeadCounts().arg("alarms");
        // Sixteen digits still fit a signed 64-bit number, so it is the limit on digits that
        // refuses this, not an overflow.
        QTest::newRow("a count past 15 digits")
            << QByteArray(good).replace("writes 3 3", "writes 9999999999999999 3")
            << HistoryTexts::HeadCounts().arg("writes");
        // The search text includes the counts, so only the writes line changes and the other uses
        // of Chain stay valid.
        QTest::newRow("chain value in capitals")
            << QByteArray(good).replace("writes 3 3 " + Chain, "writes 3 3 " + Chain.toUpper())
            << HistoryTexts::HeadChainValue().arg("writes");
        QTest::newRow("chain value short")
            << QByteArray(good).replace("writes 3 3 " + Chain, "writes 3 3 " + Chain.left(63))
            << HistoryTexts::HeadChainValue().arg("writes");
        // The value is well formed; it is refused because a table without rows has nothing that
        // could have moved its chain from the start.
        QTest::newRow("an empty table's chain not the start")
            << QByteArray(good).replace("alarms 0 0 " + Zeros, "alarms 0 0 " + Chain)
            << HistoryTexts::HeadChainValue().arg("alarms");
        QTest::newRow("no mac") << QByteArray(good).replace("mac " + Chain, "max " + Chain)
                                << HistoryTexts::HeadMacLine();
        QTest::newRow("mac not hex") << QByteArray(good).replace("mac " + Chain, "mac " + QByteArray(64, 'z'))
                                     << HistoryTexts::HeadMacLine();
        // The size is given because a plain C string would end at the zero byte. The name keeps
        // its six bytes, but does not match "writes".
        QTest::newRow("bytes that are not text")
            << QByteArray(good).replace("writes", QByteArray("wri\0es", 6))
            << HistoryTexts::HeadTableLine().arg(2).arg("writes");
    }
    void heads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        const HistoryHeads::ParsedHead parsed = HistoryHeads::ParseHead(text);
        QCOMPARE(parsed.problem, problem);
        QCOMPARE(parsed.head.has_value(), problem.isEmpty());
        if (!parsed.head)
            return;
        QCOMPARE(parsed.head->tables[HistoryHeads::WritesAt], (HistoryHeads::TableHead{3, 3, Chain}));
        QCOMPARE(parsed.head->tables[HistoryHeads::ReportsAt].rows, 2);
    }

    // A head printed under a key holds under it only; a count changed breaks its mac.
    void headMac()
    {
        // This head still carries the placeholder mac from GoodBody; HeadText below writes one
        // computed with the key.
        const HistoryHeads::Head head = *HistoryHeads::ParseHead(HeadOf(GoodBody())).head;
        const QByteArray key(HistoryKeyBytes, 'k');
        const QByteArray printed = HistoryHeads::HeadText(head, key);
        const HistoryHeads::Head back = *HistoryHeads::ParseHead(printed).head;
        QCOMPARE(back.tables, head.tables);
        QVERIFY(HistoryHeads::MacHolds(back, key));
        QVERIFY(!HistoryHeads::MacHolds(back, QByteArray(HistoryKeyBytes, 'j')));
        // An empty key must fail the check, not count as nothing to check.
        QVERIFY(!HistoryHeads::MacHolds(back, {}));
        // Counts of 2 2 are consistent and the chain value is well formed, so the altered head
        // still parses. Only the mac shows that a row was dropped.
        const HistoryHeads::Head shortened =
            *HistoryHeads::ParseHead(QByteArray(printed).replace("writes 3 3", "writes 2 2")).head;
        QVERIFY(!HistoryHeads::MacHolds(shortened, key));
        QVERIFY(!printed.contains(key.toHex()));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHistoryKey)
#include "test_history_key.moc"
