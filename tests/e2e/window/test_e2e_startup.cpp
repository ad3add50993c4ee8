/*
 * Starts the main window from prepared comm.set, ModSet.set and ports.set files and checks how
 * their values come into force and what stops the start. StartInstrument sets the files up and
 * Load then brings up the window from them; a test that has to follow the loading itself builds
 * the frmMain by hand. A port in use brings a warning and the window can still be shown, while a
 * missing or unusable settings file makes Load fail and the window stays hidden.
 */
#include "WindowRig.h"

#include "login/LoginCore.h"
#include "login/frmLogin.h"
#include "transport/QtSerialComponent.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// A secret storage holding nothing; the login here remembers nothing.
class NoSecrets : public SecretStore {
public:
    std::optional<QString> Read(const QString&) override { return std::nullopt; }
    // done is called before Write returns, so the caller's completion runs inside its own call.
    void Write(const QString&, const QString&, WriteDone done) override { done(QString()); }
};

} // namespace

// The main window's start-up from its settings files, against the virtual instrument.
class TestE2eStartUp : public QObject {
    Q_OBJECT

private slots:
    void settingsInForce_data()
    {
        // The values of a row must follow the order and types of these columns. Plain literals
        // suit the QString columns, but the QByteArray ones need the type spelled out.
        QTest::addColumn<QByteArray>("comm");
        QTest::addColumn<QByteArray>("modset");
        QTest::addColumn<int>("comNumber"); // the port ports.set maps to the instrument
        QTest::addColumn<QString>("portShown");
        QTest::addColumn<int>("portIndex");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("baudShown");
        QTest::addColumn<int>("baudIndex");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("length");
        // clang-format off
        QTest::newRow("port 25") << QByteArray("25,9600\r\n") << QByteArray("1,2,16,0\r\n") << 25 << "COM25" << 24 << true << "9600" << 0 << "9600,N,8,1" << "2" << "16";
        // COM30 has no entry, so the list keeps its preset text at index -1 and nothing opens the
        // port. The component still holds 30, which is why the test takes the expected number from
        // comm.set and not from the list.
        QTest::newRow("port 30") << QByteArray("30,9600\r\n") << QByteArray("1,2,16,0\r\n") << 30 << "COM4" << -1 << false << "9600" << 0 << "9600,N,8,1" << "2" << "16";
        QTest::newRow("38400") << QByteArray("9,38400\r\n") << QByteArray("1,2,16,0\r\n") << 9 << "COM9" << 8 << true << "38400" << 2 << "38400,N,8,1" << "2" << "16";
        // The port runs at 4800 although the speed list has no such entry, so the box shows 9600
        // with no selection while Settings() says 4800.
        QTest::newRow("4800") << QByteArray("9,4800\r\n") << QByteArray("1,2,16,0\r\n") << 9 << "COM9" << 8 << true << "9600" << -1 << "4800,N,8,1" << "2" << "16";
        // The second field of ModSet.set becomes the station, 5, and the third the data length, 8.
        QTest::newRow("ModSet 1,5,8,2") << QByteArray("9,9600\r\n") << QByteArray("1,5,8,2\r\n") << 9 << "COM9" << 8 << true << "9600" << 0 << "9600,N,8,1" << "5" << "8";
        // clang-format on
    }
    void settingsInForce()
    {
        QFETCH(QByteArray, comm);
        QFETCH(QByteArray, modset);
        QFETCH(int, comNumber);
        QFETCH(QString, portShown);
        QFETCH(int, portIndex);
        QFETCH(bool, open);
        QFETCH(QString, baudShown);
        QFETCH(int, baudIndex);
        QFETCH(QString, settings);
        QFETCH(QString, station);
        QFETCH(QString, length);

        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, comm, modset, comNumber));
        QVERIFY(rig.Load());
        QCOMPARE(rig.c().Combo1->currentText(), portShown);
        QCOMPARE(rig.c().Combo1->currentIndex(), portIndex);
        QCOMPARE(rig.c().Combo2->currentText(), baudShown);
        QCOMPARE(rig.c().Combo2->currentIndex(), baudIndex);
        QCOMPARE(rig.probe().Port().PortOpen(), open);
        QCOMPARE(rig.probe().Port().CommPort(), std::int16_t(comm.split(',')[0].toInt()));
        QCOMPARE(rig.probe().Port().Settings(), settings);
        QCOMPARE(rig.c().txtStationID->text(), station);
        QCOMPARE(rig.c().txtDataLength->text(), length);
        QVERIFY(rig.boxes.shown.isEmpty());
        QVERIFY(!rig.c().Timer1->isActive() && !rig.c().Timer2->isActive());

        // An open port is the instrument; a closed one shows the red lamp at the first poll.
        rig.c().txtStationID->setText("2");
        rig.c().comDoOnce->click();
        QCOMPARE(FrontLamp(rig.c()), open ? Lamp::Connected : Lamp::NotConnected);
        QCOMPARE(rig.Requests().size(), open ? 1 : 0);
    }

    void portHeldByAnotherProgramWarnsOnceBeforeTheWindow()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument());
        // Holding COM9 open until the end of the test makes the window's own attempt fail. The
        // same folder is passed so that number 9 leads to the same device.
        QtSerialComponent other(rig.app.path());
        QVERIFY(other.SetCommPort(9).ok());
        QVERIFY(other.SetPortOpen(true).ok());

        rig.window = std::make_unique<frmMain>(rig.module.Port, rig.boxes, rig.app.path());
        // It starts as true, so the check below also fails if the handler never runs.
        bool visibleAtWarning = true;
        rig.boxes.onShow = [&] { visibleAtWarning = rig.window->isVisible(); };
        // Load gives no reason to stop: a port in use is a warning, and the caller goes on to show
        // the window.
        QCOMPARE(rig.window->Load(), std::nullopt);
        QCOMPARE(rig.boxes.shown.size(), 1);
        // The specified warning, then the device and the reason on a line of their own.
        QCOMPARE(rig.boxes.shown[0],
                 (RecordedMessage{"Selected serial port has been used by other devices!\n" +
                                      rig.sim.DevicePath() + "：另一个程序正占用该串口",
                                  "System Information", MessageIcon::Warning}));
        QVERIFY(!visibleAtWarning);
        QVERIFY(!rig.probe().Port().PortOpen());
        rig.window->show();
        QVERIFY(rig.window->isVisible());
    }

    void aSettingsFileThatCannotBeUsedStopsStartUp_data()
    {
        QTest::addColumn<QByteArray>("comm");
        QTest::addColumn<QByteArray>("modset");
        QTest::newRow("comm.set short") << QByteArray("9\r\n") << QByteArray("1,2,16,0\r\n");
        // 70000 does not fit into a 16-bit port number.
        QTest::newRow("port too large") << QByteArray("70000,9600\r\n") << QByteArray("1,2,16,0\r\n");
        QTest::newRow("ModSet.set not a number") << QByteArray("9,9600\r\n") << QByteArray("1,two,16,0\r\n");
        // A speed of 0 is a valid number but is refused as a port setting, and that stops the
        // start just like a malformed file.
        QTest::newRow("speed refused") << QByteArray("9,0\r\n") << QByteArray("1,2,16,0\r\n");
    }
    void aSettingsFileThatCannotBeUsedStopsStartUp()
    {
        QFETCH(QByteArray, comm);
        QFETCH(QByteArray, modset);
        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, comm, modset));
        QVERIFY(!rig.Load());
        QVERIFY(!rig.window->isVisible());
        QVERIFY(!rig.probe().Port().PortOpen());
    }

    // From the login, as the console runs: one box says the login failed and why.
    void aMissingSettingsFileShowsOneBoxFromTheLogin_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("reason");
        // clang-format off
        QTest::newRow("comm.set") << "comm.set" << "comm.set：文件不存在";
        QTest::newRow("ModSet.set") << "ModSet.set" << "ModSet.set：文件不存在";
        // clang-format on
    }
    void aMissingSettingsFileShowsOneBoxFromTheLogin()
    {
        QFETCH(QString, missing);
        QFETCH(QString, reason);
        WindowRig rig;
        QVERIFY(rig.StartInstrument());
        QVERIFY(QFile::remove(QDir(rig.app.path()).filePath(missing)));
        NoSecrets secrets;
        // The last argument is the step the login runs once the user is accepted: no value lets
        // the login succeed, a text makes it fail and becomes the second line of its message box.
        frmLogin login(rig.module.Accounts, rig.module.CurrentUser, rig.boxes, secrets, rig.app.path(),
                       QStringLiteral("tulpe"), [&]() -> std::optional<QString> {
                           rig.window = std::make_unique<frmMain>(rig.module.Port, rig.boxes, rig.app.path());
                           // The reason is handed back and not shown here; a box of its own would
                           // make two where one is expected.
                           if (std::optional<QString> stopped = rig.window->Load())
                               return stopped;
                           rig.window->show();
                           return std::nullopt;
                       });
        QCOMPARE(rig.boxes.shown.size(), 0);
        login.txtUserName->setText("tulpe");
        login.txtPassword->setText("tulpe");
        login.cmdOK->click();
        QCOMPARE(rig.boxes.shown.size(), 1);
        QCOMPARE(rig.boxes.shown[0].title, QStringLiteral("提示"));
        QCOMPARE(
            rig.boxes.shown[0].prompt.split(u'\n'),
            (QStringList{QStringLiteral(" 登录失败，请检查您是否有此权限或与系统管理员联系！"), reason}));
        // rig.window is set inside the callback; the reason found in the box above shows that the
        // callback ran, so the pointer is valid here.
        QVERIFY(!rig.window->isVisible());
        QVERIFY(login.result() != QDialog::Accepted);
    }
};

QTEST_MAIN(TestE2eStartUp)
#include "test_e2e_startup.moc"
