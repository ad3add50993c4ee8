#include "WindowRig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

namespace {

const QByteArray poll = Hex("02 03 00 00 00 10 44 35");
// Two ticks of 250 ms while a poll takes its 200 ms: the tick count of whole
// milliseconds lets a wait end a fraction early.
constexpr std::int64_t closestRequestsMicros = 195000;
// Polls an operator reading the box would see go out behind it.
constexpr qsizetype pollsWhileReading = 6;

// Polls that reached the instrument from the moment from on.
qsizetype PollsSince(const WindowRig& rig, std::int64_t from)
{
    const QList<SimEvent> requests = rig.RequestEvents();
    return std::count_if(requests.cbegin(), requests.cend(),
                         [&](const SimEvent& e) { return e.bytes == poll && e.micros >= from; });
}

bool WriteWentOut(const WindowRig& rig)
{
    const QList<QByteArray> requests = rig.Requests();
    return std::any_of(requests.cbegin(), requests.cend(),
                       [](const QByteArray& bytes) { return bytes.startsWith(Hex("02 10 00 31 00 07")); });
}

enum class Box { RangeWarning, SaveSuccessfully };

} // namespace

// Cyclic polling goes on while a click's message box is open.
class TestE2eBoxes : public QObject {
    Q_OBJECT

private slots:
    void pollingGoesOnBehindABox_data()
    {
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("prompt");
        // clang-format off
        QTest::newRow("range warning of a parameter write") << Box::RangeWarning << QStringLiteral("电压系数范围为2000-20000，对应系数为0.2-2，您设置的系数不在范围内");
        QTest::newRow("Save successfully") << Box::SaveSuccessfully << QStringLiteral("Save successfully");
        // clang-format on
    }
    void pollingGoesOnBehindABox()
    {
        QFETCH(Box, box);
        QFETCH(QString, prompt);
        WindowRig rig;
        QVERIFY(rig.Start());
        MainWindowControls& c = rig.c();
        c.txtTimerSet[0]->setText(QStringLiteral("250"));
        c.cmdOneM->click();
        QTRY_VERIFY_WITH_TIMEOUT(rig.RequestEvents().size() >= 2, 10000);

        // The box stays open while polls go out behind it, as an operator
        // reading it would keep it.
        std::int64_t opened = 0;
        std::int64_t closed = 0;
        rig.boxes.onShow = [&] {
            if (opened != 0)
                return;
            opened = SimProcess::NowMicros();
            QVERIFY(QTest::qWaitFor([&] { return PollsSince(rig, opened) >= pollsWhileReading; }, 30000));
            closed = SimProcess::NowMicros();
        };
        if (box == Box::RangeWarning) {
            c.txtVoltageA[0]->setText(QStringLiteral("1"));
            c.CmdWrite[0]->click();
        } else {
            c.cmdCom->click();
        }
        // Polling goes on once it is closed.
        QTRY_VERIFY_WITH_TIMEOUT(PollsSince(rig, closed) >= 2, 10000);
        c.cmdStopOnce->click();

        QVERIFY(!rig.boxes.shown.isEmpty());
        QCOMPARE(rig.boxes.shown.first().prompt, prompt);
        const QList<SimEvent> requests = rig.RequestEvents();
        const auto pollsWhileOpen = std::count_if(requests.cbegin(), requests.cend(), [&](const SimEvent& e) {
            return e.bytes == poll && e.micros >= opened && e.micros <= closed;
        });
        qInfo("%lld polls while the box was open for %lld ms", static_cast<long long>(pollsWhileOpen),
              static_cast<long long>((closed - opened) / 1000));
        QVERIFY2(pollsWhileOpen >= pollsWhileReading, qPrintable(QString::number(pollsWhileOpen)));
        for (qsizetype i = 1; i < requests.size(); ++i) {
            const std::int64_t gap = requests[i].micros - requests[i - 1].micros;
            QVERIFY2(
                gap >= closestRequestsMicros,
                qPrintable(QStringLiteral("requests %1 and %2 only %3 us apart").arg(i - 1).arg(i).arg(gap)));
        }
        if (box == Box::RangeWarning)
            // The write still went out once the warning was closed.
            QVERIFY(WriteWentOut(rig));
    }
};

QTEST_MAIN(TestE2eBoxes)
#include "test_e2e_boxes.moc"
