/*
 * Runs QtSerialComponent against a pseudo-terminal, so no serial hardware is needed. init() gives
 * each test function, and each row of a data table, its own folder, terminal and closed component;
 * the ports.set in that folder maps COM9 to the terminal's slave path. OpenOnPty() then selects
 * port 9, sets the line and opens it, after which tests send and receive bytes through pty_ on the
 * far side and check the component's answers. Tests that need a closed or refused port use port_
 * directly.
 */
#include "CpuTime.h"
#include "Pty.h"
#include "transport/LineSettings.h"
#include "transport/QtSerialComponent.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Replaces a ports.set already in the folder, since WriteOnly truncates it. A test that calls this
// after init() must write the COM9 record again if it still needs that port.
bool WritePortsSet(const QString& folder, const QString& records)
{
    QFile file(QDir(folder).filePath(QStringLiteral("ports.set")));
    const QByteArray bytes = records.toLocal8Bit();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Both places are filled by one arg call, so a percent sign in the device path is not taken for a
// placeholder.
QString Record(const QString& name, const QString& device)
{
    return QStringLiteral("\"%1\",\"%2\"\r\n").arg(name, device);
}

// Polls InBufferCount without handling any event, as an exchange that has not
// yet returned to the event loop would see it.
qsizetype WaitForWaiting(QtSerialComponent& port, qsizetype count)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype waiting = 0;
    // Gives up after ten seconds and returns the last count, so a failed comparison shows how many
    // bytes did arrive.
    while (clock.elapsed() < 10000) {
        waiting = port.InBufferCount().value;
        if (waiting >= count)
            break;
        // A plain sleep, not QTest::qWait, which would handle events and spoil what the callers
        // want to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return waiting;
}

} // namespace

class TestSerialPty : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parseLineSettings_data();
    void parseLineSettings();
    void invalidSettingsRefused_data();
    void invalidSettingsRefused();

    void opensThroughPortsSet();
    void arrivedBytesSeenWithoutEvents();
    void inputLenLimitsOneRead();
    void discardingInput();
    void outputReachesDevice();
    void settingsAppliedWhileOpen();
    void commPortRefusedWhileOpen();
    void openingOpenPortRefused();
    void portHeldByAnotherComponent();
    void missingDeviceFailsToOpen();
    void closedPortRefusesTransfers();
    void vanishedDeviceClosesPort();
    void refusedOpeningIsExplained();

private:
    QtSerialComponent* OpenOnPty();

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Pty> pty_;
    std::unique_ptr<QtSerialComponent> port_;
};

void TestSerialPty::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // The terminal comes before ports.set, because its slave path goes into the record.
    pty_ = std::make_unique<Pty>();
    QVERIFY(pty_->ok());
    QVERIFY(WritePortsSet(folder_->path(), Record(QStringLiteral("COM9"), pty_->slavePath())));
    port_ = std::make_unique<QtSerialComponent>(folder_->path());
}

void TestSerialPty::cleanup()
{
    // The component goes first, while its terminal still exists, so that it does not outlive the
    // device it has open.
    port_.reset();
    pty_.reset();
    folder_.reset();
}

// Returns the component made by init(), opened as COM9 at 9600,N,8,1, or null if a step was
// refused. The pointer is borrowed: port_ keeps ownership. The number is set before opening
// because an open port refuses a new one.
QtSerialComponent* TestSerialPty::OpenOnPty()
{
    if (!port_->SetCommPort(9).ok() || !port_->SetSettings(QStringLiteral("9600,N,8,1")).ok())
        return nullptr;
    const CommStatus opened = port_->SetPortOpen(true);
    if (!opened.ok()) {
        // The caller sees only a null pointer, so the reason is logged here.
        qWarning("%s", qPrintable(opened.error));
        return nullptr;
    }
    return port_.get();
}

void TestSerialPty::parseLineSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("baud");
    // The enumerators are stored as int, and parseLineSettings() casts the parsed ones the same
    // way before comparing.
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");
    // clang-format off
    QTest::newRow("9600,N,8,1") << "9600,N,8,1" << 9600 << int(QSerialPort::NoParity) << 8 << int(QSerialPort::OneStop);
    QTest::newRow("lower case") << "19200,e,7,2" << 19200 << int(QSerialPort::EvenParity) << 7 << int(QSerialPort::TwoStop);
    QTest::newRow("blanks") << " 38400 , O , 5 , 1.5 " << 38400 << int(QSerialPort::OddParity) << 5 << int(QSerialPort::OneAndHalfStop);
    QTest::newRow("mark") << "1200,M,6,1" << 1200 << int(QSerialPort::MarkParity) << 6 << int(QSerialPort::OneStop);
    QTest::newRow("space") << "115200,s,8,1" << 115200 << int(QSerialPort::SpaceParity) << 8 << int(QSerialPort::OneStop);
    // clang-format on
}

void TestSerialPty::parseLineSettings()
{
    QFETCH(QString, text);
    QFETCH(qint32, baud);
    QFETCH(int, parity);
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);
    const std::optional<LineSettings> parsed = ParseLineSettings(text);
    QVERIFY(parsed);
    QCOMPARE(parsed->baudRate, baud);
    QCOMPARE(int(parsed->parity), parity);
    QCOMPARE(int(parsed->dataBits), dataBits);
    QCOMPARE(int(parsed->stopBits), stopBits);
}

void TestSerialPty::invalidSettingsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("speed only") << "9600";
    QTest::newRow("three fields") << "9600,N,8";
    QTest::newRow("five fields") << "9600,N,8,1,1";
    // The two characters after 96 are the letter O, not zeros.
    QTest::newRow("speed not digits") << "96OO,N,8,1";
    QTest::newRow("negative speed") << "-9600,N,8,1";
    QTest::newRow("zero speed") << "0,N,8,1";
    // More than a 32-bit integer can hold, so it must be refused rather than wrap round to some
    // other speed.
    QTest::newRow("speed too large") << "99999999999,N,8,1";
    QTest::newRow("parity X") << "9600,X,8,1";
    QTest::newRow("parity word") << "9600,None,8,1";
    QTest::newRow("nine data bits") << "9600,N,9,1";
    QTest::newRow("four data bits") << "9600,N,4,1";
    QTest::newRow("three stop bits") << "9600,N,8,3";
    // Stop bits go by spelling: 1, 1.5 and 2 are accepted in the table above, while 1.0 is refused
    // although it equals 1.
    QTest::newRow("stop 1.0") << "9600,N,8,1.0";
}

void TestSerialPty::invalidSettingsRefused()
{
    QFETCH(QString, text);
    QVERIFY(!ParseLineSettings(text));
    // A good setting goes in first, so that the refusal has something to leave intact: Settings()
    // must still read 19200,N,8,1 afterwards.
    QVERIFY(port_->SetSettings(QStringLiteral("19200,N,8,1")).ok());
    QVERIFY(!port_->SetSettings(text).ok());
    QCOMPARE(port_->Settings(), QStringLiteral("19200,N,8,1"));
}

void TestSerialPty::opensThroughPortsSet()
{
    QtSerialComponent* port = OpenOnPty();
    QVERIFY(port);
    QVERIFY(port->PortOpen());
    QCOMPARE(port->CommPort(), 9);
    QCOMPARE(port->DeviceName(), pty_->slavePath());
    QVERIFY(port->SetPortOpen(false).ok());
    QVERIFY(!port->PortOpen());
}

void TestSerialPty::arrivedBytesSeenWithoutEvents()
{
    QtSerialComponent* port = OpenOnPty();
    QVERIFY(port);
    // Nine bytes, three of them zero, so a transfer that stopped at a terminating zero would fall
    // short.
    const QByteArray reply = QByteArray::fromHex("0203040001000279F2");
    QVERIFY(pty_->Send(reply));
    QCOMPARE(WaitForWaiting(*port, static_cast<int>(reply.size())), reply.size());
    const CommValue<QByteArray> input = port->Input();
    QVERIFY(input.ok());
    QCOMPARE(input.value, reply);
    QCOMPARE(port->InBufferCount().value, 0);
    // An open port with nothing waiting answers with success and no bytes; a closed one makes
    // Input() fail.
    const CommValue<QByteArray> none = port->Input();
    QVERIFY(none.ok());
    QVERIFY(none.value.isEmpty());
}

void TestSerialPty::inputLenLimitsOneRead()
{
    QtSerialComponent* port = OpenOnPty();
    QVERIFY(port);
    // With a limit of 2 the first read takes "ab" and leaves "cde" waiting; a limit of 0 below
    // takes all that is left.
    QVERIFY(port->SetInputLen(2).ok());
    QVERIFY(pty_->Send("abcde"));
    QCOMPARE(WaitForWaiting(*port, 5), 5);
    QCOMPARE(port->Input().value, QByteArray("ab"));
    QVERIFY(port->SetInputLen(0).ok());
    QCOMPARE(port->Input().value, QByteArray("cde"));
}

void TestSerialPty::discardingInput()
{
    QtSerialComponent* port = OpenOnPty();
    QVERIFY(port);
    // Some bytes in the port's own buffer, some still with the system.
    QVERIFY(pty_->Send("first"));
    QCOMPARE(WaitForWaiting(*port, 5), 5);
    QVERIFY(pty_->Send("second"));
    // The count covers both lots: five bytes of "first" and six of "second" make 11.
    QCOMPARE(WaitForWaiting(*port, 11), 11);
    QVERIFY(port->SetInBufferCount(0).ok());
    QCOMPARE(port->InBufferCount().value, 0);
    QVERIFY(port->Input().value.isEmpty());
    QVERIFY(!port->SetInBufferCount(3).ok());

    // Fresh bytes show that the discard took only what was waiting and that the port still
    // receives.
    QVERIFY(pty_->Send("after"));
    QCOMPARE(WaitForWaiting(*port, 5), 5);
    QCOMPARE(port->Input().value, QByteArray("after"));
}

void TestSerialPty::outputReachesDevice()
{
    QtSerialComponent* port = OpenOnPty();
    QVERIFY(port);
    const QByteArray request = QByteArray::fromHex("0203000000104435");
    QVERIFY(port->SetOutput(request).ok());
    // Read at the master end, this shows that the eight bytes really left the component, zeros
    // included.
    QCOMPARE(pty_->Receive(static_cast<int>(request.size())), request);
    QVERIFY(port->SetOutBufferCount(0).ok());
}

// A pseudo-terminal keeps 8 data bits without parity whatever it is asked,
// so only speed and stop bits show there; a refusal keeps what was in force.
void TestSerialPty::settingsAppliedWhileOpen()
{
    QtSerialComponent* port = OpenOnPty();
    QVERIFY(port);
    const CommStatus applied = port->SetSettings(QStringLiteral("19200,N,8,2"));
    QVERIFY2(applied.ok(), qPrintable(applied.error));
    termios line{};
    // On Linux the master end reports the attributes of the slave, so this reads what was set on
    // the device itself, not what the component remembers.
    QCOMPARE(::tcgetattr(pty_->master(), &line), 0);
    QCOMPARE(::cfgetospeed(&line), speed_t(B19200));
    QVERIFY(line.c_cflag & CSTOPB);
    QCOMPARE(port->Settings(), QStringLiteral("19200,N,8,2"));

    // Even parity cannot take hold here, so the whole request fails. The speed that came with it
    // must not stick either: the device has to be back at 19200, not left at 38400.
    QVERIFY(!port->SetSettings(QStringLiteral("38400,E,8,1")).ok());
    QCOMPARE(port->Settings(), QStringLiteral("19200,N,8,2"));
    QCOMPARE(::tcgetattr(pty_->master(), &line), 0);
    QCOMPARE(::cfgetospeed(&line), speed_t(B19200));
    QVERIFY(port->PortOpen());
}

void TestSerialPty::commPortRefusedWhileOpen()
{
    QtSerialComponent* port = OpenOnPty();
    QVERIFY(port);
    QVERIFY(!port->SetCommPort(3).ok());
    QCOMPARE(port->CommPort(), 9);
    QVERIFY(port->SetPortOpen(false).ok());
    QVERIFY(port->SetCommPort(3).ok());
    // Port 0 is refused even while closed, and the 3 accepted just before stays.
    QVERIFY(!port->SetCommPort(0).ok());
    QCOMPARE(port->CommPort(), 3);
}

void TestSerialPty::openingOpenPortRefused()
{
    QtSerialComponent* port = OpenOnPty();
    QVERIFY(port);
    // The second opening fails without closing the port that is already open.
    QVERIFY(!port->SetPortOpen(true).ok());
    QVERIFY(port->PortOpen());
}

void TestSerialPty::portHeldByAnotherComponent()
{
    QVERIFY(OpenOnPty());
    // It reads the same ports.set, so COM9 leads it to the device that the first component holds.
    QtSerialComponent other(folder_->path());
    QVERIFY(other.SetCommPort(9).ok());
    QVERIFY(!other.SetPortOpen(true).ok());
    QVERIFY(!other.PortOpen());
}

void TestSerialPty::missingDeviceFailsToOpen()
{
    // This replaces the file from init(), leaving COM8 as its only record.
    QVERIFY(WritePortsSet(folder_->path(),
                          Record(QStringLiteral("COM8"), QStringLiteral("/dev/vx-no-such-device"))));
    QVERIFY(port_->SetCommPort(8).ok());
    const CommStatus opened = port_->SetPortOpen(true);
    QVERIFY(!opened.ok());
    // The error has to name the device path, not just the port number, so that a wrong record can
    // be found.
    QVERIFY2(opened.error.contains(QStringLiteral("/dev/vx-no-such-device")), qPrintable(opened.error));
    QVERIFY(!port_->PortOpen());
}

void TestSerialPty::closedPortRefusesTransfers()
{
    QVERIFY(!port_->PortOpen());
    QVERIFY(!port_->SetOutput("x").ok());
    QVERIFY(!port_->Input().ok());
    QVERIFY(!port_->InBufferCount().ok());
    QVERIFY(port_->SetInBufferCount(0).ok()); // nothing to discard
    QVERIFY(port_->SetPortOpen(false).ok());
}

void TestSerialPty::vanishedDeviceClosesPort()
{
    QtSerialComponent* port = OpenOnPty();
    QVERIFY(port);
    // The spy is connected before the device goes, or an early Vanished would be missed. The two
    // waits below keep the event loop running.
    QSignalSpy vanished(port, &QtSerialComponent::Vanished);
    pty_->Close();
    QTRY_VERIFY_WITH_TIMEOUT(!port->PortOpen(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(vanished.count(), 1, 10000);

    // Nothing keeps the event loop busy afterwards.
    const double cpuBefore = ProcessCpuMilliseconds();
    // A notifier left on the dead descriptor would fire again and again, using close to 300 ms of
    // CPU in this wait, far above the limit of 100.
    QTest::qWait(300);
    const double cpu = ProcessCpuMilliseconds() - cpuBefore;
    QVERIFY2(cpu < 100.0,
             qPrintable(QStringLiteral("%1 ms of CPU in 300 ms after the device went").arg(cpu)));

    QVERIFY(!port->PortOpen());
    QVERIFY(!port->Input().ok());
    QVERIFY(!port->SetOutput("x").ok());
    QVERIFY(port->SetCommPort(1).ok()); // the port counts as closed
}

// The explainer hears the number and the port's own error of each refused
// opening; a later good opening, or closing, leaves nothing to explain.
void TestSerialPty::refusedOpeningIsExplained()
{
    QList<std::pair<int, QSerialPort::SerialPortError>> asked;
    // The lambda refers to the local list, so the explainer may be called only while this function
    // runs.
    port_->SetRefusalExplainer([&asked](std::int16_t number, QSerialPort::SerialPortError error, const QString&) {
        asked.append({number, error});
        return QStringLiteral("reason %1").arg(number);
    });
    // COM9 is written again because the file from init() is replaced; COM8 leads to a device that
    // does not exist.
    QVERIFY(WritePortsSet(folder_->path(), Record(QStringLiteral("COM9"), pty_->slavePath()) +
                                               Record(QStringLiteral("COM8"), QStringLiteral("/dev/vx-no-such-device"))));
    QVERIFY(port_->SetCommPort(8).ok());
    QVERIFY(!port_->SetPortOpen(true).ok());
    QCOMPARE(port_->OpenRefusal(), QStringLiteral("reason 8"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].first, 8);
    QCOMPARE(asked[0].second, QSerialPort::DeviceNotFoundError);

    QVERIFY(port_->SetCommPort(9).ok());
    QVERIFY(port_->SetPortOpen(true).ok());
    QVERIFY(port_->OpenRefusal().isEmpty());
    // Still one entry: the good opening cleared the old reason without asking the explainer.
    QCOMPARE(asked.size(), 1);
    // Opening an open port is refused, but that is no refusal of the device.
    QVERIFY(!port_->SetPortOpen(true).ok());
    QCOMPARE(asked.size(), 1);
}

QTEST_GUILESS_MAIN(TestSerialPty)
#include "test_serial_pty.moc"
