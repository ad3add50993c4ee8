#include "StagedReplug.h"
#include "WindowRig.h"

#include "devices/PathProbe.h"
#include "texts/DevicesTexts.h"
#include "ui/portmap/PortMapDialog.h"
#include "ui/status/ElidedLabel.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QTableWidget>
#include <QtTest>

#include <iterator>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString InUse = QStringLiteral("Selected serial port has been used by other devices!");

// The operator picks an entry of a list as with the mouse.
void Choose(QComboBox* list, const QString& entry)
{
    const int index = list->findText(entry);
    QVERIFY(index >= 0);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

qsizetype Requests(const SimProcess& sim)
{
    qsizetype count = 0;
    for (const SimEvent& event : sim.Events())
        count += event.kind == SimEvent::Kind::Rx;
    return count;
}

QList<RecordedMessage> Warning(const QString& line)
{
    return {{InUse + u'\n' + line, QStringLiteral("System Information"), MessageIcon::Warning}};
}

} // namespace

// Real devices through the window: the port map, the reasons of a refused
// opening and reconnection, against the virtual instrument.
class TestE2eDevices : public QObject {
    Q_OBJECT

private slots:
    // Two adapters behind by-id links; the second is mapped to COM7 in the
    // port map window and the next poll reaches it, with no restart.
    void mappingInTheWindowTakesEffectAtOnce()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, "7,9600\r\n", "1,2,16,0\r\n", 7));
        SimProcess second;
        QVERIFY(second.Start({}));
        const QString byId = rig.app.filePath("serial/by-id");
        QVERIFY(QDir().mkpath(byId));
        const QString linkA = byId + "/usb-Halvorix_VX2810_A1-if00-port0";
        const QString linkB = byId + "/usb-Halvorix_VX2810_B2-if00-port0";
        QVERIFY(QFile::link(rig.sim.SlavePath(), linkA));
        QVERIFY(QFile::link(second.SlavePath(), linkB));
        WriteFile(rig.app.filePath("ports.set"), "\"COM7\",\"" + linkA.toLocal8Bit() + "\"\r\n");
        rig.window = std::make_unique<frmMain>(rig.module.Port, rig.boxes, rig.app.path());
        rig.probe().SetDiscoveryFolders({rig.app.filePath("dev"), byId});
        QVERIFY(!rig.window->Load());
        rig.window->show();
        rig.c().comDoOnce->click();
        QCOMPARE(Requests(rig.sim), 1);

        auto* button = rig.window->findChild<QPushButton*>("cmdPortMap");
        QVERIFY(button);
        QCOMPARE(button->text(), QString("串口映射"));
        button->click();
        auto* dialog = rig.window->findChild<PortMapDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("串口映射"));
        QVERIFY(dialog->SelectPath(linkB));
        dialog->SelectCom(7);
        dialog->findChild<QPushButton*>("cmdAssign")->click();
        dialog->findChild<QPushButton*>("cmdOK")->click();
        QCOMPARE(ReadFile(rig.app.filePath("ports.set")), "\"COM7\",\"" + linkB.toLocal8Bit() + "\"\r\n");

        rig.c().comDoOnce->click();
        QCOMPARE(Requests(second), 1);
        QCOMPARE(Requests(rig.sim), 1);
        QVERIFY(rig.probe().Port().PortOpen());
        QVERIFY(rig.c().Combo1->toolTip().contains(linkB));
        QVERIFY(rig.boxes.shown.isEmpty());
    }

    // Each entry of the port list names its device and whether it can be had.
    void everyEntryOfThePortListSaysWhatIsBehindIt()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, "9,9600\r\n"));
        WriteFile(rig.app.filePath("plain"), "x");
        WriteFile(rig.app.filePath("ports.set"),
                  "\"COM9\",\"" + rig.sim.DevicePath().toLocal8Bit() + "\"\r\n\"COM3\",\"" +
                      rig.app.filePath("gone").toLocal8Bit() + "\"\r\n\"COM4\",\"" +
                      rig.app.filePath("plain").toLocal8Bit() + "\"\r\n");
        QVERIFY(rig.Load());
        QComboBox* list = rig.c().Combo1;
        QCOMPARE(list->itemData(8, Qt::ToolTipRole).toString(),
                 "COM9: " + rig.sim.DevicePath() + "（存在，可以打开）");
        QCOMPARE(list->itemData(2, Qt::ToolTipRole).toString(),
                 "COM3: " + rig.app.filePath("gone") + "（不存在）");
        QCOMPARE(list->itemData(3, Qt::ToolTipRole).toString(),
                 "COM4: " + rig.app.filePath("plain") + "（存在，但不是串口设备）");
        QCOMPARE(list->toolTip(), list->itemData(8, Qt::ToolTipRole).toString());

        // A device that appears later is told when the list next opens.
        WriteFile(rig.app.filePath("gone"), "x");
        list->showPopup();
        QCOMPARE(list->itemData(2, Qt::ToolTipRole).toString(),
                 "COM3: " + rig.app.filePath("gone") + "（存在，但不是串口设备）");
        list->hidePopup();
    }

    // The specified warning stays the first line; the reason follows on its own.
    void refusedOpeningSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line"); // %1: the device, %2 and %3 (where named): its owner and group
        // clang-format off
        QTest::newRow("missing device") << "missing" << "%1：设备不存在。请检查连接，或在状态栏的“串口映射”中为该串口选择设备";
        QTest::newRow("link that loops") << "loop" << "%1：符号链接形成循环，到不了设备。请在状态栏的“串口映射”中为该串口重新选择设备";
        QTest::newRow("mode 000 as a normal user") << "mode000" << "%1：当前用户无权打开（属主 %2，属组 %3，权限 0000）。设备属于当前用户，但属主没有读写权限：chmod u+rw %1";
        QTest::newRow("/dev/null") << "null" << "%1：不是串口设备";
        QTest::newRow("busy port") << "busy" << "%1：另一个程序正占用该串口";
        // clang-format on
    }
    void refusedOpeningSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        if (kind == "mode000" && ::geteuid() == 0)
            QSKIP("root opens a device of mode 000; test_e2e_devices_as_user runs this row as nobody");
        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, "9,9600\r\n"));
        QString device = rig.sim.DevicePath();
        QSerialPort holder;
        if (kind == "missing") {
            device = rig.app.filePath("by-id/usb-Gone-if00-port0");
        } else if (kind == "loop") {
            device = rig.app.filePath("usb-Loop-if00-port0");
            QVERIFY(QFile::link(device + ".back", device));
            QVERIFY(QFile::link(device, device + ".back"));
        } else if (kind == "null")
            device = "/dev/null";
        else if (kind == "mode000")
            QCOMPARE(::chmod(QFile::encodeName(rig.sim.SlavePath()).constData(), 0), 0);
        else if (kind == "busy") {
            // Another program on the same name: its lock file, and for a
            // normal user its exclusive mode, keep the console out.
            holder.setPortName(device);
            QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
        }
        WritePortsSet(rig.app.path(), 9, device);
        WriteFile(rig.app.filePath("comm.set"), "1,9600\r\n");
        QVERIFY(rig.Load());
        rig.boxes.shown.clear();
        Choose(rig.c().Combo1, "COM9");
        // Only some lines name owner and group: arg() with an argument more
        // than the placeholders would warn.
        const QString expected = line.contains(QStringLiteral("%2"))
                                     ? line.arg(device, CurrentUser().name, ProbePath(device).groupName)
                                     : line.arg(device);
        QCOMPARE(rig.boxes.shown, Warning(expected));
        QVERIFY(!rig.probe().Port().PortOpen());
    }

    // A port another program holds: the warning names it and its process.
    void portHeldByAnAgentNamesIt()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, "9,9600\r\n"));
        const QString device = rig.sim.DevicePath();
        QTemporaryDir agentFolder;
        WritePortsSet(agentFolder.path(), 1, device);
        QProcess agent;
        EndWithThisProcess(agent);
        // --record: without mqtt.ini or it the agent has nothing to do and ends.
        agent.start(QStringLiteral(VX_AGENT_PATH), {"--folder", agentFolder.path(), "--interval", "100", "--record"});
        QVERIFY(agent.waitForStarted(10000));
        const auto replied = [&rig] {
            for (const SimEvent& e : rig.sim.Events()) {
                if (e.kind == SimEvent::Kind::Tx)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(replied(), 30000);
        WritePortsSet(rig.app.path(), 9, device);
        WriteFile(rig.app.filePath("comm.set"), "1,9600\r\n");
        QVERIFY(rig.Load());
        rig.boxes.shown.clear();
        Choose(rig.c().Combo1, "COM9");
        const QString holder = DevicesTexts::Holder(QStringLiteral("vx2810-agent"), agent.processId());
        QCOMPARE(rig.boxes.shown, Warning(DevicesTexts::ReasonBusyBy(device, holder)));
        QVERIFY(!rig.probe().Port().PortOpen());
        agent.terminate();
        QVERIFY(agent.waitForFinished(30000));
    }

    // A port whose device the user may not open: the fix, once, at start-up,
    // and nothing else.
    void deniedDeviceGivesItsFixOnce()
    {
        if (::geteuid() == 0)
            QSKIP("root opens a device of mode 000; test_e2e_devices_as_user runs this as nobody");
        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, "9,9600\r\n"));
        QCOMPARE(::chmod(QFile::encodeName(rig.sim.SlavePath()).constData(), 0), 0);
        QVERIFY(rig.Load());
        const QString device = rig.sim.DevicePath();
        QCOMPARE(rig.boxes.shown, Warning(device + "：当前用户无权打开（属主 " + CurrentUser().name + "，属组 " +
                                          ProbePath(device).groupName +
                                          "，权限 0000）。设备属于当前用户，但属主没有读写权限：chmod u+rw " +
                                          device));
        rig.c().comDoOnce->click();
        QTest::qWait(200);
        QCOMPARE(rig.boxes.shown.size(), 1);
        QVERIFY(rig.Requests().isEmpty());
    }

    // A ports.set that cannot be read in full is named, not passed over.
    void unreadablePortsSetIsNamed()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, "9,9600\r\n"));
        const QString gone = rig.app.filePath("gone");
        WriteFile(rig.app.filePath("ports.set"), "\"COM9\",\"" + gone.toLocal8Bit() + "\"\r\n\"COM2\r\n");
        QVERIFY(rig.Load());
        QCOMPARE(rig.boxes.shown,
                 Warning(gone + "：设备不存在。请检查连接，或在状态栏的“串口映射”中为该串口选择设备\n"
                                "ports.set 无法完整读取：第 2 行的记录无法读取，已跳过（第 2 行第 1 个字段缺少右引号）"));
    }

    // The instrument's link goes in the middle of cyclic polling, then an
    // instrument comes back on the same link path: it is polled again with
    // no click, at the speed in force (how soon: bench_reconnect).
    void cyclicPollingResumesWhenTheDeviceComesBack()
    {
        WindowRig rig;
        QVERIFY(rig.Start({}, "9,19200\r\n"));
        const QString link = rig.sim.DevicePath();
        rig.c().txtTimerSet[0]->setText("200");
        rig.c().cmdOneM->click();
        QTRY_VERIFY_WITH_TIMEOUT(rig.Requests().size() >= 2, 10000);
        rig.sim.Kill();
        QVERIFY(QFile::remove(link));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.probe().Port().PortOpen(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(FrontLamp(rig.c()), Lamp::NotConnected, 10000);
        QTest::qWait(500);

        SimProcess back;
        back.SetLinkPath(link);
        QElapsedTimer clock;
        QVERIFY(back.Start({"--baud", "19200"}));
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(Requests(back) >= 1, 10000);
        qInfo("polled again %lld ms after the device came back", clock.elapsed());
        QVERIFY(rig.probe().Port().PortOpen());
        QCOMPARE(rig.probe().Port().Settings(), QString("19200,N,8,1"));
        QTRY_COMPARE_WITH_TIMEOUT(FrontLamp(rig.c()), Lamp::Connected, 10000);
        auto* pane = rig.window->findChild<ElidedLabel*>("lblDevice");
        QVERIFY(pane);
        QCOMPARE(pane->FullText(), "COM9（" + link + "）已重新连接并打开");
        QVERIFY(rig.boxes.shown.isEmpty());
        rig.c().cmdStopOnce->click();
    }

    // A replug as udev performs it, five times over: the device node, then its
    // by-id link, then the emptied by-id and serial folders go one after the
    // other; on the way back the node comes first (often under another
    // number), then the folders and the link. Each time the console polls
    // again on its own, on the same port at the same speed.
    void cyclicPollingResumesAfterEachStagedReplug()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument({"--baud", "19200"}, "9,19200\r\n"));
        StagedReplug adapter(rig.app.path());
        QVERIFY(adapter.Plug(rig.sim.SlavePath(), 0));
        const QString link = adapter.Link();
        WritePortsSet(rig.app.path(), 9, link);
        QVERIFY(rig.Load());
        rig.c().txtTimerSet[0]->setText("200");
        rig.c().cmdOneM->click();
        QTRY_VERIFY_WITH_TIMEOUT(rig.Requests().size() >= 2, 10000);
        auto* pane = rig.window->findChild<ElidedLabel*>("lblDevice");
        QVERIFY(pane);

        // The adapter comes back as another ttyUSB number, or now and then the same one.
        const int numbers[] = {1, 0, 0, 2, 1};
        std::unique_ptr<SimProcess> current;
        for (const int number : numbers) {
            (current ? *current : rig.sim).Kill();
            QVERIFY(adapter.Unplug());
            auto back = std::make_unique<SimProcess>();
            QVERIFY(back->Start({"--baud", "19200"}));
            QVERIFY(adapter.Plug(back->SlavePath(), number));
            QElapsedTimer clock;
            clock.start();
            QTRY_VERIFY_WITH_TIMEOUT(Requests(*back) >= 1, 10000);
            qInfo("back as ttyUSB%d: polled again %lld ms after its link came back", number, clock.elapsed());
            QVERIFY(rig.probe().Port().PortOpen());
            QCOMPARE(rig.probe().Port().CommPort(), std::int16_t(9));
            QTRY_COMPARE_WITH_TIMEOUT(pane->FullText(), "COM9（" + link + "）已重新连接并打开", 10000);
            QCOMPARE(rig.probe().Port().Settings(), QString("19200,N,8,1"));
            current = std::move(back);
        }
        QVERIFY(rig.boxes.shown.isEmpty());
        rig.c().cmdStopOnce->click();
    }

    // The bar tells each unplug and each return at once, the newer replacing
    // the older; the note of the wait goes when the operator gives it up.
    void statusBarTellsEachUnplugAndReturn()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        const QString link = rig.sim.DevicePath();
        WriteFile(rig.app.filePath("ports.set"), "\"COM9\",\"" + link.toLocal8Bit() + "\"\r\n\"COM8\",\"" +
                                                     rig.app.filePath("gone").toLocal8Bit() + "\"\r\n");
        auto* pane = rig.window->findChild<ElidedLabel*>("lblDevice");
        QVERIFY(pane);
        QCOMPARE(pane->FullText(), link);
        const QString unplugged = "COM9 的设备已拔出，等待重新连接";
        const QString reopened = "COM9（" + link + "）已重新连接并打开";

        rig.sim.Kill();
        QVERIFY(QFile::remove(link));
        QTRY_COMPARE_WITH_TIMEOUT(pane->FullText(), unplugged, 10000);
        SimProcess back;
        back.SetLinkPath(link);
        QVERIFY(back.Start({}));
        QTRY_COMPARE_WITH_TIMEOUT(pane->FullText(), reopened, 10000);
        // Pulled again while the note of its return still shows.
        back.Kill();
        QVERIFY(QFile::remove(link));
        QTRY_COMPARE_WITH_TIMEOUT(pane->FullText(), unplugged, 10000);

        Choose(rig.c().Combo1, "COM8");
        QVERIFY(!rig.probe().Port().PortOpen());
        QCOMPARE(pane->FullText(), QString("未打开"));
    }

    // The operator's own choice of another port ends the wait for the old one.
    void choosingAnotherPortEndsTheWait()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        const QString link = rig.sim.DevicePath();
        rig.sim.Kill();
        QVERIFY(QFile::remove(link));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.probe().Port().PortOpen(), 10000);
        Choose(rig.c().Combo1, "COM8");
        rig.boxes.shown.clear();
        SimProcess back;
        back.SetLinkPath(link);
        QVERIFY(back.Start({}));
        QTest::qWait(1000);
        QVERIFY(!rig.probe().Port().PortOpen());
        QCOMPARE(rig.probe().Port().CommPort(), std::int16_t(8));
    }
};

QTEST_MAIN(TestE2eDevices)
#include "test_e2e_devices.moc"
