/*
 * Drives ConfigurePort, ReopenPort and SavePortSettings against a fake serial component and a
 * recorder of message boxes, so neither hardware nor a screen is needed. The fake logs property
 * assignments in the order they are attempted, and most tests compare that log with an expected
 * sequence before looking at the port state left behind. Failures are set up on the fake
 * beforehand: a refused property, a port that cannot be opened, or one that will not close. The
 * saving tests also use a temporary folder and read comm.set back from it.
 */
#include "FakeSerialComponent.h"
#include "RecordingMessageBoxes.h"
#include "portpanel/PortOperations.h"
#include "settings/SettingsFiles.h"
#include "shared/Module1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Compared as a whole, so prompt, title and icon must all match. It is expected both when the old
// port will not close and when the new one will not open.
const RecordedMessage InUse{QStringLiteral("Selected serial port has been used by other devices!"),
                            QStringLiteral("System Information"), MessageIcon::Warning};
const RecordedMessage Saved{QStringLiteral("Save successfully"), QStringLiteral("System Prompted"),
                            MessageIcon::None};

// Lets an expected log be written as one string: "PortOpen=false|CommPort=7" becomes two entries,
// in the order the assignments must be made.
QStringList Lines(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char('|'));
}

// The component as start-up leaves it: port 4 open at 19200.
FakeSerialComponent OpenOn4()
{
    FakeSerialComponent port;
    port.port = 4;
    port.open = true;
    port.settings = QStringLiteral("19200,N,8,1");
    return port;
}

} // namespace

class TestPortOperations : public QObject {
    Q_OBJECT

private slots:
    void lineSettingsText();
    void configurePortOrder();
    void configurePortRefusals_data();
    void configurePortRefusals();

    void reopenSelectsOpensAndRearms_data();
    void reopenSelectsOpensAndRearms();
    void reopenPortHeldElsewhere();
    void reopenPortThatStaysOpen();
    void reopenAddsTheReasonOfARefusedOpening();
    void reopenRunsInsertedStepsBeforeOpening();

    void saveWritesCommSet_data();
    void saveWritesCommSet();
    void savePortInUseKeepsCommSet();
    void saveWriteFailure_data();
    void saveWriteFailure();
};

void TestPortOperations::lineSettingsText()
{
    QCOMPARE(LineSettingsText(19200), QStringLiteral("19200,N,8,1"));
    QCOMPARE(LineSettingsText(9600), QStringLiteral("9600,N,8,1"));
}

void TestPortOperations::configurePortOrder()
{
    FakeSerialComponent port;
    PortSettings inForce;
    inForce.PortNumber = 4;
    inForce.BaudRate = 19200;
    QVERIFY(ConfigurePort(port, inForce).ok());
    // Order matters here as much as content: the port number comes first, the buffers are emptied
    // before the thresholds are set, and the line settings come last.
    QCOMPARE(port.log, Lines("CommPort=4|InputMode=1|InputLen=0|InBufferCount=0|OutBufferCount=0|"
                             "SThreshold=0|RThreshold=1|Settings=19200,N,8,1"));
    // Configuring leaves the port closed; opening it is a separate step for the caller.
    QVERIFY(!port.open);
}

void TestPortOperations::configurePortRefusals_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<bool>("stopsStartUp");
    QTest::newRow("CommPort") << "CommPort" << true;
    QTest::newRow("Settings") << "Settings" << true;
    QTest::newRow("InputMode") << "InputMode" << false;
    QTest::newRow("InBufferCount") << "InBufferCount" << false;
    QTest::newRow("OutBufferCount") << "OutBufferCount" << false;
    QTest::newRow("RThreshold") << "RThreshold" << false;
}

// Every step is attempted; only the port number and the settings text stop the start-up.
void TestPortOperations::configurePortRefusals()
{
    QFETCH(QString, refused);
    QFETCH(bool, stopsStartUp);
    FakeSerialComponent port;
    port.refuse.insert(refused);
    PortSettings inForce;
    inForce.PortNumber = 4;
    inForce.BaudRate = 9600;
    const CommStatus status = ConfigurePort(port, inForce);
    // A refused InputMode, buffer count or RThreshold must still give an ok status, while a
    // refused CommPort or Settings must not.
    QCOMPARE(!status.ok(), stopsStartUp);
    // The fake logs a refused assignment too, so the count stays at eight even when the very first
    // step, CommPort, is the one refused. A smaller number would mean that ConfigurePort had
    // returned early.
    QCOMPARE(port.log.size(), 8);
}

void TestPortOperations::reopenSelectsOpensAndRearms_data()
{
    QTest::addColumn<bool>("wasOpen");
    // A zero-based list index, not a port number: index 6 stands for port 7. An empty optional
    // means that nothing is selected, and then CommPort is not assigned at all.
    QTest::addColumn<std::optional<int>>("selected");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("portAfter");

    // clang-format off
    QTest::newRow("COM7 from closed") << false << std::optional<int>(6) << QString() << Lines("CommPort=7|PortOpen=true|RThreshold=1|InputMode=1") << 7;
    QTest::newRow("COM7 from COM4") << true << std::optional<int>(6) << QString() << Lines("PortOpen=false|CommPort=7|PortOpen=true|RThreshold=1|InputMode=1") << 7;
    // Choosing the port that is already open still closes it and opens it again; there is no
    // shortcut for an unchanged number.
    QTest::newRow("the open port again") << true << std::optional<int>(3) << QString() << Lines("PortOpen=false|CommPort=4|PortOpen=true|RThreshold=1|InputMode=1") << 4;
    QTest::newRow("nothing selected") << true << std::optional<int>() << QString() << Lines("PortOpen=false|PortOpen=true|RThreshold=1|InputMode=1") << 4;
    // The log shows the attempt to set 7, but the component stays on 4. Opening goes ahead with
    // that old number and counts as success, without a message.
    QTest::newRow("number refused") << true << std::optional<int>(6) << QStringLiteral("CommPort") << Lines("PortOpen=false|CommPort=7|PortOpen=true|RThreshold=1|InputMode=1") << 4;
    // A refused RThreshold neither undoes the opening nor keeps InputMode from being set after it.
    QTest::newRow("re-arming refused") << true << std::optional<int>(6) << QStringLiteral("RThreshold") << Lines("PortOpen=false|CommPort=7|PortOpen=true|RThreshold=1|InputMode=1") << 7;
    // clang-format on
}

void TestPortOperations::reopenSelectsOpensAndRearms()
{
    QFETCH(bool, wasOpen);
    QFETCH(std::optional<int>, selected);
    QFETCH(QString, refused);
    QFETCH(QStringList, expected);
    QFETCH(int, portAfter);

    FakeSerialComponent port = OpenOn4();
    port.open = wasOpen;
    port.refuse.insert(refused);
    // Starts from a threshold other than 1, so the RThreshold=1 entry in the expected logs stands
    // for a real change and not for a value that was already there.
    port.rThreshold = 37;
    RecordingMessageBoxes boxes;
    QVERIFY(ReopenPort(port, boxes, selected));
    QCOMPARE(port.log, expected);
    QVERIFY(port.open);
    QCOMPARE(port.port, portAfter);
    QCOMPARE(port.inputMode, 1);
    QVERIFY(boxes.shown.isEmpty());
}

// Index 6 selects port 7, which the fake will not open. ReopenPort must then return false and show
// one message, without going back to port 4.
void TestPortOperations::reopenPortHeldElsewhere()
{
    FakeSerialComponent port = OpenOn4();
    port.unopenable.insert(7);
    RecordingMessageBoxes boxes;
    bool insertedRan = false;
    QVERIFY(!ReopenPort(port, boxes, 6, [&] { insertedRan = true; }));
    QCOMPARE(boxes.shown, QList<RecordedMessage>{InUse});
    // The inserted step runs ahead of the opening attempt, so its having run says nothing about
    // whether the port opened.
    QVERIFY(insertedRan);
    QVERIFY(!port.open); // the previous port is closed, and no other one is open
    // The log ends with the failed opening: RThreshold and InputMode are assigned after a
    // successful one.
    QCOMPARE(port.log, Lines("PortOpen=false|CommPort=7|PortOpen=true"));
}

void TestPortOperations::reopenPortThatStaysOpen()
{
    FakeSerialComponent port = OpenOn4();
    // The fake logs the request to close but stays open. ReopenPort has to notice this from the
    // port's state, because the assignment alone does not tell.
    port.stickOpen = true;
    RecordingMessageBoxes boxes;
    QVERIFY(!ReopenPort(port, boxes, 6));
    QCOMPARE(boxes.shown, QList<RecordedMessage>{InUse});
    // CommPort=7 is still attempted, but no PortOpen=true follows. Opening a port that never
    // closed would look like success while port 4 was still the one in use.
    QCOMPARE(port.log, Lines("PortOpen=false|CommPort=7"));
    QCOMPARE(port.port, 4);
}

// The specified text stays the first line; the reason comes on its own lines,
// and only for an opening: a port that would not close has none.
void TestPortOperations::reopenAddsTheReasonOfARefusedOpening()
{
    FakeSerialComponent port = OpenOn4();
    port.unopenable.insert(7);
    port.refusal = QStringLiteral("/dev/ttyUSB0：不是串口设备\nports.set 无法完整读取：record 2: ends before field 2");
    RecordingMessageBoxes boxes;
    QVERIFY(!ReopenPort(port, boxes, 6));
    // The refusal text holds a line break itself, so the expected prompt has three lines: the
    // fixed text and two lines of reason.
    const RecordedMessage withReason{InUse.prompt + u'\n' + port.refusal, InUse.title, InUse.icon};
    QCOMPARE(boxes.shown, QList<RecordedMessage>{withReason});

    // The second component has a refusal text as well, but fails at closing. The plain message is
    // expected, which shows that the text is used for a failed opening and not whenever it happens
    // to be set.
    FakeSerialComponent stuck = OpenOn4();
    stuck.stickOpen = true;
    stuck.refusal = QStringLiteral("/dev/ttyUSB0：另一个程序正占用该串口");
    boxes.shown.clear();
    QVERIFY(!ReopenPort(stuck, boxes, 6));
    QCOMPARE(boxes.shown, QList<RecordedMessage>{InUse});
}

void TestPortOperations::reopenRunsInsertedStepsBeforeOpening()
{
    FakeSerialComponent port = OpenOn4();
    RecordingMessageBoxes boxes;
    // The step writes into the component's own log, which makes its place visible: after
    // CommPort=3, from index 2, and before PortOpen=true.
    QVERIFY(ReopenPort(port, boxes, 2, [&] { port.log << QStringLiteral("inserted"); }));
    QCOMPARE(port.log, Lines("PortOpen=false|CommPort=3|inserted|PortOpen=true|RThreshold=1|InputMode=1"));
}

void TestPortOperations::saveWritesCommSet_data()
{
    QTest::addColumn<std::optional<int>>("selectedPort");
    QTest::addColumn<std::optional<std::int32_t>>("selectedSpeed");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<int>("savedPort");
    QTest::addColumn<int>("savedSpeed");

    // clang-format off
    QTest::newRow("COM3 at 19200") << std::optional<int>(2) << std::optional<std::int32_t>(19200) << QString() << 3 << 19200;
    // The speed in force before the call is 19200, so a result of 9600 shows that a missing
    // selection falls back to a fixed default and does not keep the current speed.
    QTest::newRow("no speed selected saves 9600") << std::optional<int>(2) << std::optional<std::int32_t>() << QString() << 3 << 9600;
    QTest::newRow("38400") << std::optional<int>(6) << std::optional<std::int32_t>(38400) << QString() << 7 << 38400;
    QTest::newRow("preset text keeps the component's port") << std::optional<int>() << std::optional<std::int32_t>(9600) << QString() << 4 << 9600;
    // Index 6 asks for port 7, the component refuses it and stays on 4, and 4 is what gets saved.
    // The saved number follows the component, not the selection.
    QTest::newRow("refused number keeps the component's port") << std::optional<int>(6) << std::optional<std::int32_t>(9600) << QStringLiteral("CommPort") << 4 << 9600;
    // clang-format on
}

void TestPortOperations::saveWritesCommSet()
{
    QFETCH(std::optional<int>, selectedPort);
    QFETCH(std::optional<std::int32_t>, selectedSpeed);
    QFETCH(QString, refused);
    QFETCH(int, savedPort);
    QFETCH(int, savedSpeed);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    FakeSerialComponent port = OpenOn4();
    port.refuse.insert(refused);
    PortSettings inForce;
    inForce.PortNumber = 4;
    inForce.BaudRate = 19200;
    RecordingMessageBoxes boxes;

    QCOMPARE(SavePortSettings(port, inForce, boxes, selectedPort, selectedSpeed, folder.path()),
             SaveOutcome::Saved);

    const QString settings = QString::number(savedSpeed) + QStringLiteral(",N,8,1");
    // Builds the expected log from the row. Index 2 at 19200 gives PortOpen=false, CommPort=3,
    // Settings=19200,N,8,1, PortOpen=true, RThreshold=1, InputMode=1. The settings text has to be
    // in place before the port opens.
    QStringList expected{QStringLiteral("PortOpen=false")};
    if (selectedPort)
        expected << QStringLiteral("CommPort=%1").arg(*selectedPort + 1);
    expected << QStringLiteral("Settings=") + settings << QStringLiteral("PortOpen=true")
             << QStringLiteral("RThreshold=1") << QStringLiteral("InputMode=1");
    QCOMPARE(port.log, expected);
    QCOMPARE(port.settings, settings);
    // SavePortSettings changes the caller's settings in place, so memory, the component and
    // comm.set must agree after a successful save.
    QCOMPARE(inForce.PortNumber, savedPort);
    QCOMPARE(inForce.BaudRate, savedSpeed);
    const Loaded<CommSettings> written = ReadCommSet(folder.path());
    QVERIFY(written.ok());
    QCOMPARE(written.value->PortNumber, savedPort);
    QCOMPARE(written.value->BaudRate, savedSpeed);
    QCOMPARE(boxes.shown, QList<RecordedMessage>{Saved});
}

void TestPortOperations::savePortInUseKeepsCommSet()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The result converts to true on failure, hence the negation. The file written here holds the
    // old values that must survive the failed save below.
    QVERIFY(!SaveCommSet(folder.path(), {4, 19200}));
    FakeSerialComponent port = OpenOn4();
    port.unopenable.insert(3);
    PortSettings inForce;
    inForce.PortNumber = 4;
    inForce.BaudRate = 19200;
    RecordingMessageBoxes boxes;

    QCOMPARE(SavePortSettings(port, inForce, boxes, 2, 38400, folder.path()), SaveOutcome::PortInUse);
    QCOMPARE(boxes.shown, QList<RecordedMessage>{InUse});
    // The port is opened before comm.set is written. With port 3 unavailable the file keeps 4 and
    // 19200, so the next start does not pick up a port that could not be opened.
    const Loaded<CommSettings> kept = ReadCommSet(folder.path());
    QVERIFY(kept.ok());
    QCOMPARE(kept.value->PortNumber, 4);
    QCOMPARE(kept.value->BaudRate, 19200);
    // The new values are in force for the next save or selection.
    QCOMPARE(inForce.PortNumber, 3);
    QCOMPARE(inForce.BaudRate, 38400);
    QCOMPARE(port.settings, QStringLiteral("38400,N,8,1"));
    QVERIFY(!port.open);
}

void TestPortOperations::saveWriteFailure_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("comm.set is a folder") << "folder";
}

void TestPortOperations::saveWriteFailure()
{
    QFETCH(QString, how);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (how == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Some users, root among them, can write regardless of the permission bits. The probe
        // finds that out by trying; without it the save would succeed and the test would fail for
        // a reason outside the code under test.
        QFile probe(QDir(folder.path()).filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            // Write permission must be back before the skip leaves the function, or the temporary
            // folder could not be cleared away.
            QFile::setPermissions(folder.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this user can write into a read-only folder");
        }
    } else {
        // A folder that already has the file's name blocks the write for any user, so this row
        // also works where the read-only one is skipped.
        QVERIFY(QDir(folder.path()).mkdir(CommSetFile));
    }

    FakeSerialComponent port = OpenOn4();
    PortSettings inForce;
    RecordingMessageBoxes boxes;
    const SaveOutcome outcome = SavePortSettings(port, inForce, boxes, 6, 38400, folder.path());
    // Done before the checks, because a failing QCOMPARE returns from the function at once and
    // would leave the folder read-only.
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(outcome, SaveOutcome::WriteFailed);
    QCOMPARE(boxes.shown.size(), 1);
    // Tests the fixed beginning up to the colon and leaves the reason after it open, as the two
    // rows fail in different ways.
    QVERIFY2(boxes.shown[0].prompt.startsWith(QStringLiteral(
                 "串口设置未能保存到 comm.set，下次启动仍用原来的设置。\ncomm.set：无法写入：")),
             qPrintable(boxes.shown[0].prompt));
    QCOMPARE(boxes.shown[0].title, QStringLiteral("System Information"));
    QCOMPARE(boxes.shown[0].icon, MessageIcon::Warning);
    // The port stays switched and the settings in memory are the new ones.
    QVERIFY(port.open);
    // A failed write does not undo the switch: index 6 has put the component on port 7, and it
    // stays open there.
    QCOMPARE(port.port, 7);
    QCOMPARE(inForce.PortNumber, 7);
    QCOMPARE(inForce.BaudRate, 38400);
}

// Runs with a core application and no GUI, which works because the messages go to the recorder.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPortOperations)
#include "test_port_operations.moc"
