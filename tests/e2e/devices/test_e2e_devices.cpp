#include "WindowRig.h"

#include "devices/PathProbe.h"
#include "ui/portmap/PortMapDialog.h"
#include "ui/status/ElidedLabel.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTableWidget>
#include <QtTest>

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
        QTest::addColumn<QString>("line"); // %1: the device, %2 (where it is named): the user
        // clang-format off
        QTest::newRow("missing device") << "missing" << "%1：设备不存在。请检查连接，或在状态栏的“串口映射”中为该串口选择设备";
        QTest::newRow("mode 000 as a normal user") << "mode000" << "%1：当前用户无权打开。把当前用户加入 dialout 组：sudo usermod -aG dialout %2，然后重新登录";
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
        if (kind == "missing")
            device = rig.app.filePath("by-id/usb-Gone-if00-port0");
        else if (kind == "null")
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
        // Only some lines name the user: arg() with an argument more than the
        // placeholders would warn.
        const QString expected =
            line.contains(QStringLiteral("%2")) ? line.arg(device, CurrentUserName()) : line.arg(device);
        QCOMPARE(rig.boxes.shown, Warning(expected));
        QVERIFY(!rig.probe().Port().PortOpen());
    }

    // A port whose device the user may not open: the dialout fix, once, at
    // start-up, and nothing else.
    void deniedDeviceGivesTheDialoutFixOnce()
    {
        if (::geteuid() == 0)
            QSKIP("root opens a device of mode 000; test_e2e_devices_as_user runs this as nobody");
        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, "9,9600\r\n"));
        QCOMPARE(::chmod(QFile::encodeName(rig.sim.SlavePath()).constData(), 0), 0);
        QVERIFY(rig.Load());
        QCOMPARE(rig.boxes.shown,
                 Warning(rig.sim.DevicePath() +
                         "：当前用户无权打开。把当前用户加入 dialout 组：sudo usermod -aG dialout " +
                         CurrentUserName() + "，然后重新登录"));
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

    // The operator's own choice of another port ends the wait for the old one.
    void choosingAnotherPortEndsTheWait()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        const QString link = rig.sim.DevicePath();
        rig.sim.Kill();
        QVERIFY(QFile::remove(link));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.probe().Port().PortOpen(), 3000);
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
