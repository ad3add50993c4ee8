/*
 * Drives the main window through one poll over a serial server or an echoing adapter and checks
 * each stage: the request at the instrument, the reply in the state line, the tile and the device
 * label. The line timing window is then opened on the same bus and must agree on the echo. The
 * instrument has to run before the peer, and the mapping has to be written before the window
 * loads.
 */
#include "LinePeers.h"
#include "WindowRig.h"

#include "texts/BusTexts.h"
#include "texts/DiagnosticsTexts.h"
#include "texts/TransportTexts.h"
#include "ui/TextBoxes.h"
#include "ui/bus/LineTimingWindow.h"
#include "ui/status/ElidedLabel.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The four registers in hex are 04D2, 0005, FFFF and FFFE, the bytes looked for in the reply
// below.
const QStringList fixedReadings = {"--measure", "1234,5,65535,65534", "--no-drift"};

enum class Peer { SerialServerRaw, SerialServerTelnet, EchoingAdapter };

} // namespace

Q_DECLARE_METATYPE(Peer)

// The main window, unchanged, on a COM name mapped to a serial server or to
// an adapter that echoes: a poll shows the instrument's readings.
class TestE2eLinesWindow : public QObject {
    Q_OBJECT

private slots:
    void pollThroughTheWindow_data()
    {
        QTest::addColumn<Peer>("peer");
        QTest::newRow("serial server, raw TCP") << Peer::SerialServerRaw;
        QTest::newRow("serial server, RFC 2217") << Peer::SerialServerTelnet;
        QTest::newRow("adapter that echoes") << Peer::EchoingAdapter;
    }
    void pollThroughTheWindow()
    {
        QFETCH(Peer, peer);
        WindowRig rig;
        QVERIFY(rig.StartInstrument(fixedReadings));
        PeerProcess server;
        EchoingAdapter adapter;
        QString error;
        QString address;
        // The adapter is reached by its own device path; the serial server rows use a URL with a
        // port instead.
        if (peer == Peer::EchoingAdapter) {
            QVERIFY(adapter.Start(rig.sim.DevicePath()));
            address = adapter.DevicePath();
        } else {
            QVERIFY2(StartSer2net(server, rig.sim.DevicePath(), peer == Peer::SerialServerTelnet, &error),
                     qPrintable(error));
            address = QStringLiteral("%1://127.0.0.1:%2")
                          .arg(peer == Peer::SerialServerTelnet ? "rfc2217" : "tcp")
                          .arg(server.Port());
        }
        WritePortsSet(rig.app.path(), 9, address);
        QVERIFY(rig.Load());

        rig.c().comDoOnce->click();
        // One click gives exactly one request, so a retry caused by the echo would fail here.
        QCOMPARE(rig.Requests(), QList<QByteArray>{Hex("02 03 00 00 00 10 44 35")});
        // 20 hex is 32 bytes, two for each of the 16 (00 10) registers asked for. An echo left in
        // front would show the request instead.
        QVERIFY(Text(rig.c().txtState).startsWith(" 02 03 20 04 D2 00 05 FF FF FF FE"));
        QCOMPARE(rig.c().txtValue1[0]->text(), Reading("12.34"));
        auto* device = rig.window->findChild<ElidedLabel*>(QStringLiteral("lblDevice"));
        QVERIFY(device);
        QCOMPARE(device->FullText(),
                 peer == Peer::EchoingAdapter ? DiagnosticsTexts::DeviceEchoing(address) : address);

        // Opened after the poll, so the bus has already seen an exchange. The lambda keeps its own
        // copy of the address.
        LineTimingWindow timing(
            rig.probe().Bus(), rig.probe().Port(), [address] { return address; }, "/sys");
        timing.show();
        QCOMPARE(timing.Figure(BusTexts::EchoCaption()),
                 peer == Peer::EchoingAdapter ? TransportTexts::LineEchoes() : BusTexts::NoEcho());
        QCOMPARE(timing.Figure(BusTexts::FarEndCaption()), BusTexts::FarEndFine());
    }
};

QTEST_MAIN(TestE2eLinesWindow)
#include "test_e2e_lines_window.moc"
