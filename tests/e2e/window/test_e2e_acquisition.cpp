#include "FrameTexts.h"
#include "WindowRig.h"

#include "ui/TextBoxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

const QStringList fixedReadings = {"--measure", "1234,5,65535,65534", "--no-drift"};

// Notes when a timer's first tick arrives, before any handler of it runs.
class TickClock : public QObject {
public:
    std::int64_t first = -1; // SimProcess::NowMicros() of the first tick

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && first < 0)
            first = SimProcess::NowMicros();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Live acquisition through the window's own controls, over a pseudo-terminal.
class TestE2eAcquisition : public QObject {
    Q_OBJECT

private slots:
    void singlePollShowsTheInstrumentsReadings()
    {
        WindowRig rig;
        QVERIFY(rig.Start(fixedReadings));
        rig.c().comDoOnce->click();

        QCOMPARE(rig.Requests(), QList<QByteArray>{Hex("02 03 00 00 00 10 44 35")});
        QCOMPARE(rig.c().txtCommand->text(), QStringLiteral("02 03 00 00 00 10 44 35 "));
        const QString reply = Text(rig.c().txtState);
        QCOMPARE(reply.size(), 3 * 37);
        QVERIFY(reply.startsWith(" 02 03 20 04 D2 00 05 FF FF FF FE"));
        const QStringList expected = {Reading("12.34"), Reading("00.05"), Reading("00.00"),
                                      Reading("655.34")};
        for (std::size_t k = 0; k < rig.c().txtValue1.size(); ++k)
            QCOMPARE(rig.c().txtValue1[k]->text(), expected.at(static_cast<qsizetype>(k)));
        QCOMPARE(rig.c().lblCounter->text(), QStringLiteral("1"));
        QCOMPARE(FrontLamp(rig.c()), Lamp::Connected);
    }

    void requestFromTheBoxes_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QByteArray>("request"); // empty: nothing is sent
        // clang-format off
        QTest::newRow("start 40 count 4") << "2" << "3" << "40" << "4" << Hex("02 03 00 27 00 04 F4 31");
        QTest::newRow("start 2") << "2" << "3" << "2" << "16" << Hex("02 03 00 01 00 10 15 F5");
        QTest::newRow("station 1 count 1") << "1" << "3" << "1" << "1" << Hex("01 03 00 00 00 01 84 0A");
        QTest::newRow("function 4") << "2" << "4" << "1" << "16" << Hex("02 04 00 00 00 10 F1 F5");
        QTest::newRow("all 255") << "255" << "3" << "255" << "255" << Hex("FF 03 00 FE 00 FF 71 A4");
        QTest::newRow("start 1.9") << "2" << "3" << "1.9" << "16" << Hex("02 03 00 00 00 10 44 35");
        QTest::newRow("start 0") << "2" << "3" << "0" << "16" << QByteArray();
        QTest::newRow("station 256") << "256" << "3" << "1" << "16" << QByteArray();
        QTest::newRow("count not a number") << "2" << "3" << "1" << "x" << QByteArray();
        // clang-format on
    }
    void requestFromTheBoxes()
    {
        QFETCH(QString, station);
        QFETCH(QString, function);
        QFETCH(QString, start);
        QFETCH(QString, count);
        QFETCH(QByteArray, request);
        WindowRig rig;
        // The instrument answers as the station asked for, where it can (1..247).
        const int asked = station.toInt();
        QVERIFY(rig.Start({"--station", QString::number(asked >= 1 && asked <= 247 ? asked : 2)}));
        rig.c().txtStationID->setText(station);
        rig.c().txtFunID->setText(function);
        rig.c().txtStartID->setText(QString(start).replace('.', QLocale::system().decimalPoint()));
        rig.c().txtDataLength->setText(count);
        rig.c().comDoOnce->click();

        if (request.isEmpty()) {
            QCOMPARE(rig.c().lblCounter->text(), QStringLiteral("0"));
            QVERIFY(rig.c().txtCommand->text().isEmpty());
            // The offending box says why instead of a modal box.
            const bool marked = !rig.c().txtStationID->toolTip().isEmpty() ||
                                !rig.c().txtStartID->toolTip().isEmpty() ||
                                !rig.c().txtDataLength->toolTip().isEmpty();
            QVERIFY(marked);
            QVERIFY(rig.boxes.shown.isEmpty());
            // A good poll behind it is the first request to reach the instrument.
            rig.c().txtStationID->setText("2");
            rig.c().txtFunID->setText("3");
            rig.c().txtStartID->setText("1");
            rig.c().txtDataLength->setText("16");
            rig.c().comDoOnce->click();
            QTRY_COMPARE_WITH_TIMEOUT(rig.Requests(), QList<QByteArray>{Hex("02 03 00 00 00 10 44 35")}, 10000);
        } else {
            QCOMPARE(rig.c().txtCommand->text(), SentText(request));
            if (asked <= 247)
                QTRY_COMPARE_WITH_TIMEOUT(rig.Requests(), QList<QByteArray>{request}, 10000);
            QCOMPARE(rig.c().lblCounter->text(), QStringLiteral("1"));
        }
    }

    void aGoodPollClearsTheMark()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        rig.c().txtStartID->setText("0");
        rig.c().comDoOnce->click();
        QVERIFY(!rig.c().txtStartID->toolTip().isEmpty());
        rig.c().txtStartID->setText("1");
        rig.c().comDoOnce->click();
        QVERIFY(rig.c().txtStartID->toolTip().isEmpty());
        QVERIFY(rig.c().txtStartID->styleSheet().isEmpty());
    }

    void cyclingPollsOnceAnIntervalUntilStopped()
    {
        WindowRig rig;
        QVERIFY(rig.Start(fixedReadings));
        rig.c().txtTimerSet[0]->setText("1000");
        rig.c().cmdOneM->click();
        QVERIFY(rig.Requests().isEmpty()); // the first tick comes one interval later
        QTRY_VERIFY_WITH_TIMEOUT(rig.RequestEvents().size() >= 3, 20000);
        rig.c().cmdStopOnce->click();
        const QList<SimEvent> polls = rig.RequestEvents();
        // Once an interval: neither twice in one nor once in two, however a
        // busy machine delays a single tick.
        for (int i = 1; i < polls.size(); ++i) {
            const auto gap = (polls[i].micros - polls[i - 1].micros) / 1000;
            QVERIFY2(gap > 500 && gap < 1500, qPrintable(QString::number(gap)));
        }
        QCOMPARE(rig.c().lblCounter->text(), QStringLiteral("0"));
        // Stopped: no tick is due any more.
        QVERIFY(!rig.c().Timer2->isActive());
        QVERIFY(!rig.probe().Cycling());
    }

    // The first tick comes one interval after the click, never before, and
    // the request it starts reaches the instrument before another tick is
    // due. How close to the interval a quiet machine keeps it is a figure of
    // bench_first_tick.
    void firstTickComesOneIntervalAfterTheClick()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        constexpr std::int64_t interval = 300;
        rig.c().txtTimerSet[0]->setText(QString::number(interval));
        TickClock ticks;
        rig.c().Timer2->installEventFilter(&ticks);
        for (int attempt = 0; attempt < 3; ++attempt) {
            const qsizetype before = rig.RequestEvents().size();
            ticks.first = -1;
            const std::int64_t clicked = SimProcess::NowMicros();
            rig.c().cmdOneM->click();
            QTRY_VERIFY_WITH_TIMEOUT(rig.RequestEvents().size() > before, 10000);
            rig.c().cmdStopOnce->click();
            const std::int64_t requested = rig.RequestEvents().at(before).micros;
            QVERIFY(ticks.first > 0);
            const std::int64_t sinceClick = (ticks.first - clicked) / 1000;
            QVERIFY2(sinceClick >= interval, qPrintable(QStringLiteral("%1 ms early").arg(interval - sinceClick)));
            const std::int64_t afterTick = (requested - ticks.first) / 1000;
            QVERIFY2(afterTick >= 0 && afterTick < interval,
                     qPrintable(QStringLiteral("%1 ms after the tick").arg(afterTick)));
            // The poll ends with the instrument's reply.
            QCOMPARE(rig.sim.WaitForEvents(2 * (attempt + 1), 10000).size(), 2 * (attempt + 1));
        }
    }

    void theCounterClimbsWhileCycling()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        rig.c().txtTimerSet[0]->setText("300");
        rig.c().cmdOneM->click();
        QTRY_VERIFY_WITH_TIMEOUT(rig.c().lblCounter->text().toInt() >= 3, 20000);
        // A screen reader hears the count too, not only its caption.
        QCOMPARE(rig.c().lblCounter->accessibleDescription(), rig.c().lblCounter->text());
        rig.c().cmdStopOnce->click();
        QCOMPARE(rig.c().lblCounter->text(), QStringLiteral("0"));
        QCOMPARE(rig.c().lblCounter->accessibleDescription(), QStringLiteral("0"));
        QVERIFY(!rig.c().Timer2->isActive());
    }

    void silentInstrumentKeepsTheReadingsAndCounts()
    {
        WindowRig rig;
        QVERIFY(rig.Start(fixedReadings));
        rig.c().comDoOnce->click();
        const QString first = rig.c().txtValue1[0]->text();
        rig.sim.SetFaults("silent");
        rig.c().comDoOnce->click();
        QCOMPARE(rig.c().txtValue1[0]->text(), first);
        QVERIFY(Text(rig.c().txtState).isEmpty());
        QCOMPARE(rig.c().txtCommand->text(), QStringLiteral("02 03 00 00 00 10 44 35 "));
        QCOMPARE(rig.c().lblCounter->text(), QStringLiteral("2"));
        QCOMPARE(FrontLamp(rig.c()), Lamp::Connected);
    }

    void closedPortShowsTheRedLampAndKeepsTheCounter()
    {
        WindowRig rig;
        QVERIFY(rig.Start({}, "30,9600\r\n")); // no list entry: the port stays closed
        rig.c().txtCommand->setText("old");
        rig.c().comDoOnce->click();
        QCOMPARE(FrontLamp(rig.c()), Lamp::NotConnected);
        QCOMPARE(rig.c().lblCounter->text(), QStringLiteral("0"));
        QVERIFY(rig.c().txtCommand->text().isEmpty());
        QVERIFY(Text(rig.c().txtState).isEmpty());
        QVERIFY(rig.Requests().isEmpty());
    }

    // Ticks come four times faster than a poll ends; a single poll is clicked
    // in between. No request may reach the line while the previous exchange waits.
    void fastCyclingNeverOverlapsExchanges()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        rig.c().txtTimerSet[0]->setText("50");
        rig.c().cmdOneM->click();
        bool clicked = false;
        QTimer::singleShot(700, rig.c().comDoOnce, [&] {
            rig.c().comDoOnce->click();
            clicked = true;
        });
        // The click waits for the running exchange and runs right after it,
        // well before the eighth request.
        QTRY_VERIFY_WITH_TIMEOUT(clicked && rig.RequestEvents().size() >= 8, 20000);
        rig.c().cmdStopOnce->click();
        const QList<SimEvent> polls = rig.RequestEvents();
        for (int i = 1; i < polls.size(); ++i) {
            const auto gap = (polls[i].micros - polls[i - 1].micros) / 1000;
            QVERIFY2(
                gap >= 190,
                qPrintable(QStringLiteral("requests %1 and %2 only %3 ms apart").arg(i - 1).arg(i).arg(gap)));
        }
    }
};

QTEST_MAIN(TestE2eAcquisition)
#include "test_e2e_acquisition.moc"
