/*
 * Drives TrendWindow through its live drawing from a TrendStore, its spans, pausing, scales,
 * pointer read-out, saved pictures and recordings opened from a file. Each test makes a store, a
 * RecordingMessageBoxes whose list of shown messages can be checked, and an ExchangeGate, all
 * declared before the window so that they outlive it. Live tests put polls in the store and read
 * back the chart's series and axes; a poll added after the window is made must be followed by
 * PollAdded(). File tests write a small file, call OpenRecording() and wait for recordingOpened or
 * for a message.
 */
#include "RecordingMessageBoxes.h"
#include "recording/CsvLine.h"
#include "recording/RecordingFile.h"
#include "recording/TrendStore.h"
#include "texts/FilesTexts.h"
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
    // The last poll falls at this moment and poll i lies polls - 1 - i steps earlier, so 5400
    // polls one second apart cover 5399 s.
    const std::int64_t end = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < polls; ++i) {
        // Readings are in hundredths: poll 59 gives 1059, drawn as 10.59, and the other channels
        // lie 10, 20 and 30 higher. The cycle of 500 keeps channel 1 below 15.00, so the channels
        // never overlap however many polls are added.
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

// A readings file of a minute at one poll a second: channel 1 reads 10.00 +
// i/100, nothing arrives for polls 20..29, and the last line is torn.
QString WriteRecording(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("readings-20261231-101500.csv");
    QFile file(path);
    // QVERIFY returns without a value and cannot be used in a function that returns a string, so
    // qFatal ends the run instead.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the recording");
    file.write(CsvHeader());
    // A fixed offset of eight hours keeps the written times the same whatever the time zone of the
    // machine.
    const QDateTime start(QDate(2026, 12, 31), QTime(10, 15), Qt::OffsetFromUTC, 8 * 3600);
    for (int i = 0; i < 60; ++i) {
        PollSample sample;
        sample.time = start.addSecs(i);
        sample.station = 2;
        const auto v = static_cast<std::uint16_t>(1000 + i);
        // Polls 20 to 29 still get their lines in the file, but without readings; the gap is made
        // of empty polls, not of absent ones.
        if (i < 20 || i >= 30)
            sample.registers = sample.raw = {v, v, v, v};
        file.write(CsvLine(sample));
    }
    file.write(CsvLine(PollSample{start.addSecs(60), 2, {}, {}, {}, {}, {}}).left(20));
    return path;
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
        // Being a set, it reaches four entries only if no two channels share a colour.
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
        // 60 seconds at one poll a second take in the polls at both ends, hence 61 points.
        QTest::newRow("1 min") << int(TrendWindow::Span::OneMinute) << qint64(60'000) << 61;
        QTest::newRow("10 min") << int(TrendWindow::Span::TenMinutes) << qint64(600'000) << 601;
        QTest::newRow("1 h, reduced") << int(TrendWindow::Span::OneHour) << qint64(3'600'000) << 3601;
        // From the first poll to the last there are 5399 steps between 5400 polls.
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
        // The size is set and the window exposed before anything is measured, because the limit on
        // drawn points below is worked out from the width of the plot.
        w.resize(800, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SetSpan(static_cast<TrendWindow::Span>(span));
        const qint64 shown = TimeAxis(w)->max().toMSecsSinceEpoch() - TimeAxis(w)->min().toMSecsSinceEpoch();
        QCOMPARE(shown, shownMs);
        // The axis ends at the newest poll, not at the current time.
        QCOMPARE(TimeAxis(w)->max().toMSecsSinceEpoch(), store.Newest().ms);
        const int drawn = static_cast<int>(w.Series(0)->count());
        QVERIFY2(drawn <= points && drawn > 0, qPrintable(QString::number(drawn)));
        const int width = static_cast<int>(w.ChartView()->chart()->plotArea().width());
        // Either the whole span is drawn, or it is reduced to at most two points per pixel of
        // width plus one. In a plot 700 pixels wide that limit is 1401, so the 3601 points of an
        // hour must be thinned, while 61 may all stay.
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
        // Adding to the store does not redraw by itself. PollAdded() tells the window, which draws
        // a little later, so the count is waited for.
        w.PollAdded();
        QTRY_COMPARE(w.Series(0)->count(), 11);

        // The controls are looked up by object name, so renaming one in the window breaks these
        // tests.
        w.findChild<QPushButton*>(QStringLiteral("cmdPause"))->click();
        QVERIFY(w.Paused());
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("cmdPause"))->text(), RecordingTexts::Resume());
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
        // Resuming catches up at once, with no wait. The 11 polls from before the pause and the 5
        // added during it lie within 15 s, so all 16 fit the one-minute span chosen meanwhile.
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
        // Automatic scaling goes off before the limits are entered; the axis then takes both
        // values exactly, with no margin or rounding.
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
        // Turns a reading into a pixel: from chart values to a position in the chart, from there
        // to the scene, then to the viewport, whose coordinates a mouse event carries.
        const QPoint at = w.ChartView()->mapFromScene(chart->mapToScene(chart->mapToPosition(newest, w.Series(0))));
        // The newest point lies on the right edge of the plot, so the pointer goes two pixels to
        // its left. With 60 s across several hundred pixels, polls are about ten pixels apart and
        // the newest is still the nearest.
        QMouseEvent move(QEvent::MouseMove, QPointF(at - QPoint(2, 0)), w.ChartView()->viewport()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sent straight to the viewport, so the real pointer plays no part and the read-out is
        // ready when the call returns.
        QCoreApplication::sendEvent(w.ChartView()->viewport(), &move);
        const QString text = w.PointerText();
        QVERIFY2(text.contains(QStringLiteral("通道1 10.59")) && text.contains(QStringLiteral("通道4 40.59")),
                 qPrintable(text));
        // The time shown is that of the poll itself, not of the spot two pixels away.
        QVERIFY(text.contains(QDateTime::fromMSecsSinceEpoch(store.Newest().ms).toString(QStringLiteral("HH:mm:ss.zzz"))));

        // This corner lies outside the plot, so the earlier reading must give way to the text for
        // no reading.
        QMouseEvent outside(QEvent::MouseMove, QPointF(1, 1), w.ChartView()->viewport()->mapToGlobal(QPointF(1, 1)),
                            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.ChartView()->viewport(), &outside);
        QCOMPARE(w.PointerText(), RecordingTexts::PointerNothing());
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
        // The picture is measured in device pixels: at a ratio of 2, a view of 700 by 400 gives
        // 1400 by 800.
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
        // A folder that does not exist makes saving fail whatever rights the test runs with.
        const QString path = dir.filePath("no-such-folder/trend.png");
        QVERIFY(!w.SavePicture(path));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().prompt, RecordingTexts::SaveFailed().arg(path, FilesTexts::ReasonFolderGone()));
        QCOMPARE(boxes.shown.first().icon, MessageIcon::Warning);
    }

    void opensARecordingBesideTheLiveTrend()
    {
        QTemporaryDir dir;
        const QString path = WriteRecording(dir);
        TrendStore store;
        Fill(store, 30);
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        // Declared before w, so that w is destroyed first and leaves its parent's list of
        // children. In the other order the parent would delete an object that lives on the stack.
        QWidget owner;
        TrendWindow w(store, boxes, gate, &owner);
        w.show();
        QSignalSpy opened(&w, &TrendWindow::recordingOpened);
        w.OpenRecording(path);
        // OpenRecording() returns before the file is read, and Loading() holds until the reading
        // ends. The spy is already in place to catch recordingOpened.
        QVERIFY(w.Loading());
        QVERIFY(opened.wait(30000));
        QVERIFY(!w.Loading());
        QVERIFY(boxes.shown.isEmpty());
        // The signal carries the new window. It shares the owner of the live one instead of being
        // its child.
        auto* file = opened.first().first().value<TrendWindow*>();
        QVERIFY(file && file != &w);
        QCOMPARE(file->parentWidget(), &owner);
        QCOMPARE(file->windowTitle(), RecordingTexts::RecordedTitle().arg("readings-20261231-101500.csv"));
        QCOMPARE(file->NoteText(), RecordingTexts::TornLastLine().arg(62));
        QVERIFY(QTest::qWaitForWindowExposed(file));
        // Drawn whole, with the gap left open: never a zero, never a line across it.
        const QList<QList<QPointF>> lines = file->Lines(0);
        // Polls 0 to 19 form the first line and 30 to 59 the second, so the values on either side
        // of the gap are 10.19 and 10.30.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].size(), 20);
        QCOMPARE(lines[1].size(), 30);
        QCOMPARE(lines[0].last().y(), 10.19);
        QCOMPARE(lines[1].first().y(), 10.30);
        QCOMPARE(TimeAxis(*file)->min(), QDateTime(QDate(2026, 12, 31), QTime(10, 15), Qt::OffsetFromUTC, 8 * 3600));
        // The live trend goes on beside it.
        QCOMPARE(w.Series(0)->count(), 30);

        // The same read-out under the pointer: in the gap the channels read "无".
        QChart* chart = file->ChartView()->chart();
        // 10:15:25 is poll 25, in the middle of the gap.
        const QPointF inGap(double(QDateTime(QDate(2026, 12, 31), QTime(10, 15, 25), Qt::OffsetFromUTC, 8 * 3600)
                                       .toMSecsSinceEpoch()),
                            10.2);
        const QPoint at = file->ChartView()->mapFromScene(chart->mapToScene(chart->mapToPosition(inGap, file->Series(0))));
        QMouseEvent move(QEvent::MouseMove, QPointF(at), file->ChartView()->viewport()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(file->ChartView()->viewport(), &move);
        QVERIFY2(file->PointerText().contains(QStringLiteral("通道1 无")), qPrintable(file->PointerText()));

        // The same spans and picture.
        file->SetSpan(TrendWindow::Span::OneMinute);
        // The last whole poll comes 59 s after the first, yet the axis must show the full 60 s of
        // the span.
        QCOMPARE(TimeAxis(*file)->max().toMSecsSinceEpoch() - TimeAxis(*file)->min().toMSecsSinceEpoch(), 60'000);
        QVERIFY(file->SavePicture(dir.filePath("recorded.png")));
        QVERIFY(!QImage(dir.filePath("recorded.png")).isNull());
        file->close(); // deletes itself
        // The deletion happens later, in the event loop. The wait ends when w is the only trend
        // window left under owner; the file pointer must not be used after this.
        QTRY_VERIFY(owner.findChildren<TrendWindow*>().size() == 1);
    }

    void aFileThatIsNoRecordingGetsOneMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("traffic log") << QByteArray("time,direction,bytes\n") << RecordingTexts::OtherColumns().arg("time,direction,bytes");
        // The length is given because zero bytes would otherwise end the array early. The literal
        // is split after \x7f, or the E would be read as one more hex digit.
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) << RecordingTexts::NoHeader();
        QTest::newRow("bad line") << CsvHeader() + "2026-12-31T10:15:00.000+08:00,x\n" + CsvHeader()
                                  << RecordingTexts::CellCount().arg(2).arg(2);
    }
    void aFileThatIsNoRecordingGetsOneMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        QFile file(dir.filePath("picked.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes QFile's buffer, so the bytes are on disk before the window reads them.
        file.close();
        TrendStore store;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrendWindow w(store, boxes, gate);
        QSignalSpy opened(&w, &TrendWindow::recordingOpened);
        w.OpenRecording(file.fileName());
        QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), 1, 30000);
        QCOMPARE(boxes.shown.first().prompt, RecordingTexts::NotARecording().arg("picked.csv", problem));
        QCOMPARE(boxes.shown.first().icon, MessageIcon::Warning);
        QVERIFY(!w.Loading());
        // The one message is the whole outcome: no window is announced for a file that was
        // refused.
        QVERIFY(opened.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"picked.csv"}); // nothing written
    }

    // A reading that ends in a poll's wait keeps its message until the poll is over.
    void theMessageWaitsForTheRunningExchange()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("picked.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("name,value\n");
        file.close();
        TrendStore store;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrendWindow w(store, boxes, gate);
        // The lambda runs as the exchange in progress, and the wait inside it turns the event
        // loop, so the reading can end while the gate is still held. A failed check in here leaves
        // only the lambda, with the test already marked as failed.
        QVERIFY(gate.RunTick([&] {
            w.OpenRecording(file.fileName());
            QTRY_VERIFY_WITH_TIMEOUT(!w.Loading(), 30000);
            QVERIFY(boxes.shown.isEmpty());
        }));
        // Once RunTick() is over, the held message comes through the event loop, hence another
        // wait.
        QTRY_COMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().prompt, RecordingTexts::NotARecording().arg("picked.csv", RecordingTexts::NoHeader()));
    }

    void anEmptyStoreDrawsNothing()
    {
        TrendStore store;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrendWindow w(store, boxes, gate);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The four series exist even so, just without points; drawing must not count on there
        // being a newest poll.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(w.Series(k)->count(), 0);
    }
};

QTEST_MAIN(TestTrendWindow)
#include "test_trend_window.moc"
