#include "FrameTexts.h"
#include "WindowRig.h"

#include "ui/TextBoxes.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <array>
#include <cstddef>
#include <memory>

namespace {

const QStringList fixedReadings = {"--measure", "1234,5,65535,65534", "--no-drift"};

enum class Operation { Poll, Read };

// Texts the boxes hold before the fault, so that "kept" can be told from "rewritten".
const QStringList keptReadings = {"kept0", "kept1", "kept2", "kept3"};
const QStringList keptRow = {"kept0", "kept1", "kept2", "kept3", "kept4", "kept5", "kept6"};

// What the instrument holds: registers 0..3 as seeded, and channel 0's parameter defaults.
const QStringList goodReadings = {Reading("12.34"), Reading("00.05"), Reading("00.00"), Reading("655.34")};
const QStringList goodRow = {"10000", "0", "0", "5000", "0", "1000", "4"};

const QByteArray pollRequest = Hex("02 03 00 00 00 10 44 35");
const QByteArray readRequest = Hex("02 03 00 31 00 07 55 F4");
const QByteArray pollReply =
    Hex("02 03 20 04 D2 00 05 FF FF FF FE 27 10 27 10 27 10 27 10 00 00 00 00 00 00 00"
        " 00 00 00 00 D2 09 E2 09 60 01 54");
const QByteArray readReply = Hex("02 03 0E 27 10 00 00 00 00 13 88 00 00 03 E8 00 04 CE F0");

QStringList ReadingTexts(MainWindowControls& c)
{
    QStringList texts;
    for (QLineEdit* box : c.txtValue1)
        texts << box->text();
    return texts;
}

void Click(MainWindowControls& c, Operation operation)
{
    if (operation == Operation::Poll)
        c.comDoOnce->click();
    else
        c.cmdRead[0]->click();
}

} // namespace

Q_DECLARE_METATYPE(Operation)

// Every fault a real line shows, through the window's own controls: what the
// lamp, the frame boxes, the readings, the counter and the parameter row show
// afterwards, and that the next exchange is clean again.
class TestE2eFaults : public QObject {
    Q_OBJECT

private slots:
    void faultLeavesTheWindowConsistent_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("faults");    // control text of the instrument
        QTest::addColumn<QString>("start");     // txtStartID for the faulted poll
        QTest::addColumn<bool>("vanishes");     // the device goes once the request has reached it
        QTest::addColumn<QByteArray>("shown");  // bytes txtState shows afterwards
        QTest::addColumn<QStringList>("after"); // readings (poll) or row 0 (read) afterwards

        const auto poll = Operation::Poll;
        const auto read = Operation::Read;
        // The poll decodes only registers whose two bytes arrived, and only from 6 bytes on.
        // clang-format off
        QTest::newRow("poll silent") << poll << "silent" << "1" << false << QByteArray() << keptReadings;
        QTest::newRow("poll late 300") << poll << "late 300" << "1" << false << QByteArray() << keptReadings;
        QTest::newRow("poll short 5") << poll << "short 5" << "1" << false << pollReply.left(5) << keptReadings;
        QTest::newRow("poll short 8") << poll << "short 8" << "1" << false << pollReply.left(8) << QStringList{goodReadings[0], goodReadings[1], "kept2", "kept3"};
        QTest::newRow("poll short 20") << poll << "short 20" << "1" << false << pollReply.left(20) << goodReadings;
        QTest::newRow("poll bad crc") << poll << "bad-crc" << "1" << false << Hex("02 03 20 04 D2 00 05 FF FF FF FE 27 10 27 10 27 10 27 10 00 00 00 00 00 00 00 00 00 00 00 D2 09 E2 09 60 FE AB") << goodReadings;
        QTest::newRow("poll wrong station") << poll << "wrong-station" << "1" << false << Hex("03 03 20 04 D2 00 05 FF FF FF FE 27 10 27 10 27 10 27 10 00 00 00 00 00 00 00 00 00 00 00 D2 09 E2 09 60 2D 94") << goodReadings;
        // Address 19 and 16 registers run past the measurement block: illegal data address.
        QTest::newRow("poll exception") << poll << "" << "20" << false << Hex("02 83 02 30 F1") << keptReadings;
        // The late reply makes sure no byte is on its way when the device goes.
        QTest::newRow("poll device vanishes") << poll << "late 1000" << "1" << true << QByteArray() << keptReadings;

        // The read fills a box only when byte 1 is 3 and both of its bytes arrived.
        QTest::newRow("read silent") << read << "silent" << "1" << false << QByteArray() << keptRow;
        QTest::newRow("read late 300") << read << "late 300" << "1" << false << QByteArray() << keptRow;
        QTest::newRow("read short 1") << read << "short 1" << "1" << false << readReply.left(1) << keptRow;
        QTest::newRow("read short 5") << read << "short 5" << "1" << false << readReply.left(5) << QStringList{"10000", "kept1", "kept2", "kept3", "kept4", "kept5", "kept6"};
        QTest::newRow("read short 13") << read << "short 13" << "1" << false << readReply.left(13) << QStringList{"10000", "0", "0", "5000", "0", "kept5", "kept6"};
        QTest::newRow("read bad crc") << read << "bad-crc" << "1" << false << Hex("02 03 0E 27 10 00 00 00 00 13 88 00 00 03 E8 00 04 31 0F") << goodRow;
        QTest::newRow("read wrong station") << read << "wrong-station" << "1" << false << Hex("03 03 0E 27 10 00 00 00 00 13 88 00 00 03 E8 00 04 9F 60") << goodRow;
        QTest::newRow("read device vanishes") << read << "late 1000" << "1" << true << QByteArray() << keptRow;
        // clang-format on
    }

    void faultLeavesTheWindowConsistent()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, faults);
        QFETCH(QString, start);
        QFETCH(bool, vanishes);
        QFETCH(QByteArray, shown);
        QFETCH(QStringList, after);
        const bool isPoll = operation == Operation::Poll;

        // The instrument answers these at once unless a busy machine held it
        // back past the wait, and the device goes during the wait unless the
        // request reached it only after; such an attempt is made again on a
        // fresh line.
        const bool answers = !vanishes && faults != "silent" && !faults.startsWith("late");
        std::unique_ptr<WindowRig> attempt;
        bool killedDuringWait = false;
        for (int tries = 0; tries < 5; ++tries) {
            attempt = std::make_unique<WindowRig>();
            WindowRig& rig = *attempt;
            QVERIFY(rig.Start(fixedReadings));
            MainWindowControls& c = rig.c();
            for (std::size_t k = 0; k < c.txtValue1.size(); ++k)
                c.txtValue1[k]->setText(keptReadings.at(static_cast<qsizetype>(k)));
            SetParameterRow(c, 0, keptRow);
            c.txtStartID->setText(start);
            rig.sim.SetFaults(faults);

            QTimer killer;
            if (vanishes) {
                killer.setInterval(2);
                connect(&killer, &QTimer::timeout, [&] {
                    if (rig.Requests().isEmpty())
                        return;
                    killer.stop();
                    killedDuringWait = rig.probe().Gate().Busy();
                    rig.sim.Kill();
                });
                killer.start();
            }
            QElapsedTimer took;
            bool prompt = true;
            const auto click = [&] {
                took.start();
                Click(c, operation);
                QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
            };
            if (answers)
                prompt = rig.RepliedPromptly(click);
            else
                click();
            if (QTest::currentTestFailed())
                return;
            if (vanishes ? killedDuringWait : prompt)
                break;
        }
        WindowRig& rig = *attempt;
        MainWindowControls& c = rig.c();
        if (vanishes)
            QVERIFY(killedDuringWait);

        const QByteArray request =
            isPoll ? Hex(start == "1" ? "02 03 00 00 00 10 44 35" : "02 03 00 13 00 10 B5 F0") : readRequest;
        QCOMPARE(rig.Requests(), QList<QByteArray>{request});
        QCOMPARE(c.txtCommand->text(), SentText(request));
        QCOMPARE(Text(c.txtState), ReceivedText(shown));
        QCOMPARE(ReadingTexts(c), isPoll ? after : keptReadings);
        QCOMPARE(ParameterRowTexts(c, 0), isPoll ? keptRow : after);
        QCOMPARE(c.lblCounter->text(), QString::fromLatin1(isPoll ? "1" : "0"));
        QCOMPARE(FrontLamp(c), isPoll ? Lamp::Connected : Lamp::Yellow);
        if (!vanishes && !shown.isEmpty()) {
            const QList<SimEvent> events = rig.sim.Events();
            QCOMPARE(events.last().kind, SimEvent::Kind::Tx);
            QCOMPARE(events.last().bytes, shown);
        }

        if (vanishes) {
            // The console sees the device gone; the port is found closed:
            // nothing goes out, the boxes are emptied.
            QTRY_VERIFY_WITH_TIMEOUT(!rig.probe().Port().PortOpen(), 10000);
            Click(c, operation);
            // The click may wait behind the console's own look for the
            // device's return, and run from the event loop after it.
            QTRY_VERIFY_WITH_TIMEOUT(c.txtCommand->text().isEmpty(), 10000);
            QVERIFY(!rig.probe().Port().PortOpen());
            QCOMPARE(rig.Requests(), QList<QByteArray>{request});
            QVERIFY(Text(c.txtState).isEmpty());
            QCOMPARE(c.lblCounter->text(), QString::fromLatin1(isPoll ? "1" : "0"));
            QCOMPARE(FrontLamp(c), isPoll ? Lamp::NotConnected : Lamp::Yellow);
            QCOMPARE(ReadingTexts(c), isPoll ? after : keptReadings);
            QCOMPARE(ParameterRowTexts(c, 0), isPoll ? keptRow : after);
            return;
        }

        // A reply still on its way is in the receive buffer before the next
        // request goes out; that exchange must discard it.
        if (faults != "silent")
            QCOMPARE(rig.sim.WaitForEvents(2, 5000).size(), 2);
        rig.sim.SetFaults(QString());
        c.txtStartID->setText("1");
        const qsizetype before = rig.sim.Events().size();
        Click(c, operation);
        const QList<SimEvent> next = rig.sim.WaitForEvents(int(before) + 2, 5000).mid(before);
        QCOMPARE(next.size(), 2);
        QCOMPARE(next[0].kind, SimEvent::Kind::Rx);
        QCOMPARE(next[0].bytes, isPoll ? pollRequest : readRequest);
        QCOMPARE(c.txtCommand->text(), SentText(next[0].bytes));
        QCOMPARE(next[1].kind, SimEvent::Kind::Tx);
        QCOMPARE(next[1].bytes, isPoll ? pollReply : readReply);
        QCOMPARE(Text(c.txtState), ReceivedText(next[1].bytes));
        QCOMPARE(ReadingTexts(c), isPoll ? goodReadings : keptReadings);
        QCOMPARE(ParameterRowTexts(c, 0), isPoll ? keptRow : goodRow);
        QCOMPARE(c.lblCounter->text(), QString::fromLatin1(isPoll ? "2" : "0"));
        QCOMPARE(FrontLamp(c), isPoll ? Lamp::Connected : Lamp::Yellow);
        QVERIFY(rig.sim.Errors().isEmpty());
    }
};

QTEST_MAIN(TestE2eFaults)
#include "test_e2e_faults.moc"
