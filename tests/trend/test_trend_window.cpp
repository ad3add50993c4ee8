#include "RecordingMessageBoxes.h"
#include "recording/TrendStore.h"
#include "texts/RecordingTexts.h"
#include "exchange/ExchangeGate.h"
#include "ui/trend/TrendWindow.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDateTimeAxis>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>

namespace {

// Polls every second for an hour and a half, ending now, with readings that
// tell the channels and the polls apart.
void Fill(TrendStore& store, int polls, int everyMs = 1000)
{
    const std::int64_t end = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < polls; ++i) {
        const auto v = static_cast<std::uint16_t>(1000 + i % 500);
        store.Add(end - std::int64_t{polls - 1 - i} * everyMs,
                  {v, static_cast<std::uint16_t>(v + 1000), static_cast<std::uint16_t>(v + 2000),
                   static_cast<std::uint16_t>(v + 3000)});
    }
}

QDateTimeAxis* TimeAxis(TrendWindow& w)
{
    return qobject_cast<QDateTimeAxis*>(w.ChartView()->chart()->axes(Qt::Horizontal).first());
}

QValueAxis* ValueAxis(TrendWindow& w)
{
    return qobject_cast<QValueAxis*>(w.ChartView()->chart()->axes(Qt::Vertical).first());
}

} // namespace

class TestTrendWindow : public QObject {
    Q_OBJECT

private slots:
    void titleAndLegend()
    {
        TrendStore store;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrendWindow w(store, boxes, gate);
        QCOMPARE(w.windowTitle(), QStringLiteral("趋势"));
        const QList<QLegendMarker*> markers = w.ChartView()->chart()->legend()->markers();
        QCOMPARE(markers.size(), 4);
        QSet<QRgb> colours;
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(markers[k]->label(), QStringLiteral("通道%1").arg(k + 1));
            colours.insert(w.Series(k)->color().rgb());
        }
        QCOMPARE(colours.size(), 4);
    }

    void spans_data()
    {
        QTest::addColumn<int>("span");
        QTest::addColumn<qint64>("shownMs");
        QTest::addColumn<int>("points"); // drawn for channel 1 at most
        QTest::newRow("1 min") << int(TrendWindow::Span::OneMinute) << qint64(60'000) << 61;
        QTest::newRow("10 min") << int(TrendWindow::Span::TenMinutes) << qint64(600'000) << 601;
        QTest::newRow("1 h, reduced") << int(TrendWindow::Span::OneHour) << qint64(3'600'000) << 3601;
        QTest::newRow("all, reduced") << int(TrendWindow::Span::All) << qint64(5399'000) << 5400;
    }
    void spans()
    {
        QFETCH(int, span);
        QFETCH(qint64, shownMs);
        QFETCH(int, points);
        TrendStore store;
        Fill(store, 5400);
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrendWindow w(store, boxes, gate);
        w.resize(800, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SetSpan(static_cast<TrendWindow::Span>(span));
        const qint64 shown = TimeAxis(w)->max().toMSecsSinceEpoch() - TimeAxis(w)->min().toMSecsSinceEpoch();
        QCOMPARE(shown, shownMs);
        QCOMPARE(TimeAxis(w)->max().toMSecsSinceEpoch(), store.Newest().ms);
        const int drawn = static_cast<int>(w.Series(0)->count());
        QVERIFY2(drawn <= points && drawn > 0, qPrintable(QString::number(drawn)));
        const int width = static_cast<int>(w.ChartView()->chart()->plotArea().width());
        QVERIFY(drawn <= std::max(points, 0) && (drawn <= 2 * width + 1 || drawn == points));
        QCOMPARE(store.Size(), std::size_t{5400}); // what is kept does not change
        // The newest value of each channel is drawn at the right end.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(w.Series(k)->points().last(),
                     QPointF(double(store.Newest().ms), store.Newest().values[static_cast<std::size_t>(k)] / 100.0));
    }

    void followsThePollsUntilPaused()
    {
        TrendStore store;
        Fill(store, 10);
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrendWindow w(store, boxes, gate);
        w.SetSpan(TrendWindow::Span::All);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Series(0)->count(), 10);

        store.Add(store.Newest().ms + 1000, {5000, 5000, 5000, 5000});
        w.PollAdded();
        QTRY_COMPARE(w.Series(0)->count(), 11);

        w.findChild<QPushButton*>(QStringLiteral("cmdPause"))->click();
        QVERIFY(w.Paused());
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("cmdPause"))->text(), RecordingTexts::Resume);
        for (int i = 0; i < 5; ++i) {
            store.Add(store.Newest().ms + 1000, {6000, 6000, 6000, 6000});
            w.PollAdded();
        }
        // Paused: no redraw is due, the drawing stays.
        for (const QTimer* timer : w.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY(!timer->isActive());
        QCOMPARE(w.Series(0)->count(), 11);
        w.SetSpan(TrendWindow::Span::OneMinute);
        QCOMPARE(w.Series(0)->count(), 11); // a span while paused ends at the pause
        QCOMPARE(store.Size(), std::size_t{16});

        w.findChild<QPushButton*>(QStringLiteral("cmdPause"))->click();
        QVERIFY(!w.Paused());
        QCOMPARE(w.Series(0)->count(), 16);
        QCOMPARE(w.Series(0)->points().last().y(), 60.0);
    }

    void autoAndFixedScale()
    {
        TrendStore store;
        Fill(store, 30);
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrendWindow w(store, boxes, gate);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(ValueAxis(w)->min() < 10.0 && ValueAxis(w)->min() >= 8.0); // 10.00 .. 40.29 with a margin, on a grid of 1
        QVERIFY(ValueAxis(w)->max() >= 40.29 && ValueAxis(w)->max() <= 42.0);
        w.findChild<QCheckBox*>(QStringLiteral("chkAutoScale"))->setChecked(false);
        w.findChild<QDoubleSpinBox*>(QStringLiteral("txtScaleFrom"))->setValue(5.0);
        w.findChild<QDoubleSpinBox*>(QStringLiteral("txtScaleTo"))->setValue(50.0);
        QCOMPARE(ValueAxis(w)->min(), 5.0);
        QCOMPARE(ValueAxis(w)->max(), 50.0);
    }

    void valueUnderThePointer()
    {
        TrendStore store;
        Fill(store, 60);
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrendWindow w(store, boxes, gate);
        w.SetSpan(TrendWindow::Span::OneMinute);
        w.resize(800, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QChart* chart = w.ChartView()->chart();
        const QPointF newest(double(store.Newest().ms), store.Newest().values[0] / 100.0);
        const QPoint at = w.ChartView()->mapFromScene(chart->mapToScene(chart->mapToPosition(newest, w.Series(0))));
        QMouseEvent move(QEvent::MouseMove, QPointF(at - QPoint(2, 0)), w.ChartView()->viewport()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.ChartView()->viewport(), &move);
        const QString text = w.PointerText();
        QVERIFY2(text.contains(QStringLiteral("通道1 10.59")) && text.contains(QStringLiteral("通道4 40.59")),
                 qPrintable(text));
        QVERIFY(text.contains(QDateTime::fromMSecsSinceEpoch(store.Newest().ms).toString(QStringLiteral("HH:mm:ss.zzz"))));

        QMouseEvent outside(QEvent::MouseMove, QPointF(1, 1), w.ChartView()->viewport()->mapToGlobal(QPointF(1, 1)),
                            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.ChartView()->viewport(), &outside);
        QCOMPARE(w.PointerText(), RecordingTexts::PointerNothing);
    }

    void savesAPicture()
    {
        TrendStore store;
        Fill(store, 30);
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrendWindow w(store, boxes, gate);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        const QString path = dir.filePath("trend.png");
        QVERIFY(w.SavePicture(path));
        QImage image(path);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), w.ChartView()->size() * w.ChartView()->devicePixelRatio());
        QVERIFY(boxes.shown.isEmpty());
    }

    void aPictureThatCannotBeSavedSaysWhere()
    {
        TrendStore store;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrendWindow w(store, boxes, gate);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        const QString path = dir.filePath("no-such-folder/trend.png");
        QVERIFY(!w.SavePicture(path));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().prompt, RecordingTexts::SaveFailed.arg(path));
        QCOMPARE(boxes.shown.first().icon, MessageIcon::Warning);
    }

    void anEmptyStoreDrawsNothing()
    {
        TrendStore store;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrendWindow w(store, boxes, gate);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int k = 0; k < 4; ++k)
            QCOMPARE(w.Series(k)->count(), 0);
    }
};

QTEST_MAIN(TestTrendWindow)
#include "test_trend_window.moc"
