/*
 * Checks the way from a serial device on disk to the words the user reads: finding devices, giving
 * them stable names, mapping them to COM numbers in ports.set, explaining why one would not open,
 * and waiting for a lost one to return. Pseudo-terminals, links and plain files in one temporary
 * folder stand for the system's devices, and the folder is emptied before each test or data row.
 * Refusals are tested in stages, from hand-made facts to a reason, from a reason to its text, and
 * then from real paths. The watcher tests need the running event loop, since its signals come from
 * folder changes and timers.
 */
#include "CheckedWrite.h"
#include "Pty.h"
#include "TestFiles.h"

#include "devices/DeviceDiscovery.h"
#include "devices/OpenRefusal.h"
#include "devices/PortMap.h"
#include "devices/PortMapRows.h"
#include "devices/PortState.h"
#include "devices/ReconnectWatcher.h"
#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Records = QList<TextRecord>;

// The three error arguments are errno values, with 0 for no error. Owner, group, mode and holders
// keep their defaults, so a test whose text depends on them has to fill them in afterwards.
PathFacts Facts(bool exists, bool chr, int access, int open, bool terminal, int look = 0)
{
    PathFacts facts;
    facts.exists = exists;
    facts.characterDevice = chr;
    facts.accessError = access;
    facts.openError = open;
    facts.terminal = terminal;
    facts.lookError = look;
    return facts;
}

// A device refused for want of permission: its owner, group and mode.
PathFacts Denied(unsigned owner, const QString& ownerName, unsigned group, const QString& groupName,
                 unsigned mode)
{
    // Both the access check and the opening fail with EACCES. The terminal flag is false because a
    // device that could not be opened could not be asked, not because it is known to be something
    // else.
    PathFacts facts = Facts(true, true, EACCES, EACCES, false);
    facts.ownerId = owner;
    facts.ownerName = ownerName;
    facts.groupId = group;
    facts.groupName = groupName;
    facts.mode = mode;
    return facts;
}

// These numbers are compared with the facts and users made up in this file, never looked up in the
// system's group list, so the tests do not depend on how the machine numbers its groups.
constexpr unsigned Dialout = 20;
constexpr unsigned Uucp = 10;
constexpr unsigned Users = 100;
constexpr unsigned Tester = 1000;

// The first list is what the running session holds, the second what the user has been added to.
// They differ after joining a group without logging in again; leaving the second out makes them
// equal.
ConsoleUser User(QList<unsigned> groups, QList<unsigned> joined = {})
{
    return {Tester, "tester", groups, joined.isEmpty() ? groups : joined};
}

} // namespace

// These stand outside the unnamed namespace because the macro specialises a Qt template, which has
// to be done at global scope. They let the types travel through the data columns below.
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(PathFacts)
Q_DECLARE_METATYPE(OpenRefusal)
Q_DECLARE_METATYPE(ConsoleUser)

class TestDevices : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run, so its path stays the same between tests while its contents
    // do not.
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

private slots:
    void init()
    {
        // Qt Test calls this before every test function and again before every data row, so links
        // and files made by one row cannot disturb the next. The removal takes the folder itself
        // as well, hence the mkpath after it.
        QDir(dir_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir_.path()));
    }

    // Two adapters behind by-id links, one of them also under a ttyUSB name;
    // links that lead nowhere and files that are no link are left out.
    void discoveryPrefersByIdNames()
    {
        Pty a, b, c;
        QVERIFY(a.ok() && b.ok() && c.ok());
        QVERIFY(QDir().mkpath(Path("dev")) && QDir().mkpath(Path("by-id")));
        const QString linkA = Path("by-id/usb-Maker_Adapter_A1-if00-port0");
        const QString linkB = Path("by-id/usb-Maker_Adapter_B2-if00-port0");
        QVERIFY(QFile::link(a.slavePath(), linkA));
        QVERIFY(QFile::link(b.slavePath(), linkB));
        QVERIFY(QFile::link(a.slavePath(), Path("dev/ttyUSB0")));
        QVERIFY(QFile::link(c.slavePath(), Path("dev/ttyACM3")));
        QVERIFY(QFile::link(Path("dev/gone"), Path("by-id/usb-Gone-if00")));
        QVERIFY(QFile::link(c.slavePath(), Path("dev/console-not-listed")));
        WriteBytes(Path("by-id/README"), "not a link");

        // The report names the adapter by its real device node, not by a link. Its details
        // therefore reach the by-id entry only if discovery compares what the links lead to.
        const QList<ReportedPort> reported{
            {a.slavePath(), "USB Serial", "Maker", "A1", true, 0x0403, 0x6001},
            {QString(), "empty location is skipped", "", "", false, 0, 0},
        };
        const QList<SerialDevice> devices = DiscoverDevices({Path("dev"), Path("by-id")}, reported);
        // Five working links lead to three devices. The first has a by-id and a ttyUSB name and is
        // listed once, under by-id; the second has its by-id link alone; the third has no by-id
        // link and appears under its real node instead of the ttyACM3 link.
        QCOMPARE(devices.size(), 3);
        QMap<QString, SerialDevice> byPath;
        for (const SerialDevice& device : devices)
            byPath.insert(device.path, device);
        QVERIFY(byPath.contains(linkA) && byPath.contains(linkB) && byPath.contains(c.slavePath()));
        QCOMPARE(byPath[linkA].device, a.slavePath());
        QCOMPARE(byPath[linkA].description, QString("USB Serial"));
        QCOMPARE(byPath[linkA].manufacturer, QString("Maker"));
        QCOMPARE(byPath[linkA].serialNumber, QString("A1"));
        // The ids are written as four hex digits each, so 0x0403 keeps its leading zero. The
        // second adapter was not reported, which leaves its ids empty without dropping it from the
        // list.
        QCOMPARE(byPath[linkA].vidPid, QString("0403:6001"));
        QVERIFY(byPath[linkA].exists);
        QVERIFY(byPath[linkA].mayOpen);
        QCOMPARE(byPath[linkB].vidPid, QString());
        // A node and another link to it both give the by-id link. Where no by-id link leads to the
        // device, or the path does not exist, the name comes back unchanged, so a caller still has
        // something to show.
        QCOMPARE(StableName(a.slavePath(), Path("by-id")), linkA);
        QCOMPARE(StableName(Path("dev/ttyUSB0"), Path("by-id")), linkA);
        QCOMPARE(StableName(c.slavePath(), Path("by-id")), c.slavePath());
        QCOMPARE(StableName(Path("dev/missing"), Path("by-id")), Path("dev/missing"));
    }

    // The adapter's serial number beside its name where the system reports
    // one for the device the name leads to, and only once.
    void adapterIdentity_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("reportedAtTarget");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ttyUSB name") << "dev/ttyUSB0" << "FT4ZX9" << true << "dev/ttyUSB0 (FT4ZX9)";
        QTest::newRow("by-id link") << "by-id/usb-Maker_Adapter-if00-port0" << "FT4ZX9" << true
                                    << "by-id/usb-Maker_Adapter-if00-port0 (FT4ZX9)";
        // The serial number is already part of the link's name, so adding it in brackets would
        // show it twice.
        QTest::newRow("by-id link holds it") << "by-id/usb-Maker_Adapter_FT4ZX9-if00-port0" << "FT4ZX9" << true
                                             << "by-id/usb-Maker_Adapter_FT4ZX9-if00-port0";
        QTest::newRow("no serial reported") << "dev/ttyUSB0" << "" << true << "dev/ttyUSB0";
        QTest::newRow("blank serial reported") << "dev/ttyUSB0" << "  " << true << "dev/ttyUSB0";
        QTest::newRow("reported for another device") << "dev/ttyUSB0" << "FT4ZX9" << false << "dev/ttyUSB0";
        // A network address is no path on this machine and is returned as it stands, although a
        // report with a serial number is at hand.
        QTest::newRow("not a device path") << "tcp://192.0.2.7:4001" << "FT4ZX9" << true << "tcp://192.0.2.7:4001";
        QTest::newRow("no name") << "" << "FT4ZX9" << true << "";
    }

    void adapterIdentity()
    {
        QFETCH(QString, name);
        QFETCH(QString, serial);
        QFETCH(bool, reportedAtTarget);
        QFETCH(QString, expected);
        Pty a, other;
        QVERIFY(a.ok() && other.ok());
        QVERIFY(QDir().mkpath(Path("dev")) && QDir().mkpath(Path("by-id")));
        // Names with a colon, and the empty one, are passed on as they are; for the rest a link to
        // the first pseudo-terminal is made under the test folder.
        const bool local = !name.isEmpty() && !name.contains(u':');
        if (local)
            QVERIFY(QFile::link(a.slavePath(), Path(name)));
        // The entry without a location carries a serial number on purpose. If empty locations were
        // compared like others, it would match the row with no name and put a serial number beside
        // nothing.
        const QList<ReportedPort> reported{
            {QString(), "empty location is skipped", "", "FT4ZX9", false, 0, 0},
            {reportedAtTarget ? a.slavePath() : other.slavePath(), "USB Serial", "Maker", serial, true, 0x0403, 0x6001},
        };
        const QString path = local ? Path(name) : name;
        // The expected text gets the same folder prefix as the name; the bracketed serial number
        // simply rides along at its end.
        QCOMPARE(AdapterIdentity(path, reported), local ? Path(expected) : expected);
    }

    // Folders that are missing, empty, or no folder at all give no devices and no fault.
    void discoveryOfBadFolders_data()
    {
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QString>("byId");
        // clang-format off
        QTest::newRow("both missing") << "nothing/dev" << "nothing/by-id";
        QTest::newRow("empty") << "empty" << "empty";
        // The path exists but cannot be listed, which is a different failure from a missing folder
        // and must end in the same empty list.
        QTest::newRow("a plain file") << "plain" << "plain";
        QTest::newRow("empty names") << "" << "";
        // clang-format on
    }
    void discoveryOfBadFolders()
    {
        QFETCH(QString, devices);
        QFETCH(QString, byId);
        QVERIFY(QDir().mkpath(Path("empty")));
        WriteBytes(Path("plain"), "x");
        // Path("") would give the test folder itself, so an empty name has to be handed on
        // untouched to test an empty setting.
        const auto at = [this](const QString& name) { return name.isEmpty() ? name : Path(name); };
        QVERIFY(DiscoverDevices({at(devices), at(byId)}, {}).isEmpty());
    }

    void mayOpenFollowsTheProbe()
    {
        Pty a;
        QVERIFY(a.ok());
        // Runs the real probe and changes one fact, so the path still counts as existing and the
        // permission alone decides mayOpen.
        const auto denied = [](const QString& path) {
            PathFacts facts = ProbePath(path);
            facts.accessError = EACCES;
            return facts;
        };
        // Neither folder exists, so the one device comes from the system's report. It is still
        // listed although it may not be opened, which lets the user see it and learn why.
        const QList<SerialDevice> devices =
            DiscoverDevices({Path("none"), Path("none")}, {{a.slavePath(), "", "", "", false, 0, 0}}, denied);
        QCOMPARE(devices.size(), 1);
        QVERIFY(devices[0].exists);
        QVERIFY(!devices[0].mayOpen);
    }

    void comNumberOf_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number"); // 0: none
        // Valid numbers run from 1 to 25. Case and surrounding blanks are forgiven, but the digits
        // must be written plainly: a sign or a leading zero names no port.
        QTest::newRow("COM1") << "COM1" << 1;
        QTest::newRow("COM25") << "COM25" << 25;
        QTest::newRow("lower case, blanks") << "  com7 " << 7;
        QTest::newRow("COM0") << "COM0" << 0;
        QTest::newRow("COM26") << "COM26" << 0;
        QTest::newRow("leading zero") << "COM07" << 0;
        QTest::newRow("sign") << "COM+7" << 0;
        QTest::newRow("no number") << "COM" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("device path") << "/dev/ttyS0" << 0;
        // Twenty digits do not fit an integer; the name must be turned down, not wrapped round
        // into some number that happens to be valid.
        QTest::newRow("huge") << "COM99999999999999999999" << 0;
    }
    void comNumberOf()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(ComNumberOf(name).value_or(0), number);
    }

    void assign_data()
    {
        QTest::addColumn<Records>("before");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<Records>("after");
        // clang-format off
        QTest::newRow("into an empty map") << Records{} << 7 << "/x/by-id/a" << true << Records{{"COM7", "/x/by-id/a"}};
        // The first record whose name reads as COM7 is the one in force, here the second line. It
        // keeps its position and is respelled from \" com7\" to COM7, and the later COM7 record
        // disappears because it could never be reached.
        QTest::newRow("replaces the record in force, in its place, drops unused duplicates") << Records{{"COM1", "/d/1"}, {" com7", "/d/old"}, {"COM2", "/d/2"}, {"COM7", "/d/dup"}} << 7 << "/d/new" << true << Records{{"COM1", "/d/1"}, {"COM7", "/d/new"}, {"COM2", "/d/2"}};
        // A device has one number at a time: giving /d/a the number 9 removes its COM3 record, and
        // the new record goes to the end.
        QTest::newRow("the device leaves its other name") << Records{{"COM3", "/d/a"}, {"COM4", "/d/b"}} << 9 << "/d/a" << true << Records{{"COM4", "/d/b"}, {"COM9", "/d/a"}};
        // COM30 holds the same device, yet it stays, because names outside COM1 to COM25 are not
        // this map's to clear.
        QTest::newRow("records that name no port of the list are kept") << Records{{"COM30", "/d/a"}, {"LPT1", "/d/p"}, {"COM0", "/d/z"}} << 1 << "/d/a" << true << Records{{"COM30", "/d/a"}, {"LPT1", "/d/p"}, {"COM0", "/d/z"}, {"COM1", "/d/a"}};
        QTest::newRow("COM0 refused") << Records{} << 0 << "/d/a" << false << Records{};
        QTest::newRow("COM26 refused") << Records{} << 26 << "/d/a" << false << Records{};
        QTest::newRow("empty device refused") << Records{{"COM1", "/d/a"}} << 1 << "" << false << Records{{"COM1", "/d/a"}};
        // Fields in ports.set stand between quotes, so a quote inside a path would end its field
        // early. In the next row the line break would make one assignment read back as two
        // records.
        QTest::newRow("device with a quote refused") << Records{{"COM1", "/d/a"}} << 1 << "/d/\"a" << false << Records{{"COM1", "/d/a"}};
        QTest::newRow("device with a line break refused") << Records{} << 2 << "/d/a\r\n\"COM3\",\"/d/b" << false << Records{};
        // clang-format on
    }
    void assign()
    {
        QFETCH(Records, before);
        QFETCH(int, number);
        QFETCH(QString, device);
        QFETCH(bool, accepted);
        QFETCH(Records, after);
        PortMap map(before);
        // A refused assignment must leave the records as they were; the comparison after it covers
        // both outcomes.
        QCOMPARE(map.Assign(number, device), accepted);
        QCOMPARE(map.Records(), after);
        if (accepted) {
            QCOMPARE(map.DeviceFor(number), device);
            // Exactly one number is expected, also in the row where COM30 keeps the same device,
            // since that name has no number in the list.
            QCOMPARE(map.NumbersFor(device), QList<int>{number});
        }
    }

    void removeTakesEveryRecordOfTheName()
    {
        PortMap map(Records{{"COM7", "/d/a"}, {"COM1", "/d/b"}, {"com7 ", "/d/c"}});
        // Names are compared by their number, so \"com7 \" goes together with COM7. Removing just
        // the first would bring /d/c into force in its place.
        map.Remove(7);
        QCOMPARE(map.Records(), (Records{{"COM1", "/d/b"}}));
        QCOMPARE(map.DeviceFor(7), QString());
        // Removing a number that has no record changes nothing.
        map.Remove(12);
        QCOMPARE(map.Records(), (Records{{"COM1", "/d/b"}}));
    }

    // A link and its target are one device for the "mapped to" column.
    void numbersForFollowsLinks()
    {
        Pty a;
        QVERIFY(a.ok());
        QVERIFY(QFile::link(a.slavePath(), Path("link")));
        // The map holds the node and the question is asked with the link, so both sides have to be
        // resolved. The other record's path does not exist and must simply not match.
        PortMap map(Records{{"COM5", a.slavePath()}, {"COM8", "/d/other"}});
        QCOMPARE(map.NumbersFor(Path("link")), QList<int>{5});
    }

    // ports.set as found on disk: what is read is kept and a fault is named.
    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Records>("records");
        QTest::addColumn<QString>("error"); // empty: none
        // clang-format off
        QTest::newRow("missing") << QByteArray() << Records{} << "";
        QTest::newRow("two records") << QByteArray("\"COM7\",\"/dev/a\"\r\n\"COM1\",\"/dev/b\"\r\n") << Records{{"COM7", "/dev/a"}, {"COM1", "/dev/b"}} << "";
        // Reading goes on record by record: the first is kept, and the message gives the line and
        // the field of the second, whose closing quote is missing.
        QTest::newRow("open quote in record 2") << QByteArray("\"COM7\",\"/dev/a\"\r\n\"COM1\",\"/dev/b\r\n") << Records{{"COM7", "/dev/a"}} << "ports.set：第 2 行的记录无法读取，已跳过（第 2 行第 2 个字段缺少右引号）";
        QTest::newRow("one field") << QByteArray("\"COM7\"\r\n") << Records{} << "ports.set：第 1 行的记录无法读取，已跳过（只有 1 个字段，应有 2 个）";
        // The bytes FF and FE occur in no UTF-8 text. The record is skipped and reported, since a
        // path with replaced characters would name some other file.
        QTest::newRow("not text") << QByteArray("\"COM7\",\"\xff\xfe\"\r\n") << Records{} << "ports.set：第 1 行的记录无法读取，已跳过（含有不是系统编码文字的字节）";
        // clang-format on
    }
    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Records, records);
        QFETCH(QString, error);
        // Empty bytes mean that no file is written at all; a missing ports.set is an ordinary
        // first start and no error.
        if (!bytes.isEmpty())
            WriteBytes(Path(PortsSetFile), bytes);
        // Handed over already filled, as a caller reusing the variable might do; after a load
        // without faults the text compared below must still be empty.
        std::optional<SettingsError> problem{SettingsError{}};
        const PortMap map = PortMap::Load(dir_.path(), &problem);
        QCOMPARE(map.Records(), records);
        QCOMPARE(problem ? problem->Message() : QString(), error);
    }

    void loadOfAFolderNamedPortsSet()
    {
        // Something of the right name is there but cannot be read as a file. That has to be
        // reported, unlike a missing file, though both give an empty map.
        QVERIFY(QDir().mkpath(Path(PortsSetFile)));
        std::optional<SettingsError> problem;
        QVERIFY(PortMap::Load(dir_.path(), &problem).Records().isEmpty());
        QVERIFY(problem);
        QCOMPARE(problem->Message(), QString("ports.set：同名的不是普通文件"));
    }

    void savedMapReadsBackExactly()
    {
        PortMap map;
        QVERIFY(map.Assign(7, "/tmp/by-id/usb-A-if00-port0"));
        // SavePortsSet returns the error, so an empty result means success. The bytes are compared
        // as well as the map read back, because a writer and reader wrong in the same way would
        // still agree with each other.
        QVERIFY(!SavePortsSet(dir_.path(), map.Records()));
        QCOMPARE(ReadBytes(Path(PortsSetFile)), QByteArray("\"COM7\",\"/tmp/by-id/usb-A-if00-port0\"\r\n"));
        std::optional<SettingsError> problem;
        QCOMPARE(PortMap::Load(dir_.path(), &problem), map);
        QVERIFY(!problem);
    }

    // What the system says, as facts, and the reason drawn from it.
    void classify_data()
    {
        QTest::addColumn<PathFacts>("facts");
        QTest::addColumn<int>("portError");
        QTest::addColumn<OpenRefusal>("refusal");
        const int permission = QSerialPort::PermissionError;
        const int notFound = QSerialPort::DeviceNotFoundError;
        const int unsupported = QSerialPort::UnsupportedOperationError;
        // clang-format off
        QTest::newRow("missing") << Facts(false, false, 0, 0, false, ENOENT) << notFound << OpenRefusal::Missing;
        QTest::newRow("link that loops") << Facts(false, false, 0, 0, false, ELOOP) << notFound << OpenRefusal::LinkLoop;
        // ENOTDIR comes from a path that runs through something that is no folder; for the user
        // the device is simply not there.
        QTest::newRow("folder on the way is a file") << Facts(false, false, 0, 0, false, ENOTDIR) << notFound << OpenRefusal::Missing;
        QTest::newRow("access EACCES") << Facts(true, true, EACCES, EACCES, false) << permission << OpenRefusal::NoPermission;
        // The access check passes and the opening alone is refused, so the errors of both have to
        // be looked at.
        QTest::newRow("open EPERM") << Facts(true, true, 0, EPERM, false) << permission << OpenRefusal::NoPermission;
        QTest::newRow("plain file") << Facts(true, false, 0, 0, false) << unsupported << OpenRefusal::NotSerial;
        // Permission is judged before the kind of file: compare the row above, the same plain file
        // without the access error.
        QTest::newRow("unreadable plain file") << Facts(true, false, EACCES, 0, false) << permission << OpenRefusal::NoPermission;
        // A character device that opens well but is no terminal. The terminal flag has meaning
        // only after such a successful opening.
        QTest::newRow("/dev/null") << Facts(true, true, 0, 0, false) << unsupported << OpenRefusal::NotSerial;
        QTest::newRow("EBUSY (exclusive)") << Facts(true, true, 0, EBUSY, false) << permission << OpenRefusal::Busy;
        // The facts show nothing wrong, since the probe takes no lock. The port's own
        // PermissionError is then the sole sign that another program holds it.
        QTest::newRow("lock file of another program") << Facts(true, true, 0, 0, true) << permission << OpenRefusal::Busy;
        // The node exists, but opening it fails with EIO because nothing is behind it, so it
        // counts as missing and not as an unknown fault.
        QTest::newRow("UART without hardware") << Facts(true, true, 0, EIO, false) << int(QSerialPort::OpenError) << OpenRefusal::Missing;
        QTest::newRow("ENXIO") << Facts(true, true, 0, ENXIO, false) << notFound << OpenRefusal::Missing;
        QTest::newRow("terminal, unknown port error") << Facts(true, true, 0, 0, true) << unsupported << OpenRefusal::Other;
        // The terminal flag is false here too, but the opening failed, so it must not be read as
        // proof that the path is no serial device.
        QTest::newRow("odd errno") << Facts(true, true, 0, EINVAL, false) << int(QSerialPort::UnknownError) << OpenRefusal::Other;
        // clang-format on
    }
    void classify()
    {
        QFETCH(PathFacts, facts);
        QFETCH(int, portError);
        QFETCH(OpenRefusal, refusal);
        QCOMPARE(ClassifyRefusal(facts, QSerialPort::SerialPortError(portError)), refusal);
    }

    // The same through the real probe and a real QSerialPort on real files.
    void refusalOfRealPaths_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<OpenRefusal>("refusal");
        QTest::newRow("missing device") << "missing" << OpenRefusal::Missing;
        QTest::newRow("dangling link") << "dangling" << OpenRefusal::Missing;
        QTest::newRow("link to itself") << "self" << OpenRefusal::LinkLoop;
        QTest::newRow("two links to each other") << "pair" << OpenRefusal::LinkLoop;
        QTest::newRow("mapped to a path through a loop") << "through" << OpenRefusal::LinkLoop;
        QTest::newRow("/dev/null") << "null" << OpenRefusal::NotSerial;
        QTest::newRow("plain file") << "file" << OpenRefusal::NotSerial;
        QTest::newRow("folder") << "folder" << OpenRefusal::NotSerial;
        QTest::newRow("busy pseudo-terminal") << "busy" << OpenRefusal::Busy;
        QTest::newRow("mode 000 pseudo-terminal") << "mode000" << OpenRefusal::NoPermission;
    }
    void refusalOfRealPaths()
    {
        QFETCH(QString, kind);
        QFETCH(OpenRefusal, refusal);
        Pty pty;
        QVERIFY(pty.ok());
        // Stays as it is for the row \"missing\"; the branches below replace it.
        QString path = Path("missing");
        // Declared outside the branches so that the busy row's port is still open, with its lock
        // held, when the second port tries the same path.
        QSerialPort holder;
        if (kind == "dangling") {
            QVERIFY(QFile::link(Path("nowhere"), Path("link")));
            path = Path("link");
        } else if (kind == "self") {
            QVERIFY(QFile::link(Path("link"), Path("link")));
            path = Path("link");
        } else if (kind == "pair" || kind == "through") {
            QVERIFY(QFile::link(Path("b"), Path("a")));
            QVERIFY(QFile::link(Path("a"), Path("b")));
            // In the last kind the loop sits in the middle of the path, so the device's own name
            // is never reached; the reason must still be the loop.
            path = kind == "pair" ? Path("a") : Path("a/ttyUSB0");
        } else if (kind == "null") {
            path = "/dev/null";
        } else if (kind == "file") {
            WriteBytes(Path("plain"), "x");
            path = Path("plain");
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(Path("folder")));
            path = Path("folder");
        } else if (kind == "busy") {
            // Through a link of this test's own: the port's lock file is named
            // after the path, and one named after /dev/pts/N belongs to whatever
            // process had that number last, perhaps still closing it, perhaps
            // as root, whose file nobody cannot remove.
            QVERIFY(QFile::link(pty.slavePath(), Path("busy")));
            path = Path("busy");
            holder.setPortName(path);
            QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
        } else if (kind == "mode000") {
            // Mode bits do not stop root, so the opening would succeed and the row would fail for
            // a reason that has nothing to do with the code.
            if (::geteuid() == 0)
                QSKIP("root opens a device of mode 000; test_devices_as_user runs this row as nobody");
            QVERIFY(::chmod(QFile::encodeName(pty.slavePath()).constData(), 0) == 0);
            QVERIFY(QFile::link(pty.slavePath(), Path("mode000")));
            path = Path("mode000");
        }
        QSerialPort port;
        port.setPortName(path);
        // The opening has to fail before the probe looks, because the classification needs the
        // error that this attempt leaves in the port.
        QVERIFY(!port.open(QIODevice::ReadWrite));
        QCOMPARE(ClassifyRefusal(ProbePath(path), port.error()), refusal);
    }

    void refusalLines_data()
    {
        QTest::addColumn<OpenRefusal>("refusal");
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("missing") << OpenRefusal::Missing << "/dev/ttyUSB0：设备不存在。请检查连接，或在状态栏的“串口映射”中为该串口选择设备";
        QTest::newRow("link loop") << OpenRefusal::LinkLoop << "/dev/ttyUSB0：符号链接形成循环，到不了设备。请在状态栏的“串口映射”中为该串口重新选择设备";
        QTest::newRow("not serial") << OpenRefusal::NotSerial << "/dev/ttyUSB0：不是串口设备";
        QTest::newRow("busy") << OpenRefusal::Busy << "/dev/ttyUSB0：另一个程序正占用该串口";
        // Only this line quotes the system's own error text; the others pass the same text and
        // must leave it out. A refused permission is absent here because its line depends on
        // owner, group and mode.
        QTest::newRow("other") << OpenRefusal::Other << "/dev/ttyUSB0：无法打开（Input/output error）";
        // clang-format on
    }
    void refusalLines()
    {
        QFETCH(OpenRefusal, refusal);
        QFETCH(QString, line);
        QCOMPARE(RefusalLine("/dev/ttyUSB0", refusal, {}, "Input/output error", User({Users})), line);
    }

    // A busy port names who holds it, where that could be found.
    void busyLineNamesHolders_data()
    {
        QTest::addColumn<QList<PortHolder>>("holders");
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("none found") << QList<PortHolder>{} << "/dev/ttyUSB0：另一个程序正占用该串口";
        // Each holder is given by name and process number so that the user can find it, and two
        // are joined in one sentence. An empty list falls back to the general wording.
        QTest::newRow("one") << QList<PortHolder>{{4321, "vx2810-agent"}}
            << "/dev/ttyUSB0：程序 vx2810-agent（进程号 4321）正占用该串口，请先关闭它";
        QTest::newRow("two") << QList<PortHolder>{{77, "minicom"}, {88, "screen"}}
            << "/dev/ttyUSB0：程序 minicom（进程号 77）、程序 screen（进程号 88）正占用该串口，请先关闭它";
        // clang-format on
    }
    void busyLineNamesHolders()
    {
        QFETCH(QList<PortHolder>, holders);
        QFETCH(QString, line);
        // Starts from EBUSY facts and lets the classification supply the reason, so the holders
        // pass through both steps as they would after a real refusal.
        PathFacts facts = Facts(true, true, 0, EBUSY, false);
        facts.holders = holders;
        QCOMPARE(RefusalLine("/dev/ttyUSB0", ClassifyRefusal(facts, QSerialPort::PermissionError), facts, "busy",
                             User({Users})),
                 line);
    }

    // A refused permission names owner, group and mode, and gives the fix that
    // can work for them: joining the group only where the group may read and write.
    void permissionAdvice_data()
    {
        QTest::addColumn<PathFacts>("facts");
        QTest::addColumn<ConsoleUser>("user");
        QTest::addColumn<QString>("line");
        // The group's name stands twice in this text, and one call of arg fills both places
        // because they carry the same marker.
        const QString join = "把当前用户加入 %1 组：sudo usermod -aG %1 tester，然后重新登录";
        const QString admin = "加入用户组无济于事：请管理员用 udev 规则给该设备一个可读写的组（例如 GROUP=\"dialout\", MODE=\"0660\"），再把当前用户加入该组";
        const QString beyond = "权限位已允许当前用户读写，拒绝来自别处：访问控制列表（getfacl 可查）、安全模块，或以 nodev 挂载的文件系统";
        // clang-format off
        QTest::newRow("dialout 0660, user not in it") << Denied(0, "root", Dialout, "dialout", 0660) << User({Users}) << "（属主 root，属组 dialout，权限 0660）。" + join.arg("dialout");
        QTest::newRow("uucp 0660, user not in it") << Denied(0, "root", Uucp, "uucp", 0660) << User({Users}) << "（属主 root，属组 uucp，权限 0660）。" + join.arg("uucp");
        // The session lacks the group while the user's joined list has it. Advising usermod again
        // would change nothing, so the line asks for a new login.
        QTest::newRow("dialout 0660, joined but not logged in again") << Denied(0, "root", Dialout, "dialout", 0660) << User({Users}, {Users, Dialout}) << "（属主 root，属组 dialout，权限 0660）。当前用户已加入 dialout 组，但本次登录还未生效：请注销后重新登录";
        QTest::newRow("root:root 0600") << Denied(0, "root", 0, "root", 0600) << User({Users}) << "（属主 root，属组 root，权限 0600）。" + admin;
        // Mode 0660 would let a member of this group in, but root's group opens far more than one
        // device, so the advice goes to the administrator.
        QTest::newRow("root:root 0660: never join root's group") << Denied(0, "root", 0, "root", 0660) << User({Users}) << "（属主 root，属组 root，权限 0660）。" + admin;
        QTest::newRow("dialout without group access 0600") << Denied(0, "root", Dialout, "dialout", 0600) << User({Users}) << "（属主 root，属组 dialout，权限 0600）。" + admin;
        // The group digit 4 allows reading alone, and a serial port has to be written to as well,
        // so joining would not help.
        QTest::newRow("dialout 0640: read only for the group") << Denied(0, "root", Dialout, "dialout", 0640) << User({Users}) << "（属主 root，属组 dialout，权限 0640）。" + admin;
        // The system applies the first class that fits: a group member gets the group digit 0 and
        // is refused, although the digit for others is 6. Looking at the last digit alone would
        // give the wrong advice.
        QTest::newRow("member of a group without access 0606") << Denied(0, "root", Dialout, "dialout", 0606) << User({Users, Dialout}) << "（属主 root，属组 dialout，权限 0606）。" + admin;
        // The user is neither owner nor in the group, and the digit for others already allows
        // both. The mode bits cannot explain the refusal, so the line points to causes outside
        // them.
        QTest::newRow("world-writable 0666") << Denied(0, "root", Dialout, "dialout", 0666) << User({Users}) << "（属主 root，属组 dialout，权限 0666）。" + beyond;
        QTest::newRow("member of a group with access") << Denied(0, "root", Dialout, "dialout", 0660) << User({Users, Dialout}) << "（属主 root，属组 dialout，权限 0660）。" + beyond;
        // Owners are judged by the owner digit alone, and an owner may change the mode, so the
        // command needs no administrator and names the device.
        QTest::newRow("owned by the user, mode 0000") << Denied(Tester, "tester", Users, "users", 0) << User({Users}) << "（属主 tester，属组 users，权限 0000）。设备属于当前用户，但属主没有读写权限：chmod u+rw /dev/ttyUSB0";
        QTest::newRow("owned by the user, 0600") << Denied(Tester, "tester", Users, "users", 0600) << User({Users}) << "（属主 tester，属组 users，权限 0600）。" + beyond;
        // Ids without a name are shown as numbers, and the advice uses the group's number in place
        // of its name.
        QTest::newRow("owner and group without names") << Denied(4321, "", 4322, "", 0660) << User({Users}) << "（属主 4321，属组 4322，权限 0660）。" + join.arg("4322");
        // The mode is printed as four octal digits: 02660 shows as 2660 and 0600 keeps its leading
        // zero. The extra bit does not alter the advice.
        QTest::newRow("setgid bit shown") << Denied(0, "root", Dialout, "dialout", 02660) << User({Users}) << "（属主 root，属组 dialout，权限 2660）。" + join.arg("dialout");
        // clang-format on
    }
    void permissionAdvice()
    {
        QFETCH(PathFacts, facts);
        QFETCH(ConsoleUser, user);
        QFETCH(QString, line);
        // Makes sure that each row's facts really lead to this reason, so the text below is tested
        // with facts that can occur with it.
        QCOMPARE(ClassifyRefusal(facts, QSerialPort::PermissionError), OpenRefusal::NoPermission);
        QCOMPARE(RefusalLine("/dev/ttyUSB0", OpenRefusal::NoPermission, facts, "Permission error", user),
                 "/dev/ttyUSB0：当前用户无权打开" + line);
    }

    // The port list's tooltip and the lines after a refused opening, from ports.set.
    void portState_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tooltip"); // %1: the device
        QTest::addColumn<QString>("refusal"); // %1: the device
        // clang-format off
        QTest::newRow("pseudo-terminal") << "pty" << "COM7: %1（存在，可以打开）" << "%1：另一个程序正占用该串口";
        QTest::newRow("missing") << "missing" << "COM7: %1（不存在）" << "%1：设备不存在。请检查连接，或在状态栏的“串口映射”中为该串口选择设备";
        // The tooltip calls it openable while the refusal says it is no serial port: the tooltip's
        // wording does not rest on the terminal check, whereas the refusal's does.
        QTest::newRow("/dev/null") << "null" << "COM7: %1（存在，可以打开）" << "%1：不是串口设备";
        QTest::newRow("plain file") << "file" << "COM7: %1（存在，但不是串口设备）" << "%1：不是串口设备";
        QTest::newRow("denied") << "denied" << "COM7: %1（存在，当前用户无权打开）" << "%1：当前用户无权打开（属主 root，属组 dialout，权限 0660）。把当前用户加入 dialout 组：sudo usermod -aG dialout tester，然后重新登录";
        QTest::newRow("link that loops") << "loop" << "COM7: %1（符号链接形成循环，到不了设备）" << "%1：符号链接形成循环，到不了设备。请在状态栏的“串口映射”中为该串口重新选择设备";
        // The whole first record is still used, and the fault in the second is added to both
        // texts, in brackets in the tooltip and on a line of its own after the refusal.
        QTest::newRow("ports.set cut short after COM7") << "broken" << "COM7: %1（存在，可以打开；ports.set 无法完整读取：第 2 行的记录无法读取，已跳过（只有 1 个字段，应有 2 个））" << "%1：另一个程序正占用该串口\nports.set 无法完整读取：第 2 行的记录无法读取，已跳过（只有 1 个字段，应有 2 个）";
        // clang-format on
    }
    void portState()
    {
        QFETCH(QString, kind);
        QFETCH(QString, tooltip);
        QFETCH(QString, refusal);
        Pty pty;
        QVERIFY(pty.ok());
        QString device = pty.slavePath();
        if (kind == "missing")
            device = Path("by-id/usb-Gone-if00");
        else if (kind == "null")
            device = "/dev/null";
        else if (kind == "file")
            device = Path("plain");
        else if (kind == "loop")
            device = Path("loop");
        // The link must exist before anything probes the path; without it this row would be just
        // another missing device.
        if (kind == "loop")
            QVERIFY(QFile::link(device, device));
        if (kind == "file")
            WriteBytes(device, "x");
        // Written by hand rather than through SavePortsSet, because the broken row needs a record
        // that the map would not produce.
        QByteArray file = "\"COM7\",\"" + device.toLocal8Bit() + "\"\r\n";
        if (kind == "broken")
            file += "\"COM8\"\r\n";
        WriteBytes(Path(PortsSetFile), file);
        PathProber probe = ProbePath;
        // Replaces owner, group and mode with fixed values, so the expected advice is the same
        // whoever runs the test and whatever group the pseudo-terminal has.
        if (kind == "denied") {
            probe = [](const QString& path) {
                PathFacts facts = ProbePath(path);
                facts.accessError = EACCES;
                facts.ownerId = 0;
                facts.ownerName = "root";
                facts.groupId = Dialout;
                facts.groupName = "dialout";
                facts.mode = 0660;
                return facts;
            };
        }
        // Clears what can be learnt only by opening the device. The tooltip must then find the
        // missing permission from the access check alone. The lambda refers to the probe chosen
        // above, so it has to come after that choice.
        const PathProber look = [&probe](const QString& path) {
            PathFacts facts = probe(path);
            facts.openError = 0;
            facts.terminal = false;
            return facts;
        };
        const QString shown =
            kind == "denied" ? PortListTooltip(7, dir_.path(), look) : PortListTooltip(7, dir_.path());
        QCOMPARE(shown, tooltip.arg(device));
        // The same PermissionError is passed for every kind, so the differing lines show that the
        // facts decide. For the plain pseudo-terminal the facts are clean, and that error alone
        // makes the port busy.
        QCOMPARE(RefusedOpenLines(7, dir_.path(), QSerialPort::PermissionError, "Permission error", probe,
                                  User({Users})),
                 refusal.arg(device));
    }

    // The port map window tells a mapped link that loops apart from one that leads nowhere.
    void portMapRowsTellALoopFromAnAbsence()
    {
        QVERIFY(QFile::link(Path("loop"), Path("loop")));
        PortMap map(Records{{"COM3", Path("loop")}, {"COM4", Path("gone")}});
        // No device was discovered, so both rows come from the map itself. A mapped port must stay
        // visible while its device is away, with the details empty and the state telling why.
        const QList<PortMapRow> rows = BuildPortMapRows({}, map);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].cells, (QStringList{Path("loop"), "", "", "", "", "链接循环", "COM3"}));
        QCOMPARE(rows[1].cells, (QStringList{Path("gone"), "", "", "", "", "不存在", "COM4"}));
    }

    void currentUserIsKnown()
    {
        // The one test that asks for the real user, so it compares with the effective ids of this
        // process and expects no fixed name or group.
        const ConsoleUser user = CurrentUser();
        QVERIFY(!user.name.isEmpty());
        QCOMPARE(user.id, unsigned(::geteuid()));
        QVERIFY(user.groups.contains(unsigned(::getegid())));
        QVERIFY(!user.joinedGroups.isEmpty());
    }

    // The link's folder, and the folder above it, do not exist when the watch
    // starts, as when udev removed an empty by-id folder.
    void watcherSeesTheLinkCome()
    {
        Pty pty;
        QVERIFY(pty.ok());
        const QString link = Path("serial/by-id/usb-A-if00-port0");
        ReconnectWatcher watcher;
        QSignalSpy appeared(&watcher, &ReconnectWatcher::Appeared);
        watcher.Watch(link);
        QVERIFY(watcher.Waiting());
        // The watch begins at the nearest folder that exists, here the test folder, and must move
        // down as the folders below it appear.
        QCOMPARE(watcher.WatchedFolders(), QStringList{dir_.path()});
        QTest::qWait(50);
        QCOMPARE(appeared.count(), 0);
        QVERIFY(QDir().mkpath(Path("serial/by-id")));
        QVERIFY(QFile::link(pty.slavePath(), link));
        // At least one signal, not exactly one, because an appearance is offered again until the
        // watch is stopped.
        QTRY_VERIFY_WITH_TIMEOUT(appeared.count() >= 1, 10000);
        QCOMPARE(appeared.first().first().toString(), link);
        // Stopping must also cancel the repeats still to come. The wait after it spans three retry
        // intervals, long enough for a forgotten timer to show as a higher count.
        watcher.Stop();
        QVERIFY(!watcher.Waiting());
        QVERIFY(watcher.WatchedFolders().isEmpty());
        const int seen = int(appeared.count());
        QTest::qWait(3 * ReconnectWatcher::RetryMs);
        QCOMPARE(appeared.count(), seen);
    }

    // The folders on the way come and go as fast as the system lets them
    // while the watcher follows: a folder that goes between its look and its
    // watch, or comes before the watch on the folder above it, must not leave
    // the link's return unseen.
    void watcherKeepsUpWithFoldersComingAndGoing()
    {
        Pty pty;
        QVERIFY(pty.ok());
        // The names are encoded before the thread starts, so the thread makes plain system calls
        // on constant bytes and touches neither the watcher nor the test folder object.
        const QByteArray serial = QFile::encodeName(Path("serial"));
        const QByteArray byId = QFile::encodeName(Path("serial/by-id"));
        const QString link = Path("serial/by-id/usb-A-if00-port0");
        ReconnectWatcher watcher;
        QSignalSpy appeared(&watcher, &ReconnectWatcher::Appeared);
        watcher.Watch(link);
        std::atomic<bool> done{false};
        std::thread udev([&] {
            // The rounds end with both folders removed. They are then made once more, so that the
            // link below has a place to go.
            for (int round = 0; round < 1000; ++round) {
                ::mkdir(serial.constData(), 0755);
                ::mkdir(byId.constData(), 0755);
                ::rmdir(byId.constData());
                ::rmdir(serial.constData());
            }
            ::mkdir(serial.constData(), 0755);
            ::mkdir(byId.constData(), 0755);
            done = true;
        });
        // The waiting macro keeps the event loop running, so the watcher handles changes while the
        // folders flicker. Joining straight away would block the loop and show it nothing but the
        // final state.
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
        udev.join();
        // The folders came many times but the link did not, and a folder on the way is no
        // appearance.
        QCOMPARE(appeared.count(), 0);
        QVERIFY(QFile::link(pty.slavePath(), link));
        QTRY_VERIFY_WITH_TIMEOUT(appeared.count() >= 1, 10000);
    }

    // Where a path comes without any change being told (here a descriptor's
    // entry in /proc, which never raises one), the sweep still finds it.
    void watcherSweepFindsAPathNoChangeTold()
    {
        QFile file(Path("held"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const int spare = 900;
        // Fails if the descriptor is already open: dup2 would close whatever it stood for, and the
        // entry would exist before the watch began.
        QVERIFY(::fcntl(spare, F_GETFD) == -1);
        const QString entry = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(spare);
        ReconnectWatcher watcher;
        QSignalSpy appeared(&watcher, &ReconnectWatcher::Appeared);
        watcher.Watch(entry);
        QCOMPARE(appeared.count(), 0);
        // Creates the entry under /proc at once. With no change reported, only the periodic look
        // can notice it, which is why the time limit is generous.
        QVERIFY(::dup2(file.handle(), spare) == spare);
        QTRY_VERIFY_WITH_TIMEOUT(appeared.count() >= 1, 20000);
        ::close(spare);
    }

    // A link left behind whose target name comes back (as a pseudo-terminal
    // number taken by another program) is not the device coming back: only
    // a change in the link's own folder counts.
    void watcherIgnoresTheTargetsFolder()
    {
        const QString target = Path("nodes/tty0");
        QVERIFY(QDir().mkpath(Path("links")) && QDir().mkpath(Path("nodes")));
        // The target does not exist yet, so the watch starts on a link that leads nowhere.
        QVERIFY(QFile::link(target, Path("links/dev")));
        ReconnectWatcher watcher;
        QSignalSpy appeared(&watcher, &ReconnectWatcher::Appeared);
        watcher.Watch(Path("links/dev"));
        QVERIFY(watcher.WatchedFolders().contains(Path("links")));
        QVERIFY(!watcher.WatchedFolders().contains(Path("nodes")));
        // From here on the link leads to a file, yet its own folder has not changed, and that must
        // not count as a return.
        WriteBytes(target, "");
        QTest::qWait(300);
        QCOMPARE(appeared.count(), 0);
        // The link made again, as udev or the instrument does: now it counts.
        QVERIFY(QFile::remove(Path("links/dev")));
        // The target is there already, so making the link again is the one change that can set off
        // the signal.
        QVERIFY(QFile::link(target, Path("links/dev")));
        QTRY_VERIFY_WITH_TIMEOUT(appeared.count() >= 1, 10000);
    }

    // An owner that cannot open yet is offered a few more looks, then quiet.
    void watcherRetriesAFewTimesThenWaits()
    {
        WriteBytes(Path("dev"), "");
        ReconnectWatcher watcher;
        QSignalSpy appeared(&watcher, &ReconnectWatcher::Appeared);
        watcher.Watch(Path("dev"));
        // The path exists when the watch starts, and the first signal is sent from within Watch,
        // before the event loop has run. An owner must therefore be connected before calling it.
        QCOMPARE(appeared.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(appeared.count(), 1 + ReconnectWatcher::Retries, 30000);
        // Waits past one sweep and three retry intervals. The sweep sees the same path still there
        // and must not begin a new series of offers.
        QTest::qWait(ReconnectWatcher::SweepMs + 3 * ReconnectWatcher::RetryMs);
        QCOMPARE(appeared.count(), 1 + ReconnectWatcher::Retries);
    }
};

// Runs without a graphical interface but with an application object, whose event loop the
// watcher's timers and folder changes depend on.
QTEST_GUILESS_MAIN(TestDevices)
#include "test_devices.moc"
