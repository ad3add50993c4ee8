/*
 * Runs RunStartUp on a temporary folder holding comm.set and ModSet.set, with a fake port,
 * recorded message boxes and a stub view around it, then checks what it left in them. The cases
 * cover settings put in force, a port that cannot be opened, and a start-up that stops. A result
 * of std::nullopt means that start-up went through; a text means that it stopped and says why.
 * Each data row gets its own folder, port and view, so no row depends on another.
 */
#include "startup/StartUp.h"

#include "FakeSerialComponent.h"
#include "RecordingMessageBoxes.h"
#include "TestFiles.h"
#include "shared/Module1.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// Selections are only stored here and reach no port, so a PortOpen entry in the fake's log comes
// from the start-up code, not from this view.
class StubView : public StartUpView {
public:
    QString station = QStringLiteral("2");
    QString dataLength = QStringLiteral("16");
    // Entries count from 0, so -1 reads as no entry selected.
    int baudSelected = -1;
    int portSelected = -1;
    // Counts calls, which portSelected alone cannot show: a repeated selection of the same entry
    // would leave that index unchanged.
    int portSelections = 0;

    void SetStationText(const QString& text) override { station = text; }
    void SetDataLengthText(const QString& text) override { dataLength = text; }
    QStringList BaudEntries() const override { return {"9600", "19200", "38400"}; }
    void SelectBaudEntry(int index) override { baudSelected = index; }
    QStringList PortEntries() const override
    {
        // COMn sits at index n - 1: port 25 is the last entry, at 24, and port 30 is not in the
        // list.
        QStringList entries;
        for (int n = 1; n <= 25; ++n)
            entries << QStringLiteral("COM%1").arg(n);
        return entries;
    }
    void SelectPortEntry(int index) override
    {
        portSelected = index;
        ++portSelections;
    }
};

int CountOf(const QStringList& log, const QString& entry)
{
    return int(log.count(entry));
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void settingsInForce_data()
    {
        // The first two columns are the raw file contents, the rest the expected outcome.
        QTest::addColumn<QByteArray>("comm");
        QTest::addColumn<QByteArray>("modset");
        QTest::addColumn<int>("portSelected");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("baudSelected");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("dataLength");
        // clang-format off
        QTest::newRow("port 25") << QByteArray("25,9600\r\n") << QByteArray("1,2,16,0\r\n") << 24 << true << 0 << "9600,N,8,1" << "2" << "16";
        // A port without an entry does not stop start-up: the number and the settings still reach
        // the port, but it stays closed.
        QTest::newRow("port 30 has no entry") << QByteArray("30,9600\r\n") << QByteArray("1,2,16,0\r\n") << -1 << false << 0 << "9600,N,8,1" << "2" << "16";
        QTest::newRow("38400") << QByteArray("4,38400\r\n") << QByteArray("1,2,16,0\r\n") << 3 << true << 2 << "38400,N,8,1" << "2" << "16";
        // A baud rate without an entry leaves the baud list unselected, yet the port still opens,
        // with 4800 in its settings.
        QTest::newRow("4800 has no entry") << QByteArray("4,4800\r\n") << QByteArray("1,2,16,0\r\n") << 3 << true << -1 << "4800,N,8,1" << "2" << "16";
        // The second field of ModSet.set becomes the station and the third the data length. Both
        // differ here from the view's initial "2" and "16", so this row shows that the texts are
        // really written.
        QTest::newRow("ModSet 1,5,8,2") << QByteArray("4,9600\r\n") << QByteArray("1,5,8,2\r\n") << 3 << true << 0 << "9600,N,8,1" << "5" << "8";
        // clang-format on
    }
    void settingsInForce()
    {
        QFETCH(QByteArray, comm);
        QFETCH(QByteArray, modset);
        QFETCH(int, portSelected);
        QFETCH(bool, open);
        QFETCH(int, baudSelected);
        QFETCH(QString, settings);
        QFETCH(QString, station);
        QFETCH(QString, dataLength);

        QTemporaryDir folder;
        QVERIFY(WriteFile(folder.filePath("comm.set"), comm));
        QVERIFY(WriteFile(folder.filePath("ModSet.set"), modset));
        PortSettings inForce;
        FakeSerialComponent port;
        RecordingMessageBoxes boxes;
        StubView view;

        QCOMPARE(RunStartUp(folder.path(), inForce, port, boxes, view), std::nullopt);

        QCOMPARE(view.portSelected, portSelected);
        QCOMPARE(view.baudSelected, baudSelected);
        QCOMPARE(view.station, station);
        QCOMPARE(view.dataLength, dataLength);
        QCOMPARE(port.open, open);
        QCOMPARE(port.settings, settings);
        // Holds for port 30 too, where the number is set although nothing is opened.
        QCOMPARE(port.port, inForce.PortNumber);
        // The port list's action runs exactly once for a matching entry and never without one.
        QCOMPARE(CountOf(port.log, "PortOpen=true"), portSelected >= 0 ? 1 : 0);
        QVERIFY(boxes.shown.isEmpty());
    }

    void portHeldByAnotherProgram()
    {
        QTemporaryDir folder;
        QVERIFY(WriteFile(folder.filePath("comm.set"), "4,9600\r\n"));
        QVERIFY(WriteFile(folder.filePath("ModSet.set"), "1,2,16,0\r\n"));
        PortSettings inForce;
        FakeSerialComponent port;
        // Only opening fails: the fake still accepts the number 4 and the settings, so the refusal
        // comes at SetPortOpen(true).
        port.unopenable.insert(4);
        RecordingMessageBoxes boxes;
        StubView view;

        QCOMPARE(RunStartUp(folder.path(), inForce, port, boxes, view), std::nullopt);
        // Must come before shown[0]: a failing QCOMPARE leaves the test function, so an empty list
        // is never indexed.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].prompt,
                 QStringLiteral("Selected serial port has been used by other devices!"));
        QCOMPARE(boxes.shown[0].title, QStringLiteral("System Information"));
        QVERIFY(!port.open);
    }

    void stops_data()
    {
        // Empty contents mean that the file is not written at all. The column refused is the
        // fake's property to refuse, empty for none, and named is what the stop text must mention.
        QTest::addColumn<QByteArray>("comm");
        QTest::addColumn<QByteArray>("modset");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("named");
        // clang-format off
        QTest::newRow("comm.set missing") << QByteArray() << QByteArray("1,2,16,0\r\n") << "" << "comm.set";
        QTest::newRow("comm.set short") << QByteArray("4\r\n") << QByteArray("1,2,16,0\r\n") << "" << "comm.set";
        // 70000 is above 32767, the largest number the std::int16_t of SetCommPort can carry.
        QTest::newRow("comm.set port too large") << QByteArray("70000,9600\r\n") << QByteArray("1,2,16,0\r\n") << "" << "comm.set";
        QTest::newRow("ModSet.set missing") << QByteArray("4,9600\r\n") << QByteArray() << "" << "ModSet.set";
        QTest::newRow("ModSet.set not a number") << QByteArray("4,9600\r\n") << QByteArray("1,x,16,0\r\n") << "" << "ModSet.set";
        // Both files are good from here on; the port component refuses, so the text must name the
        // port instead of a file.
        QTest::newRow("settings refused") << QByteArray("4,9600\r\n") << QByteArray("1,2,16,0\r\n") << "Settings" << "COM4";
        QTest::newRow("port number refused") << QByteArray("4,9600\r\n") << QByteArray("1,2,16,0\r\n") << "CommPort" << "COM4";
        // clang-format on
    }
    void stops()
    {
        QFETCH(QByteArray, comm);
        QFETCH(QByteArray, modset);
        QFETCH(QString, refused);
        QFETCH(QString, named);

        QTemporaryDir folder;
        if (!comm.isEmpty())
            QVERIFY(WriteFile(folder.filePath("comm.set"), comm));
        if (!modset.isEmpty())
            QVERIFY(WriteFile(folder.filePath("ModSet.set"), modset));
        PortSettings inForce;
        FakeSerialComponent port;
        if (!refused.isEmpty())
            port.refuse.insert(refused);
        RecordingMessageBoxes boxes;
        StubView view;

        const std::optional<QString> stopped = RunStartUp(folder.path(), inForce, port, boxes, view);
        // Has to precede the dereferences below, which need a value.
        QVERIFY(stopped.has_value());
        QVERIFY2(stopped->contains(named), qPrintable(*stopped));
        // Said in the operator's language.
        QVERIFY2(std::any_of(stopped->cbegin(), stopped->cend(),
                             [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }),
                 qPrintable(*stopped));
        QVERIFY(!port.open);
        // A stop comes before the port list is touched, even when it is the settings that are
        // refused. The reason travels in the returned text, so no message box is expected either.
        QCOMPARE(view.portSelections, 0);
        QVERIFY(boxes.shown.isEmpty());
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestStartUp)
#include "test_startup.moc"
