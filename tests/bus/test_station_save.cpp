/*
 * Runs SaveStation with station 9 on a settings file written for each row, then reads the file
 * back byte for byte. Success must change the second field alone; failure must name the file and
 * leave the folder as it was.
 */
#include "bus/StationSave.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// 使用 puts the station found into ModSet.set: real files in a temporary folder.
class TestStationSave : public QObject {
    Q_OBJECT

private slots:
    void savesTheStation_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QByteArray>("after"); // null: no file
        // clang-format off
        QTest::newRow("other fields kept") << QByteArray("1,2,16,0\r\n") << true << QByteArray("1,9,16,0\r\n");
        QTest::newRow("no file") << QByteArray() << false << QByteArray();
        QTest::newRow("a field not a number") << QByteArray("1,x,16,0\r\n") << false << QByteArray("1,x,16,0\r\n");
        QTest::newRow("empty file") << QByteArray("") << false << QByteArray("");
        // clang-format on
    }
    void savesTheStation()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, saved);
        QFETCH(QByteArray, after);
        QTemporaryDir folder;
        QFile file(folder.filePath(ModSetFile));
        // Null and empty differ here: QByteArray() leaves the file out, while QByteArray("")
        // creates one of zero length. Testing isEmpty() would merge the two rows.
        if (!before.isNull()) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
            // Closing puts the bytes on disk before SaveStation reads them, and lets the same
            // object be opened again below.
            file.close();
        }
        const std::optional<SettingsError> problem = SaveStation(folder.path(), 9);
        QCOMPARE(!problem.has_value(), saved);
        if (problem)
            QCOMPARE(problem->file, ModSetFile);
        if (after.isNull()) {
            // A failed save must not create the file it could not find.
            QVERIFY(!file.exists());
            return;
        }
        // Opened without the Text flag, so the \r\n line end is compared as it is on disk.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), after);
    }
};

QTEST_GUILESS_MAIN(TestStationSave)
#include "test_station_save.moc"
