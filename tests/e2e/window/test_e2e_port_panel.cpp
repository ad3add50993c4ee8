/*
 * Drives the port list, the speed list and the save button of a running window and checks which
 * port is open, what comm.set holds and which message boxes came up. Choosing an entry switches
 * the port at once but leaves comm.set alone; the save button writes it, and leaves it as it was
 * when the port cannot be opened. The window reads its settings files in rig.Load(), so tests with
 * special mappings write ports.set between StartInstrument and Load.
 */
#include "WindowRig.h"

#include "settings/SettingsFiles.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The operator picks an entry of a list as with the mouse.
void Choose(QComboBox* list, const QString& entry)
{
    const int index = list->findText(entry);
    // A failed QVERIFY leaves this helper but not the test that called it, so the test runs on
    // with the old entry.
    QVERIFY(index >= 0);
    list->setCurrentIndex(index);
    // QComboBox sends activated for a choice made by the user, not for setCurrentIndex, so the
    // helper has to emit it by hand.
    emit list->activated(index);
}

QByteArray CommSet(const WindowRig& rig)
{
    // A comm.set that cannot be opened gives an empty array, which differs from each content the
    // tests expect.
    QFile file(rig.app.filePath("comm.set"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// COM9 is the instrument; COM3 and COM8 name devices that do not exist.
void MapPorts(const WindowRig& rig)
{
    // WriteOnly empties the file, so these three lines replace any earlier mapping. The destructor
    // flushes and closes it when the helper returns, before Load reads it.
    QFile file(rig.app.filePath("ports.set"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("\"COM9\",\"%1\"\r\n\"COM3\",\"%2/none3\"\r\n\"COM8\",\"%2/none8\"\r\n")
                   .arg(rig.sim.DevicePath(), rig.app.path())
                   .toLocal8Bit());
}

} // namespace

// The port settings panel of the running window, against the virtual instrument.
class TestE2ePortPanel : public QObject {
    Q_OBJECT

private slots:
    void choosingAPortSwitchesWithoutSaving()
    {
        WindowRig rig;
        // comm.set names COM3 at first, so choosing COM9 changes the open port while the file must
        // keep its 3.
        QVERIFY(rig.StartInstrument({}, "3,9600\r\n"));
        MapPorts(rig);
        QVERIFY(rig.Load());
        QCOMPARE(rig.boxes.shown.size(), 1); // COM3 cannot be opened
        rig.boxes.shown.clear();
        QVERIFY(!rig.probe().Port().PortOpen());
        Choose(rig.c().Combo1, "COM9");
        QVERIFY(rig.probe().Port().PortOpen());
        QCOMPARE(rig.probe().Port().CommPort(), std::int16_t(9));
        QCOMPARE(CommSet(rig), QByteArray("3,9600\r\n"));
        QVERIFY(rig.c().Combo1->toolTip().contains(rig.sim.DevicePath()));
        rig.c().comDoOnce->click();
        QCOMPARE(rig.Requests().size(), 1);
        QVERIFY(rig.boxes.shown.isEmpty());
    }

    void saveWritesPortAndSpeed_data()
    {
        QTest::addColumn<QString>("speed"); // empty: the list shows typed text that is no entry
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QString>("settings");
        QTest::newRow("38400") << "38400" << QByteArray("9,38400\r\n") << "38400,N,8,1";
        // Typed text that is no entry is not saved, and the old 19200 is not kept either: comm.set
        // and the port both end up with 9600.
        QTest::newRow("no speed selected") << "" << QByteArray("9,9600\r\n") << "9600,N,8,1";
    }
    void saveWritesPortAndSpeed()
    {
        QFETCH(QString, speed);
        QFETCH(QByteArray, saved);
        QFETCH(QString, settings);
        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, "9,19200\r\n"));
        QVERIFY(rig.Load());
        if (speed.isEmpty())
            rig.c().Combo2->setEditText("12345");
        else
            Choose(rig.c().Combo2, speed);
        rig.c().cmdCom->click();

        QCOMPARE(CommSet(rig), saved);
        QCOMPARE(rig.probe().Port().Settings(), settings);
        QVERIFY(rig.probe().Port().PortOpen());
        QCOMPARE(rig.boxes.shown,
                 (QList<RecordedMessage>{{"Save successfully", "System Prompted", MessageIcon::None}}));
        rig.c().comDoOnce->click();
        QCOMPARE(rig.Requests().size(), 1);
    }

    void savingAPortHeldElsewhereKeepsCommSet()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, "9,9600\r\n"));
        MapPorts(rig);
        QVERIFY(rig.Load());
        Choose(rig.c().Combo1, "COM8");
        // Loading or choosing may already have put up a box; clearing here leaves the save's own
        // for the comparison.
        rig.boxes.shown.clear();
        rig.c().cmdCom->click();
        QCOMPARE(rig.boxes.shown,
                 (QList<RecordedMessage>{
                     {"Selected serial port has been used by other devices!\n" + rig.app.filePath("none8") +
                          "：设备不存在。请检查连接，或在状态栏的“串口映射”中为该串口选择设备",
                      "System Information", MessageIcon::Warning}}));
        QCOMPARE(CommSet(rig), QByteArray("9,9600\r\n"));
        QVERIFY(!rig.probe().Port().PortOpen());
    }

    // comm.set names COM30, for which the list has no entry: it shows its
    // preset "COM4" with no entry selected, and that is no choice of COM4.
    void presetTextIsNoSelection()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument({}, "30,9600\r\n"));
        QFile ports(rig.app.filePath("ports.set"));
        QVERIFY(ports.open(QIODevice::WriteOnly));
        // COM30 and COM4 both lead to the instrument, so an unwanted switch to COM4 would succeed
        // and show up as an open port.
        ports.write(QStringLiteral("\"COM30\",\"%1\"\r\n\"COM4\",\"%1\"\r\n")
                        .arg(rig.sim.DevicePath())
                        .toLocal8Bit());
        // The object lives to the end of the test, so without this close its text could still sit
        // in the buffer when Load reads the file.
        ports.close();
        QVERIFY(rig.Load());
        QCOMPARE(rig.boxes.shown, QList<RecordedMessage>());
        QComboBox* list = rig.c().Combo1;
        QCOMPARE(list->currentText(), QStringLiteral("COM4"));
        QCOMPARE(list->currentIndex(), -1);
        // No entry was selected at start-up, so nothing opened the port yet.
        QCOMPARE(rig.probe().Port().CommPort(), std::int16_t(30));
        QVERIFY(!rig.probe().Port().PortOpen());

        // A look at the list: focus into it and out, Enter in it.
        rig.window->activateWindow();
        // Widgets get keyboard focus only in an active window, so the focus checks below depend on
        // this.
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        rig.c().txtStationID->setFocus();
        QTRY_VERIFY(!list->hasFocus());
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QTest::keyClick(list->lineEdit(), Qt::Key_Enter);
        rig.c().txtStationID->setFocus();
        QTRY_VERIFY(!list->hasFocus());
        // Lets queued signals run, so that a switch set off by the focus or key events would be
        // seen by the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(rig.Requests(), QList<QByteArray>());
        QCOMPARE(rig.probe().Port().CommPort(), std::int16_t(30));
        QVERIFY(!rig.probe().Port().PortOpen());
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->currentText(), QStringLiteral("COM4"));
        QCOMPARE(CommSet(rig), QByteArray("30,9600\r\n"));
        QCOMPARE(rig.boxes.shown, QList<RecordedMessage>());

        // "保存" keeps, opens and saves the port the component holds.
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::mouseClick(rig.c().cmdCom, Qt::LeftButton);
        QCOMPARE(CommSet(rig), QByteArray("30,9600\r\n"));
        QCOMPARE(rig.probe().Port().CommPort(), std::int16_t(30));
        QVERIFY(rig.probe().Port().PortOpen());
        QCOMPARE(rig.boxes.shown.size(), 1);
        QCOMPARE(rig.boxes.shown.first().prompt, QStringLiteral("Save successfully"));

        // Picking "COM4" from the open list is a choice: it switches, and saves nothing.
        list->showPopup();
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // The entries start with COM1 in row 0, so COM4 is row 3. visualRect gives viewport
        // coordinates, which is why the click goes to the viewport and not to the view.
        const QRect entry = view->visualRect(view->model()->index(3, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
        QTRY_COMPARE(rig.probe().Port().CommPort(), std::int16_t(4));
        QVERIFY(rig.probe().Port().PortOpen());
        QCOMPARE(list->currentIndex(), 3);
        QCOMPARE(CommSet(rig), QByteArray("30,9600\r\n"));
        QCOMPARE(rig.boxes.shown.size(), 1);
    }

    // Text the operator types that names an entry is a choice once editing ends.
    void typedEntryIsAChoice()
    {
        WindowRig rig;
        // The last argument maps COM9 to the instrument while comm.set names COM30, so the port
        // stays closed until the typed name takes effect.
        QVERIFY(rig.StartInstrument({}, "30,9600\r\n", "1,2,16,0\r\n", 9));
        QVERIFY(rig.Load());
        QComboBox* list = rig.c().Combo1;
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        // The preset text is selected so that typing replaces it; otherwise the keys would be
        // mixed into "COM4" and match no entry.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("COM9"));
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(rig.probe().Port().CommPort(), std::int16_t(9));
        QVERIFY(rig.probe().Port().PortOpen());
        QCOMPARE(list->currentIndex(), 8);
        QCOMPARE(CommSet(rig), QByteArray("30,9600\r\n"));
        QCOMPARE(rig.boxes.shown, QList<RecordedMessage>());
    }
};

QTEST_MAIN(TestE2ePortPanel)
#include "test_e2e_port_panel.moc"
