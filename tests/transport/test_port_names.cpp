/*
 * Checks how a port number becomes a device path, with ports.set written into a fresh temporary
 * folder. The table feeds device(), which writes the file only when the row has text, then asks
 * DeviceForPort and ResolvePort about the same folder. The last test breaks a record and checks
 * that the one above it still counts.
 */
#include "transport/PortNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool WritePortsSet(const QString& folder, const QByteArray& text)
{
    QFile file(QDir(folder).filePath(QStringLiteral("ports.set")));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class TestPortNames : public QObject {
    Q_OBJECT

private slots:
    void device_data();
    void device();
    void faultyFileKeepsRecordsBeforeTheFault();
};

void TestPortNames::device_data()
{
    QTest::addColumn<QByteArray>("portsSet"); // empty: no ports.set
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("device");

    // clang-format off
    QTest::newRow("no file, COM1") << QByteArray() << 1 << "/dev/ttyS0";
    // Without a record the path falls back to /dev/ttyS and the number less one, so 25 gives
    // ttyS24.
    QTest::newRow("no file, COM25") << QByteArray() << 25 << "/dev/ttyS24";
    QTest::newRow("record") << QByteArray("\"COM5\",\"/dev/ttyUSB0\"\r\n") << 5 << "/dev/ttyUSB0";
    QTest::newRow("second record") << QByteArray("\"COM5\",\"/dev/ttyUSB0\"\r\n\"COM9\",\"/dev/pts/7\"\r\n") << 9 << "/dev/pts/7";
    QTest::newRow("name in lower case") << QByteArray("\"com5\",\"/dev/ttyUSB0\"\r\n") << 5 << "/dev/ttyUSB0";
    QTest::newRow("no record for the port") << QByteArray("\"COM5\",\"/dev/ttyUSB0\"\r\n") << 6 << "/dev/ttyS5";
    QTest::newRow("COM15 is not COM1") << QByteArray("\"COM15\",\"/dev/ttyACM0\"\r\n") << 1 << "/dev/ttyS0";
    QTest::newRow("device with blanks and quotes kept as written") << QByteArray("\"COM2\",\"/tmp/my ports/a;b\"\r\n") << 2 << "/tmp/my ports/a;b";
    // Port 0 has no number below it to fall back on: the expected device is empty, and device()
    // still expects no problem to be reported.
    QTest::newRow("port number 0") << QByteArray() << 0 << QString();
    // clang-format on
}

void TestPortNames::device()
{
    QFETCH(QByteArray, portsSet);
    QFETCH(int, number);
    QFETCH(QString, device);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!portsSet.isEmpty())
        QVERIFY(WritePortsSet(folder.path(), portsSet));
    QCOMPARE(DeviceForPort(static_cast<std::int16_t>(number), folder.path()), device);
    QVERIFY(!ResolvePort(static_cast<std::int16_t>(number), folder.path()).problem);
}

void TestPortNames::faultyFileKeepsRecordsBeforeTheFault()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The second line lacks its device field. COM5 above it still resolves, while COM6 falls back
    // to /dev/ttyS5.
    QVERIFY(WritePortsSet(folder.path(), "\"COM5\",\"/dev/ttyUSB0\"\r\n\"COM6\"\r\n"));
    const PortDevice five = ResolvePort(5, folder.path());
    QCOMPARE(five.device, QStringLiteral("/dev/ttyUSB0"));
    QVERIFY(five.problem);
    QCOMPARE(five.problem->file, QStringLiteral("ports.set"));
    QCOMPARE(ResolvePort(6, folder.path()).device, QStringLiteral("/dev/ttyS5"));
}

QTEST_GUILESS_MAIN(TestPortNames)
#include "test_port_names.moc"
