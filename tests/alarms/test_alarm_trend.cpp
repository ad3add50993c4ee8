// The alarms in the trend: the spans kept from the transitions, each limit
// drawn as a level and each active span shaded over the time in view.
#include "RecordingMessageBoxes.h"
#include "alarms/AlarmSpans.h"
#include "exchange/ExchangeGate.h"
#include "recording/TrendStore.h"
#include "ui/trend/TrendWindow.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

namespace {

// A fixed instant: times in these tests are offsets from it, so nothing depends on the clock.
const QDateTime T0 = QDateTime::fromMSecsSinceEpoch(1798683300000);

// Builds one transition ms after T0; fields not set here keep their defaults.
AlarmTransition Move(int point, int channel, AlarmKind kind, std::int64_t ms, AlarmState from, AlarmState to)
{
    AlarmTransition t;
    t.point = point;
    t.channel = channel;
    t.kind = kind;
    t.time = T0.addMSecs(ms);
    t.from = from;
    t.to = to;
    return t;
}

using S = AlarmState;

} // namespace

class TestAlarmTrend : public QObject {
    Q_OBJECT

private slots:
    void Spans_data();
    void Spans();
    void SpansAreBounded();
    void TrendDrawsLimitsAndShades();
};

void TestAlarmTrend::Spans_data()
{
    QTest::addColumn<QList<AlarmTransition>>("transitions");
    QTest::addColumn<QList<AlarmSpan>>("spans");
    const AlarmKind h = AlarmKind::High;
    // A span is channel, kind, start and end. It opens when a point goes from not active to active
    // and closes when it is active no longer.
    QTest::newRow("rise and clear")
        << QList<AlarmTransition>{Move(0, 2, h, 1000, S::Normal, S::ActiveUnacknowledged),
                                  Move(0, 2, h, 3000, S::ActiveUnacknowledged, S::ClearedUnacknowledged)}
        << QList<AlarmSpan>{{2, h, T0.toMSecsSinceEpoch() + 1000, T0.toMSecsSinceEpoch() + 3000}};
    // Acknowledged is still active, so the span stays open; nullopt is an open end.
    QTest::newRow("an acknowledgement neither opens nor closes")
        << QList<AlarmTransition>{Move(0, 2, h, 1000, S::Normal, S::ActiveUnacknowledged),
                                  Move(0, 2, h, 2000, S::ActiveUnacknowledged, S::ActiveAcknowledged)}
        << QList<AlarmSpan>{{2, h, T0.toMSecsSinceEpoch() + 1000, std::nullopt}};
    // Cleared at 10 ends the first span even without an acknowledgement. The next one opens at 20,
    // ignores the acknowledgement at 30 and closes at 40.
    QTest::newRow("risen again after clearing: a second span")
        << QList<AlarmTransition>{Move(1, 3, h, 0, S::Normal, S::ActiveUnacknowledged),
                                  Move(1, 3, h, 10, S::ActiveUnacknowledged, S::ClearedUnacknowledged),
                                  Move(1, 3, h, 20, S::ClearedUnacknowledged, S::ActiveUnacknowledged),
                                  Move(1, 3, h, 30, S::ActiveUnacknowledged, S::ActiveAcknowledged),
                                  Move(1, 3, h, 40, S::ActiveAcknowledged, S::Normal)}
        << QList<AlarmSpan>{{3, h, T0.toMSecsSinceEpoch(), T0.toMSecsSinceEpoch() + 10},
                            {3, h, T0.toMSecsSinceEpoch() + 20, T0.toMSecsSinceEpoch() + 40}};
    // A close is matched by its point: at 9 it ends point 0's span although point 1's opened
    // later. Spans stay in the order they opened.
    QTest::newRow("two points interleaved")
        << QList<AlarmTransition>{Move(0, 1, h, 0, S::Normal, S::ActiveUnacknowledged),
                                  Move(1, 2, h, 5, S::Normal, S::ActiveUnacknowledged),
                                  Move(0, 1, h, 9, S::ActiveUnacknowledged, S::ClearedUnacknowledged)}
        << QList<AlarmSpan>{{1, h, T0.toMSecsSinceEpoch(), T0.toMSecsSinceEpoch() + 9},
                            {2, h, T0.toMSecsSinceEpoch() + 5, std::nullopt}};
}

void TestAlarmTrend::Spans()
{
    QFETCH(QList<AlarmTransition>, transitions);
    QFETCH(QList<AlarmSpan>, spans);
    AlarmSpans kept;
    // The first two rules differ in deadband and delay but share channel, kind and level, so they
    // give one line. Spans are kept for channels 1 and 3 too, which have no rule here.
    kept.SetRules({{2, AlarmKind::High, 4000, 0, 0}, {2, AlarmKind::High, 4000, 50, 2}, {0, AlarmKind::Stale, 5, 0, 0}});
    QCOMPARE(kept.Limits(), (QList<AlarmLimitLine>{{2, AlarmKind::High, 4000}})); // one level, none for staleness
    kept.Take(transitions);
    // Copied into a QList because Spans() gives another kind of container.
    QCOMPARE(QList<AlarmSpan>(kept.Spans().begin(), kept.Spans().end()), spans);
}

void TestAlarmTrend::SpansAreBounded()
{
    AlarmSpans kept;
    const AlarmKind h = AlarmKind::High;
    QList<AlarmTransition> many;
    // Five spans more than are kept, starting 2 ms apart.
    for (std::size_t i = 0; i < AlarmSpans::MaxSpans + 5; ++i) {
        many << Move(0, 1, h, std::int64_t(2 * i), S::Normal, S::ActiveUnacknowledged)
             << Move(0, 1, h, std::int64_t(2 * i + 1), S::ActiveUnacknowledged, S::ActiveAcknowledged);
        // The last round skips the clearing, so the newest span is still open when the loop ends.
        if (i + 1 < AlarmSpans::MaxSpans + 5)
            many << Move(0, 1, h, std::int64_t(2 * i + 1), S::ActiveAcknowledged, S::Normal);
    }
    kept.Take(many);
    QCOMPARE(kept.Spans().size(), AlarmSpans::MaxSpans);
    // The five oldest went, so the first one kept is i = 5, which began at 2 * 5 = 10 ms.
    QCOMPARE(kept.Spans().front().fromMs, T0.toMSecsSinceEpoch() + 10);
    QVERIFY(!kept.Spans().back().toMs); // the newest is still open after the oldest went
    // Dropping old spans moves the rest forward; the open one must still be found and closed after
    // that.
    kept.Take({Move(0, 1, h, 99999999, S::ActiveAcknowledged, S::Normal)});
    QCOMPARE(kept.Spans().back().toMs, std::optional<std::int64_t>(T0.toMSecsSinceEpoch() + 99999999));
}

void TestAlarmTrend::TrendDrawsLimitsAndShades()
{
    TrendStore store;
    // One poll a second, the newest at 59 s. Channel 2 jumps from 20.00 to 45.00 at 30 s.
    for (int i = 0; i < 60; ++i)
        store.Add(T0.toMSecsSinceEpoch() + i * 1000, {1000, std::uint16_t(i < 30 ? 2000 : 4500), 3000, 100});
    AlarmSpans alarms;
    // Channel 4 reads 1.00 to the end, below its low limit of 5.00, yet its span closes at 10 s:
    // the shades follow the transitions, not the stored readings.
    alarms.SetRules({{2, AlarmKind::High, 4000, 0, 0}, {4, AlarmKind::Low, 500, 0, 0}});
    alarms.Take({Move(1, 4, AlarmKind::Low, 0, S::Normal, S::ActiveUnacknowledged),
                 Move(1, 4, AlarmKind::Low, 10000, S::ActiveUnacknowledged, S::ClearedUnacknowledged),
                 Move(0, 2, AlarmKind::High, 30000, S::Normal, S::ActiveUnacknowledged)});
    RecordingMessageBoxes boxes;
    ExchangeGate gate;
    TrendWindow window(store, boxes, gate);
    window.SetSpan(TrendWindow::Span::All);
    // The window reads this object again on a redraw, so alarms must outlive it; being declared
    // earlier, it is destroyed later.
    window.SetAlarms(&alarms);
    QCOMPARE(window.LimitLines().size(), 2);
    // Rules hold hundredths, the axis shows units: 4000 is drawn at 40.0. Point 0 is the left end
    // of a line, point 1 the right.
    QCOMPARE(window.LimitLines()[0]->at(0).y(), 40.0);
    QCOMPARE(window.LimitLines()[1]->at(1).y(), 5.0);
    QCOMPARE(window.LimitLines()[0]->at(1).x(), double(T0.toMSecsSinceEpoch() + 59000));
    const QList<QAreaSeries*> shades = window.Shades();
    QCOMPARE(shades.size(), 2);
    // Newest first: channel 2's span still open runs to the newest poll.
    QCOMPARE(shades[0]->upperSeries()->at(0).x(), double(T0.toMSecsSinceEpoch() + 30000));
    QCOMPARE(shades[0]->upperSeries()->at(1).x(), double(T0.toMSecsSinceEpoch() + 59000));
    QCOMPARE(shades[1]->upperSeries()->at(1).x(), double(T0.toMSecsSinceEpoch() + 10000));

    // New rules: lines follow them and no span is left to shade.
    alarms.SetRules({{1, AlarmKind::High, 3000, 0, 0}});
    // SetRules also threw away the spans, including channel 2's open one, and the redraw brings
    // the window up to date with both.
    window.Redraw();
    QCOMPARE(window.LimitLines().size(), 1);
    QCOMPARE(window.Shades().size(), 0);
    // Without alarms the trend draws none.
    window.SetAlarms(nullptr);
    // No Redraw is needed after SetAlarms; it updates the drawing itself.
    QCOMPARE(window.LimitLines().size(), 0);
}

QTEST_MAIN(TestAlarmTrend)
#include "test_alarm_trend.moc"
