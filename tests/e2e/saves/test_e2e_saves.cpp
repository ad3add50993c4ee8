/*
 * Tries each way of saving on a disk without a free byte. A case starts the console on a small
 * tmpfs, prepares what must exist beforehand, fills the disk and then saves through the window. It
 * expects one message with the reason, and compares file contents and folder listings taken before
 * the save with those after it. The order matters: whatever the case needs on that disk has to be
 * written before the filling. Cases are skipped where the tmpfs cannot be mounted.
 */
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "WindowRig.h"
#include "texts/DevicesTexts.h"
#include "texts/DiagnosticsTexts.h"
#include "texts/FilesTexts.h"
#include "texts/RecordingTexts.h"
#include "ui/portmap/PortMapDialog.h"
#include "ui/traffic/TrafficLogWindow.h"
#include "ui/trend/TrendWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

QStringList Entries(const QString& folder)
{
    // Hidden and system entries are listed too, so that a temporary file left by a failed save
    // shows up in the comparison.
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden);
}

QPushButton* Button(QWidget* parent, const char* name)
{
    return parent->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The placeholder takes the reason the mount failed.
const QString NeedsRoot = QStringLiteral("skipped: a full disk is a small tmpfs, and mounting one needs root (%1)");

} // namespace

// The console's folder on a small disk of its own, started against the
// virtual instrument and then filled to the last byte.
class FullDiskRig {
public:
    // The mount needs the rig's folder. Members are built in the order they are declared, so rig
    // must stay above disk_.
    FullDiskRig() : disk_(rig.app.path(), 0, "size=2m") {}

    bool Mounted() const { return disk_.Mounted(); }
    QString Why() const { return disk_.Why(); }

    // Starts the console on the disk; prepare runs before the disk is filled.
    bool StartAndFill(const std::function<void()>& prepare = {})
    {
        if (!rig.Start())
            return false;
        // The console is already running here and the disk still has room.
        if (prepare)
            prepare();
        QFile filler(rig.app.filePath("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        // Whole blocks first for speed, then single bytes for what is left. Without a buffer, a
        // short write tells at once that the disk is full.
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
        return true;
    }

    WindowRig rig;

private:
    // Destroyed before rig, since members go in reverse order.
    Mount disk_;
};

class TestE2eSaves : public QObject {
    Q_OBJECT

private slots:
    // 通信记录 → 保存 CSV over an older file: the reason, and the older file as it was.
    void trafficLogOnAFullDisk()
    {
        FullDiskRig disk;
        if (!disk.Mounted())
            QSKIP(qPrintable(NeedsRoot.arg(disk.Why())));
        WindowRig& rig = disk.rig;
        const QString path = rig.app.filePath("log.csv");
        // The older file must be written while there is room; it is what the failed save could
        // destroy.
        QVERIFY(disk.StartAndFill([&] { WriteFile(path, "older rows\n"); }));
        for (int i = 0; i < 20; ++i)
            rig.c().comDoOnce->click();
        Button(rig.window.get(), "cmdTrafficLog")->click();
        auto* log = rig.window->findChild<TrafficLogWindow*>();
        QVERIFY(log);
        log->Refresh();
        // Twenty polls give 40 rows, a request and a reply for each.
        QCOMPARE(log->Model().rowCount(), 40);
        // Listed right before the save, so that a difference can only come from the save.
        const QStringList before = Entries(rig.app.path());

        QVERIFY(!log->SaveCsv(path));
        QCOMPARE(rig.boxes.shown.size(), 1);
        QCOMPARE(rig.boxes.shown[0].prompt,
                 DiagnosticsTexts::SaveFailed(QDir::toNativeSeparators(path), FilesTexts::ReasonDiskFull()));
        // The new rows must not replace the old file until they are completely written, or its
        // content would be lost here.
        QCOMPARE(ReadBytes(path), QByteArray("older rows\n"));
        QCOMPARE(Entries(rig.app.path()), before);
    }

    // 趋势 → 保存图片: the reason, and no picture of no bytes.
    void trendPictureOnAFullDisk()
    {
        FullDiskRig disk;
        if (!disk.Mounted())
            QSKIP(qPrintable(NeedsRoot.arg(disk.Why())));
        WindowRig& rig = disk.rig;
        QVERIFY(disk.StartAndFill());
        // Gives the trend five polls to draw before a picture is asked for.
        for (int i = 0; i < 5; ++i)
            rig.c().comDoOnce->click();
        Button(rig.window.get(), "cmdTrend")->click();
        TrendWindow* trend = rig.probe().Recording().Trend();
        QVERIFY(trend);
        QVERIFY(QTest::qWaitForWindowExposed(trend));
        const QStringList before = Entries(rig.app.path());
        const QString path = rig.app.filePath("trend.png");

        QVERIFY(!trend->SavePicture(path));
        QCOMPARE(rig.boxes.shown.size(), 1);
        QCOMPARE(rig.boxes.shown[0].prompt,
                 RecordingTexts::SaveFailed().arg(QDir::toNativeSeparators(path), FilesTexts::ReasonDiskFull()));
        // On tmpfs an empty file can be created even with no data page free, so a failed save
        // could leave one behind.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(Entries(rig.app.path()), before);
    }

    // 串口映射 → 确定 with a new mapping: the reason, ports.set as it was, the dialog still open.
    void portMapOnAFullDisk()
    {
        FullDiskRig disk;
        if (!disk.Mounted())
            QSKIP(qPrintable(NeedsRoot.arg(disk.Why())));
        WindowRig& rig = disk.rig;
        QTemporaryDir byId;
        const QString link = byId.filePath("usb-VX2810_A1-if00-port0");
        // The link lies in byId, a folder of its own off the full disk, and leads to the
        // simulator's device. The discovery folders are set to byId too, so that the dialog can
        // offer the link.
        QVERIFY(disk.StartAndFill([&] {
            QFile::link(rig.sim.SlavePath(), link);
            rig.probe().SetDiscoveryFolders({byId.filePath("dev"), byId.path()});
        }));
        const QByteArray portsSet = ReadBytes(rig.app.filePath("ports.set"));
        Button(rig.window.get(), "cmdPortMap")->click();
        auto* dialog = rig.window->findChild<PortMapDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->SelectPath(link));
        dialog->SelectCom(7);
        Button(dialog, "cmdAssign")->click();
        const QStringList before = Entries(rig.app.path());

        Button(dialog, "cmdOK")->click();
        QCOMPARE(rig.boxes.shown.size(), 1);
        // Called with an empty reason, the text gives the opening of the message; the reason
        // itself is checked next.
        QVERIFY2(rig.boxes.shown[0].prompt.startsWith(DevicesTexts::PortsSetNotSaved(QString())),
                 qPrintable(rig.boxes.shown[0].prompt));
        QVERIFY2(rig.boxes.shown[0].prompt.contains(FilesTexts::ReasonDiskFull()), qPrintable(rig.boxes.shown[0].prompt));
        // The dialog stays open, so the mapping just assigned is still there for another try.
        QVERIFY(dialog->isVisible());
        QCOMPARE(ReadBytes(rig.app.filePath("ports.set")), portsSet);
        QCOMPARE(Entries(rig.app.path()), before);
    }

    // 保存 with a new speed: the reason instead of "Save successfully", comm.set as it was.
    void saveOnAFullDisk()
    {
        FullDiskRig disk;
        if (!disk.Mounted())
            QSKIP(qPrintable(NeedsRoot.arg(disk.Why())));
        WindowRig& rig = disk.rig;
        QVERIFY(disk.StartAndFill());
        const QByteArray commSet = ReadBytes(rig.app.filePath("comm.set"));
        const QStringList before = Entries(rig.app.path());
        QComboBox* speeds = rig.c().Combo2;
        const int index = speeds->findText(QStringLiteral("38400"));
        // findText gives -1 when the speed is not in the list.
        QVERIFY(index >= 0);
        speeds->setCurrentIndex(index);
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test
        // emits it to run the handlers of a real choice.
        emit speeds->activated(index);

        rig.c().cmdCom->click();
        QCOMPARE(rig.boxes.shown.size(), 1);
        QVERIFY2(rig.boxes.shown[0].prompt.contains(FilesTexts::ReasonDiskFull()), qPrintable(rig.boxes.shown[0].prompt));
        QVERIFY2(rig.boxes.shown[0].prompt.contains(QDir::toNativeSeparators(rig.app.filePath("comm.set"))),
                 qPrintable(rig.boxes.shown[0].prompt));
        QVERIFY(rig.boxes.shown[0].prompt != QStringLiteral("Save successfully"));
        // The old settings survive byte for byte.
        QCOMPARE(ReadBytes(rig.app.filePath("comm.set")), commSet);
        QCOMPARE(Entries(rig.app.path()), before);
    }

    // 记录 started on a disk with no byte left: the reason, and no readings
    // file without its header.
    void recordingStartedOnAFullDisk()
    {
        FullDiskRig disk;
        if (!disk.Mounted())
            QSKIP(qPrintable(NeedsRoot.arg(disk.Why())));
        WindowRig& rig = disk.rig;
        // The folder is made while there is room, so the case meets the full disk at the readings
        // file and not earlier.
        QVERIFY(disk.StartAndFill([&] { QDir(rig.app.path()).mkpath("records"); }));
        QPushButton* record = Button(rig.window.get(), "cmdRecord");
        QVERIFY(record);
        record->click();
        // Pressing the button succeeds even on a full disk; the failure comes with the first poll,
        // when there is a line to write.
        QVERIFY(rig.probe().Recording().Recording());
        rig.c().comDoOnce->click();
        QTRY_COMPARE_WITH_TIMEOUT(rig.boxes.shown.size(), 1, 30000);
        QVERIFY2(rig.boxes.shown[0].prompt.contains(FilesTexts::ReasonDiskFull()), qPrintable(rig.boxes.shown[0].prompt));
        // The recording has to end by itself after the failure.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.probe().Recording().Recording(), 10000);
        // Not even an empty file remains, although the disk would still allow one to be created.
        QCOMPARE(Entries(rig.app.filePath("records")), QStringList());
    }
};

QTEST_MAIN(TestE2eSaves)
#include "test_e2e_saves.moc"
