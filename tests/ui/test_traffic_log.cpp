/*
 * Tests the status bar, the traffic log window with its row model, CSV export and station table,
 * and the delegate that draws the cells. The window tests mostly take one path: an exchange is
 * recorded in a LineMonitor, Refresh() brings its frames into the model as a batch, and the result
 * is read from the model, the table or a saved file. Nothing reaches the rows before that refresh,
 * so the tests call it themselves. An exchange gives a frame for its request, one for a reply if
 * any came, and one for bytes discarded before sending; the expected row counts follow from this.
 */
#include "FrameTexts.h"
#include "RecordingMessageBoxes.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "WireBytes.h"
#include "diagnostics/LineMonitor.h"
#include "diagnostics/TrafficCsv.h"
#include "exchange/ExchangeGate.h"
#include "shared/IsoLocalTime.h"
#include "texts/DiagnosticsTexts.h"
#include "texts/FilesTexts.h"
#include "texts/RecordingTexts.h"
#include "ui/status/ElidedLabel.h"
#include "ui/status/StatusBar.h"
#include "ui/traffic/PlainTextDelegate.h"
#include "ui/traffic/TrafficLogWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStaticText>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A Modbus RTU read request to station 2 for 0x10 = 16 registers, its last two bytes the checksum.
// It is 8 bytes long, the length the rows show.
const QByteArray poll = Hex("02 03 00 00 00 10 44 35");
// The matching reply: three bytes of head, of which the third gives 0x20 = 32 bytes of data, then
// the data and two bytes of checksum, 37 in all.
const QByteArray pollReply =
    Hex("02 03 20 04 D2 00 05 FF FF FF FE 27 10 27 10 27 10 27 10 00 00 00 00 00 00 00"
        " 00 00 00 00 D2 09 E2 09 60 01 54");
// The function code comes back with its high bit set, 0x03 as 0x83, followed by the exception code
// 02.
const QByteArray exception = Hex("02 83 02 30 F1");

// Builds a poll as the line would leave it; an empty reply means that none came. The times are in
// microseconds and the same for each call: sent at 1000, first byte at 40 000, last at 47 900.
// Hence the 46.9 ms expected throughout, (47 900 - 1000) / 1000, and the 39.0 ms to the first
// byte.
ExchangeRecord Exchange(const QByteArray& reply, const QByteArray& request = poll)
{
    return BuildRecord(ExchangeKind::MeasurementPoll, request, reply, {}, {}, {{}, 0, 1000, 40'000, 47'900});
}

// Collects the panes' texts in the order of the expected lists, with the device last, so that one
// comparison covers the whole bar.
QStringList Labels(const StatusBar& bar)
{
    QStringList texts;
    for (const char* name : {"lblRequests", "lblGood", "lblNoReply", "lblCheckErrors", "lblExceptions",
                             "lblIncomplete", "lblOther", "lblResponse"})
        texts << bar.findChild<QLabel*>(QString::fromLatin1(name))->text();
    // The device is shown in what room is left; its whole name is the tooltip.
    texts << bar.findChild<QLabel*>(QStringLiteral("lblDevice"))->toolTip();
    return texts;
}

// Counts the layout passes a widget is asked for.
class LayoutRequests : public QObject {
public:
    // Set back to zero by the test once its setup is over.
    int count = 0;

    // Passes the event on after counting it, so that the layout under test still takes place.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestTrafficLog : public QObject {
    Q_OBJECT

private slots:
    // Six replies, sorted by what is wrong with them: two good, one missing, one exception, one
    // cut to its first five bytes (incomplete) and one with a byte too many (other). No reply has
    // a damaged checksum, so that count stays 0, and the rest add up to the 6 requests.
    void statusBarShowsTheCounters()
    {
        StatusBar bar;
        // Before any traffic the counts are zero, the response is a dash instead of 0 ms, and no
        // device is open.
        QCOMPARE(Labels(bar), (QStringList{"请求 0", "正常 0", "无应答 0", "校验错 0", "异常 0", "不完整 0",
                                           "其他 0", "响应 - ms", "未打开"}));
        LineMonitor monitor;
        for (const QByteArray& reply :
             {pollReply, pollReply, QByteArray(), exception, pollReply.left(5), pollReply + Hex("00")})
            monitor.Record(Exchange(reply));
        bar.ShowCounters(monitor.Counters());
        bar.ShowResponse(monitor.LastGoodTimes());
        bar.ShowDevice(QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(Labels(bar), (QStringList{"请求 6", "正常 2", "无应答 1", "校验错 0", "异常 1", "不完整 1",
                                           "其他 1", "响应 46.9 ms", "/dev/ttyUSB0"}));
        // The pane shows the time to the last byte; the time to the first one, 40 000 - 1000 µs,
        // is in its tooltip.
        QCOMPARE(bar.findChild<QLabel*>("lblResponse")->toolTip().contains("39.0 ms"), true);
        // An empty name means that the device was closed.
        bar.ShowDevice(QString());
        QCOMPARE(bar.findChild<QLabel*>("lblDevice")->toolTip(), QStringLiteral("未打开"));
        // Shown, a name too long for the room left is cut in the middle, never pushing the buttons off.
        bar.resize(840, StatusBar::BarHeight);
        bar.show();
        // More than 80 characters, with a head that can be recognised after the cut: the text must
        // hold an ellipsis (U+2026) and still start with /dev/.
        const QString longName =
            QStringLiteral("/dev/serial/by-id/usb-0403_6001-if00-port0-") + QString(40, 'x');
        bar.ShowDevice(longName);
        auto* device = bar.findChild<QLabel*>("lblDevice");
        QVERIFY(device->text().contains(QChar(0x2026)));
        QVERIFY(device->text().startsWith("/dev/"));
        QVERIFY(bar.LogButton()->geometry().right() < 840);
    }

    // A count with as many digits as before repaints its pane alone: the bar
    // is not laid out again (a layout pass re-measures every pane), and the
    // whole text still shows. One more digit makes room for itself.
    void countsDoNotLayOutTheBarAgain()
    {
        StatusBar bar;
        bar.resize(840, StatusBar::BarHeight);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        auto* requests = bar.findChild<QLabel*>("lblRequests");
        auto* response = bar.findChild<QLabel*>("lblResponse");
        // Measures the text with the pane's own font against the room inside its margins. A pane
        // that kept its width but cut the text would pass the layout count and fail here.
        const auto fits = [](const QLabel* pane) {
            return pane->fontMetrics().horizontalAdvance(pane->text()) <= pane->contentsRect().width();
        };
        LayoutRequests layouts;
        bar.installEventFilter(&layouts);
        // The start is a two-digit count, so the panes have room for two digits before the
        // counting begins.
        LineCounters counters;
        counters.requests = 10;
        counters.good = 10;
        bar.ShowCounters(counters);
        bar.ShowResponse(ReplyTimes{46'900, 39'000});
        // Layout requests are posted, not sent. Without this they would wait in the queue, and the
        // setup's requests would be counted later against the loop.
        QCoreApplication::sendPostedEvents();
        const QRect responseAt = response->geometry();
        // The first texts may lay the bar out; what matters is what follows.
        layouts.count = 0;
        // The count runs from 11 to 99 and the response from 11.1 to 99.1 ms (n * 1000 + 100 µs),
        // so neither text gains a digit on the way.
        for (std::uint64_t n = 11; n <= 99; ++n) {
            counters.requests = n;
            counters.good = n;
            bar.ShowCounters(counters);
            bar.ShowResponse(ReplyTimes{static_cast<std::int64_t>(n) * 1000 + 100, 39'000});
            // Delivered in each round, so that a layout request is counted and its effect is seen
            // by the checks below.
            QCoreApplication::sendPostedEvents();
            QVERIFY(fits(requests));
            QVERIFY(fits(response));
        }
        QCOMPARE(layouts.count, 0);
        QCOMPARE(response->geometry(), responseAt);
        // The third digit makes the pane wider, which moves the response pane to the right. The
        // buttons must stay within the bar's 840 pixels even so.
        counters.requests = 100;
        bar.ShowCounters(counters);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(requests->text(), QStringLiteral("请求 100"));
        QVERIFY(fits(requests));
        QVERIFY(response->geometry().left() > responseAt.left());
        QVERIFY(bar.LogButton()->geometry().right() < 840);
    }

    // The additions' buttons come after the bar's own, in the order they are added.
    void buttonsAddedAfterTheBarsOwn()
    {
        StatusBar bar;
        QCOMPARE(bar.ResetButton()->text(), QStringLiteral("清零"));
        QCOMPARE(bar.LogButton()->text(), QStringLiteral("通信记录"));
        QPushButton* record = bar.AddButton(QStringLiteral("记录"), true);
        QPushButton* trend = bar.AddButton(QStringLiteral("趋势"));
        QVERIFY(record->isCheckable());
        QVERIFY(!trend->isCheckable());
        bar.resize(840, StatusBar::BarHeight);
        // The bar is not shown here, so its layout is run by hand; otherwise the buttons would not
        // have their places yet.
        bar.layout()->activate();
        // On the second row, left to right, the last one at the right end.
        const QList<QPushButton*> order = {bar.ResetButton(), bar.LogButton(), record, trend};
        // The second row begins RowHeight below the top. Each left edge must lie past the right
        // edge before it, which rules out both a wrong order and an overlap.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QVERIFY(order[i]->geometry().top() >= StatusBar::RowHeight);
            if (i > 0)
                QVERIFY(order[i]->geometry().left() > order[i - 1]->geometry().right());
        }
        // QRect::right() is the last pixel inside, 839 for a button flush with the end of an
        // 840-pixel bar, so the last button may stand up to three pixels short of that.
        QVERIFY(trend->geometry().right() >= 840 - 4);
        QCOMPARE(bar.height(), StatusBar::BarHeight);
    }

    // A note of any length keeps every button on the bar: shown whole where
    // it fits, else shortened at its end, so that its head (the channel of a
    // read-back) stays, with its whole text in the tooltip.
    void aLongNoteLeavesTheButtonsTheirRoom_data()
    {
        QTest::addColumn<QString>("note");
        // Whether the pane is expected to show the note without shortening it.
        QTest::addColumn<bool>("whole");
        QTest::newRow("short") << QString(8, u'读') << true;
        QTest::newRow("longer than the room left") << QString(400, u'读') << false;
        // The channel stands at the head and forty names follow, so a cut at the end must leave
        // the channel readable.
        QTest::newRow("a mismatch of every register")
            << QStringLiteral("不一致：通道3 ") + QStringList(40, QStringLiteral("校正系数")).join(u'、')
            << false;
    }

    void aLongNoteLeavesTheButtonsTheirRoom()
    {
        QFETCH(QString, note);
        QFETCH(bool, whole);
        StatusBar bar;
        // The bar's own two buttons come first and nine more are added, which leaves the note
        // little room on that row.
        QList<QPushButton*> buttons = {bar.ResetButton(), bar.LogButton()};
        for (const char* caption :
             {"发布", "报警 0", "趋势", "记录", "线路时序", "多站监视", "串口映射", "查找仪表", "参数历史"})
            buttons << bar.AddButton(QString::fromUtf8(caption));
        bar.resize(840, StatusBar::BarHeight);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.layout()->activate();
        // The places without a note are the measure: with one, the buttons may not move or shrink
        // by a single pixel.
        QList<QRect> without;
        for (QPushButton* button : buttons)
            without << button->geometry();
        bar.ShowWriteCheck(note, QStringLiteral("通道1"));
        // Setting the note may leave a layout pass pending; running it now makes the geometry
        // below that of the bar with the note.
        bar.layout()->activate();
        auto* pane = bar.findChild<ElidedLabel*>(QStringLiteral("lblWriteCheck"));
        QVERIFY(pane);
        // Shortening concerns the text drawn alone; the pane still holds the whole note.
        QCOMPARE(pane->FullText(), note);
        QVERIFY(pane->toolTip().startsWith(note));
        QVERIFY(pane->geometry().right() < buttons.first()->geometry().left());
        for (qsizetype i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons[i]->geometry(), without[i]);
        QVERIFY(buttons.last()->geometry().right() <= 840);
        QCOMPARE(pane->text() == note, whole);
        const QString shown = pane->text();
        // The last character is left out of the comparison because it is the ellipsis in a
        // shortened text: of 60 characters shown, the first 59 must be the note's own. qMax keeps
        // the length from going below zero when nothing is shown.
        QVERIFY2(shown.startsWith(note.left(qMax<qsizetype>(shown.size() - 1, 0))), qPrintable(shown));
    }

    void rowsComeInBatchesAndKeepTheLast()
    {
        // The ring holds four frames, not four exchanges: two answered polls fill it.
        LineMonitor monitor(4);
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrafficLogWindow window(monitor, boxes, gate);
        QCOMPARE(window.windowTitle(), QStringLiteral("通信记录"));
        monitor.Record(Exchange(pollReply));
        QCOMPARE(window.Model().rowCount(), 0); // not before the batch
        window.Refresh();
        QCOMPARE(window.Model().rowCount(), 2);
        // The time in column 0 is skipped because it depends on the clock. The request of an
        // answered poll carries no verdict and no response time; both stand on the reply's row.
        QCOMPARE(window.Model().RowTexts(0).mid(1),
                 (QStringList{"发", "8", " 02 03 00 00 00 10 44 35", "", ""}));
        QCOMPARE(window.Model().RowTexts(1).mid(1, 2), (QStringList{"收", "37"}));
        QCOMPARE(window.Model().RowTexts(1).mid(4), (QStringList{"正常", "46.9"}));

        // Three exchanges more: the ring and the rows keep the last four frames.
        monitor.Record(Exchange(exception));
        monitor.Record(Exchange(QByteArray()));
        // Seven frames have now been recorded: poll, reply, poll, exception, poll, poll, reply.
        // The last four begin with the exception, then come the unanswered poll, the last poll and
        // its reply.
        monitor.Record(Exchange(pollReply));
        window.Refresh();
        QCOMPARE(window.Model().rowCount(), 4);
        QCOMPARE(window.Model().Frame(0).bytes, exception);
        QCOMPARE(window.Model().Frame(1).bytes, poll);
        // With no reply frame to carry it, the verdict of an unanswered poll stands on the
        // request's own row.
        QCOMPARE(window.Model().RowTexts(1)[4], QStringLiteral("无应答"));
        QCOMPARE(window.Model().Frame(3).bytes, pollReply);
    }

    // The rows are read in place from the ring: whatever the ring did since
    // the last batch, each row shows its own frame and the texts of that
    // frame, or nothing once the frame is gone; never another frame. Steps:
    // +n frames recorded, r a batch, p pause, u resume, c clear.
    void rowsShowTheirOwnFrames_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("steps");
        // The number of the frame in row 0; the rows below it count on from there.
        QTest::addColumn<int>("firstFrame");
        QTest::addColumn<int>("rows");
        // How many rows at the top have lost their frame and must come out empty.
        QTest::addColumn<int>("gone");
        QTest::newRow("first batch takes what the ring holds") << 10 << "+4 r" << 0 << 4 << 0;
        QTest::newRow("nothing before the batch") << 10 << "+4" << 0 << 0 << 0;
        // Thirteen frames in a ring of ten leave numbers 3 to 12, so the second batch starts at 3.
        QTest::newRow("a batch drops what fell out") << 10 << "+8 r +5 r" << 3 << 10 << 0;
        QTest::newRow("rows a batch behind keep their frames") << 20 << "+20 r +2" << 0 << 20 << 0;
        // Frames 0 to 9 are shown and four more come without a batch. Three rows are expected
        // empty and not four: the ring still answers for one frame beyond its ten. The row count
        // stays at 10, as rows go only with a batch or a pause.
        QTest::newRow("rows far behind show nothing") << 10 << "+10 r +4" << 0 << 10 << 3;
        QTest::newRow("closed past the ring") << 10 << "+5 r +40 r" << 35 << 10 << 0;
        // Thirty new frames overwrite the ring three times over, yet the paused rows must stay.
        // They can't be read from the ring any more, so pausing has to keep their frames.
        QTest::newRow("paused past the ring keeps its frames") << 10 << "+10 r p +30 r" << 0 << 10 << 0;
        // Frames 0 to 2 were lost before the pause and can't be kept; the rows shrink to frames 3
        // to 9, seven in all.
        QTest::newRow("paused far behind drops what is gone") << 10 << "+10 r +4 p +30" << 3 << 7 << 0;
        // Resuming drops the kept rows and takes the ring as it stands: of 40 frames the last ten,
        // 30 to 39.
        QTest::newRow("resumed past the ring") << 10 << "+10 r p +30 u" << 30 << 10 << 0;
        QTest::newRow("resumed within the ring") << 10 << "+4 r p +2 u" << 0 << 6 << 0;
        // Numbering goes on after a clear, so the first new frame is 5 and an old row showing up
        // again would be noticed.
        QTest::newRow("cleared") << 10 << "+5 r c +3 r" << 5 << 3 << 0;
        QTest::newRow("cleared while paused") << 10 << "+5 r p c +3 u" << 5 << 3 << 0;
        // 600 frames and 40 batches of 7 make 880; the last 600 begin at 280. The rows shift by
        // seven with each batch, which would bring out a text kept for the wrong row.
        QString batches = QStringLiteral("+600 r");
        for (int i = 0; i < 40; ++i)
            batches += QStringLiteral(" +7 r");
        QTest::newRow("many batches past the kept texts") << 600 << batches << 280 << 600 << 0;
    }

    void rowsShowTheirOwnFrames()
    {
        QFETCH(int, capacity);
        QFETCH(QString, steps);
        QFETCH(int, firstFrame);
        QFETCH(int, rows);
        QFETCH(int, gone);
        // Frame n carries n in its bytes and a time of its own.
        const auto frameOf = [](int n) {
            TrafficFrame frame;
            frame.wallMs = 1'798'000'000'000 + std::int64_t{n} * 150;
            frame.bytes = QByteArray::number(n);
            frame.direction = n % 2 ? Direction::Received : Direction::Sent;
            return frame;
        };
        TrafficRing ring(static_cast<std::size_t>(capacity));
        TrafficModel model(ring);
        int recorded = 0;
        // Compares a run of rows with frames built anew from their numbers. A failed QCOMPARE in
        // here leaves this lambda alone and not the test, so the step loop has to ask for failures
        // itself.
        const auto check = [&](int first, int count, int goneRows) {
            QCOMPARE(model.rowCount(), count);
            for (int row = 0; row < count; ++row) {
                const TrafficFrame& frame = model.Frame(row);
                const QByteArray expected = row < goneRows ? QByteArray() : frameOf(first + row).bytes;
                QCOMPARE(frame.bytes, expected);
                const QStringList texts = model.RowTexts(row);
                // The length is read through data() and the other texts through RowTexts(), so
                // both ways into the model are checked.
                const QString length = model.index(row, TrafficModel::Length).data().toString();
                if (row < goneRows) {
                    QCOMPARE(texts.join(QString()), QString());
                    QCOMPARE(length, QString());
                    continue;
                }
                QCOMPARE(texts[TrafficModel::Time], FrameTime(frame));
                QCOMPARE(texts[TrafficModel::Bytes], FrameBytes(frame));
                QCOMPARE(length, QString::number(frame.bytes.size()));
            }
        };
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            // Ends the test at the first failed check; later steps would pile up failures that
            // follow from it.
            if (QTest::currentTestFailed())
                return;
            if (step.startsWith(QLatin1Char('+'))) {
                for (int i = step.mid(1).toInt(); i > 0; --i)
                    ring.Append(frameOf(recorded++));
            } else if (step == QLatin1String("r")) {
                model.Refresh();
            } else if (step == QLatin1String("p")) {
                model.SetPaused(true);
            } else if (step == QLatin1String("u")) {
                // The model alone does not catch up when resumed here; the refresh after it is the
                // batch that brings the missed frames.
                model.SetPaused(false);
                model.Refresh();
            } else if (step == QLatin1String("c")) {
                // The ring goes first, then the rows that read from it.
                ring.Clear();
                model.Clear();
            }
            // Right after a batch the rows are a run of frames; every row is read,
            // so that the texts kept from before are put to the test.
            if (step.size() == 1 && step != QLatin1String("p") && model.rowCount() > 0)
                check(model.Frame(0).bytes.toInt(), model.rowCount(), 0);
        }
        // Comes right after the last step with no batch in between, so the cases that end in
        // recording see rows that have fallen behind.
        check(firstFrame, rows, gone);
    }

    void pauseKeepsTheRowsAndResumeCatchesUp()
    {
        LineMonitor monitor(6);
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrafficLogWindow window(monitor, boxes, gate);
        monitor.Record(Exchange(pollReply));
        window.Refresh();
        window.PauseButton()->click();
        monitor.Record(Exchange(exception));
        // A refresh during the pause must leave the two rows alone; the exchange waits in the
        // ring.
        window.Refresh();
        QCOMPARE(window.Model().rowCount(), 2);
        // Counting goes on while the log is paused.
        QCOMPARE(monitor.Counters().requests, quint64(2));
        // The click alone catches up; no refresh is called after it.
        window.PauseButton()->click();
        QCOMPARE(window.Model().rowCount(), 4);
        QCOMPARE(window.Model().Frame(3).bytes, exception);

        // Paused past the ring's capacity: what fell out is gone, the rest follows in order.
        window.PauseButton()->click();
        // Four exchanges of two frames each pass through a ring of six. The last one, i = 3, is an
        // answered poll, and the one before it ends in the exception, which gives the three frames
        // checked from the end.
        for (int i = 0; i < 4; ++i)
            monitor.Record(Exchange(i % 2 ? pollReply : exception));
        window.PauseButton()->click();
        QCOMPARE(window.Model().rowCount(), 6);
        QCOMPARE(window.Model().Frame(5).bytes, pollReply);
        QCOMPARE(window.Model().Frame(4).bytes, poll);
        QCOMPARE(window.Model().Frame(3).bytes, exception);
    }

    void clearEmptiesTheLogNotTheCounters()
    {
        LineMonitor monitor;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrafficLogWindow window(monitor, boxes, gate);
        monitor.Record(Exchange(pollReply));
        window.Refresh();
        // Clearing must empty the monitor's ring as well as the rows: otherwise the next refresh
        // would bring the old frames back.
        window.ClearButton()->click();
        QCOMPARE(window.Model().rowCount(), 0);
        QCOMPARE(monitor.Traffic().Size(), std::size_t(0));
        QCOMPARE(monitor.Counters().requests, quint64(1));
        // New traffic after the clear starts at row 0 again, with nothing left in front of it.
        monitor.Record(Exchange(exception));
        window.Refresh();
        QCOMPARE(window.Model().rowCount(), 2);
        QCOMPARE(window.Model().Frame(1).bytes, exception);
    }

    void faultsOnlyAndCopy()
    {
        LineMonitor monitor;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrafficLogWindow window(monitor, boxes, gate);
        // A good exchange before which two late bytes were thrown away. It gives three frames: the
        // discarded bytes, the request and the reply.
        ExchangeRecord stale = Exchange(pollReply);
        stale.discarded = Hex("01 54");
        monitor.Record(Exchange(pollReply));
        monitor.Record(Exchange(exception));
        monitor.Record(Exchange(QByteArray()));
        monitor.Record(stale);
        window.Refresh();
        QTableView* table = window.Table();
        // 2 frames for the good poll, 2 for the exception, 1 for the unanswered one and 3 for the
        // one with late bytes.
        QCOMPARE(table->model()->rowCount(), 8);
        // The filter acts on the table's model, which is why the rows are counted there and not in
        // window.Model().
        window.FaultsOnlyBox()->setChecked(true);
        // The exception reply, the unanswered request, the discarded bytes.
        QCOMPARE(table->model()->rowCount(), 3);
        table->selectAll();
        // Rows are separated by line feeds and cells by tabs; empty parts are skipped, so a line
        // end after the last row does not count as a row. The checks look at the ends of the
        // lines, since each line begins with the time of recording.
        const QStringList lines = window.SelectedRowsText().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith("\t收\t5\t 02 83 02 30 F1\t异常应答 02：非法数据地址\t46.9"));
        QVERIFY(lines[1].endsWith("\t发\t8\t 02 03 00 00 00 10 44 35\t无应答\t"));
        QVERIFY(lines[2].endsWith("\t收\t2\t 01 54\t发送前丢弃的迟到字节：2 字节\t"));
        window.findChild<QPushButton*>("cmdCopy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), window.SelectedRowsText());
        window.FaultsOnlyBox()->setChecked(false);
        QCOMPARE(table->model()->rowCount(), 8);
    }

    // Errors only follows the batches while it is on, and finds what came while it was off.
    void faultsOnlyFollowsTheBatches()
    {
        LineMonitor monitor(6);
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrafficLogWindow window(monitor, boxes, gate);
        QTableView* table = window.Table();
        monitor.Record(Exchange(exception));
        window.Refresh();
        window.FaultsOnlyBox()->setChecked(true);
        QCOMPARE(table->model()->rowCount(), 1);
        // The filter is on while this fault comes; the next batch must add it to the filtered
        // rows.
        monitor.Record(Exchange(QByteArray()));
        window.Refresh();
        QCOMPARE(table->model()->rowCount(), 2);
        window.FaultsOnlyBox()->setChecked(false);
        // The first exception falls out of the ring, two faults come.
        monitor.Record(Exchange(pollReply));
        monitor.Record(Exchange(exception));
        monitor.Record(Exchange(QByteArray()));
        // This batch comes with the filter off. Of eight frames the last six remain: the
        // unanswered poll, a good exchange, the exception's two frames and another unanswered
        // poll, so three of them are faults.
        window.Refresh();
        QCOMPARE(table->model()->rowCount(), 6);
        window.FaultsOnlyBox()->setChecked(true);
        // Checks which faults are shown and in what order, not just how many: a filter that kept
        // its old result would still begin with the exception that is gone.
        QAbstractItemModel* shown = table->model();
        QCOMPARE(shown->rowCount(), 3);
        QCOMPARE(shown->index(0, TrafficModel::VerdictColumn).data().toString(), QStringLiteral("无应答"));
        QCOMPARE(shown->index(1, TrafficModel::Bytes).data().toString(), QStringLiteral(" 02 83 02 30 F1"));
        QCOMPARE(shown->index(2, TrafficModel::VerdictColumn).data().toString(), QStringLiteral("无应答"));
    }

    void savesEveryRowAsCsv()
    {
        LineMonitor monitor;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrafficLogWindow window(monitor, boxes, gate);
        monitor.Record(Exchange(pollReply));
        monitor.Record(Exchange(QByteArray()));
        window.Refresh();
        window.FaultsOnlyBox()->setChecked(true); // the file holds all rows all the same
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("通信记录.csv"));
        // The older text must not remain in part; the exact line count below would show it.
        QVERIFY(WriteFile(path, "an older file, replaced whole\r\n"));
        QVERIFY(window.SaveCsv(path));
        const QByteArray bytes = ReadBytes(path);
        // Line ends and times as in the recorded readings.
        QVERIFY(!bytes.contains('\r'));
        const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        // Three frames for two polls, since the second had no reply. Splitting after the final
        // line feed gives the empty fifth part.
        QCOMPARE(lines.size(), 5); // header, three rows, nothing after the last line end
        QCOMPARE(lines[0], QStringLiteral("time,direction,length,bytes,verdict,response_ms"));
        QVERIFY(lines[1].endsWith(",发,8, 02 03 00 00 00 10 44 35,,"));
        // Built from the reply's own bytes: upper-case hex with a space before each byte, as in
        // the table.
        QVERIFY(lines[2].endsWith(",收,37," + QString(pollReply.toHex(' ').toUpper()).prepend(' ') +
                                  ",正常,46.9"));
        QVERIFY(lines[3].endsWith(",发,8, 02 03 00 00 00 10 44 35,无应答,"));
        QCOMPARE(lines[4], QString());
        const QString time = lines[1].section(QLatin1Char(','), 0, 0);
        // The file holds the full local date and time of the frame, where the table has room for
        // less.
        QCOMPARE(time, IsoLocalTime(QDateTime::fromMSecsSinceEpoch(monitor.Traffic().At(0).wallMs)));
        QVERIFY2(QDateTime::fromString(time, Qt::ISODateWithMs).isValid(), qPrintable(time));
        // Characters 11 to 22 of yyyy-MM-ddTHH:mm:ss.zzz are the time of day with milliseconds,
        // which is what the table shows.
        QCOMPARE(window.Model().index(0, TrafficModel::Time).data().toString(), time.mid(11, 12));
        // The folder holds the saved file and nothing else, so no temporary file was left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("通信记录.csv")});
        QVERIFY(boxes.shown.isEmpty());
    }

    // A save that fails names the reason as recording does, leaves whatever
    // was there and no part of the new file. The folder "out" is where the
    // file goes: a full disk, a read-only one (binding root too), or a
    // folder left writable with the file's name taken by a folder or a
    // missing folder on the way.
    void failedSaveSaysWhyAndLeavesNothing_data()
    {
        // Which file system to mount on "out"; empty means a plain writable folder.
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << "full"
                                   << "log.csv" << FilesTexts::ReasonDiskFull();
        QTest::newRow("full disk, an older file kept") << "full"
                                                       << "old.csv" << FilesTexts::ReasonDiskFull();
        QTest::newRow("no permission") << "read-only"
                                       << "log.csv" << FilesTexts::ReasonNotWritable();
        // The file's name is already taken by a folder, which the test creates when it mounts
        // nothing.
        QTest::newRow("a folder in place of the file") << ""
                                                       << "folder.csv" << FilesTexts::ReasonIsFolder();
        QTest::newRow("a path in a missing folder") << ""
                                                    << "missing/log.csv" << FilesTexts::ReasonFolderGone();
    }

    void failedSaveSaysWhyAndLeavesNothing()
    {
        QFETCH(QString, disk);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out"));
        // Declared after dir and so destroyed before it, while the folder it was mounted on still
        // exists.
        std::unique_ptr<Mount> mount;
        if (!disk.isEmpty()) {
            // Small enough to be filled in a moment. Where mounting is not allowed, as it usually
            // is not without root, the test is skipped instead of failed.
            mount = std::make_unique<Mount>(out, disk == "read-only" ? MS_RDONLY : 0, "size=64k");
            if (!mount->Mounted())
                QSKIP(qPrintable(QStringLiteral("cannot mount a 64 KiB tmpfs here (%1)").arg(mount->Why())));
        } else {
            // One call makes both "out" and the folder that stands in the file's way.
            QVERIFY(QDir().mkpath(QDir(out).filePath(QStringLiteral("folder.csv"))));
        }
        if (disk == "full") {
            // Written before the disk is filled, as there would be no room for it afterwards.
            QVERIFY(WriteFile(QDir(out).filePath(QStringLiteral("old.csv")), "older rows\n"));
            // Filled to the last page: the rows find no room, whatever their size.
            QFile filler(QDir(out).filePath(QStringLiteral("filler")));
            // Unbuffered, so that each write goes to the disk and reports what it could place.
            // With a buffer the writes would seem to succeed and the loop below would miss the end
            // of the space.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            // Stops at the first write that is short or fails; 64 KiB takes at most sixteen of
            // these blocks.
            while (filler.write(block) == block.size()) {
            }
        }
        // Taken after the filling, so the filler is part of it. The same list after the failed
        // save proves that no partial file was added and none was removed.
        const QStringList before = QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        const QByteArray old = ReadBytes(QDir(out).filePath(QStringLiteral("old.csv")));

        LineMonitor monitor;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrafficLogWindow window(monitor, boxes, gate);
        // A hundred answered polls give 200 rows, the number the row label must still show after
        // the failure.
        for (int i = 0; i < 100; ++i)
            monitor.Record(Exchange(pollReply));
        window.Refresh();
        const QString path = QDir(out).filePath(name);
        QVERIFY(!window.SaveCsv(path));
        QCOMPARE(boxes.shown.size(), 1);
        // The message names the path with the platform's separators together with the expected
        // reason, and exactly one box is raised.
        QCOMPARE(boxes.shown[0].prompt, DiagnosticsTexts::SaveFailed(QDir::toNativeSeparators(path), reason));
        QCOMPARE(boxes.shown[0].icon, MessageIcon::Warning);
        QCOMPARE(QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
        QCOMPARE(ReadBytes(QDir(out).filePath(QStringLiteral("old.csv"))), old);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblRows"))->text(),
                 DiagnosticsTexts::RowCount(200, 10000));
    }

    void stationTable()
    {
        LineMonitor monitor;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrafficLogWindow window(monitor, boxes, gate);
        monitor.Record(Exchange(pollReply));
        // A second station, number 5 in the request's first byte, which does not answer.
        monitor.Record(Exchange({}, Hex("05 03 00 00 00 10 45 82")));
        window.findChild<QPushButton*>("cmdStations")->click();
        window.Refresh();
        QAbstractItemModel* stations = window.StationTable()->model();
        QCOMPARE(stations->rowCount(), 2);
        auto cell = [&](int row, int column) { return stations->index(row, column).data().toString(); };
        QCOMPARE(cell(0, 0), QStringLiteral("2"));
        QCOMPARE(cell(0, 1), QStringLiteral("1"));
        QCOMPARE(cell(0, 2), QStringLiteral("1"));
        // A station with one reply has a single time to show, so both time columns give 46.9.
        QCOMPARE(cell(0, 6), QStringLiteral("46.9"));
        QCOMPARE(cell(0, 7), QStringLiteral("46.9"));
        QCOMPARE(cell(1, 0), QStringLiteral("5"));
        QCOMPARE(cell(1, 3), QStringLiteral("1"));
        // Without a reply there is no time: a dash, as in the status bar, and not 0.
        QCOMPARE(cell(1, 6), QStringLiteral("-"));
    }

    // A text too wide for its cell is laid out only as far as it shows; the
    // same text in a wider cell, or aligned right, shows as if laid out whole.
    void cellTextsShowAsFarAsTheCellIsWide_data()
    {
        // The width of a first drawing by the same delegate. Whatever it keeps from that one must
        // not spoil the second, whether the cell grows or shrinks.
        QTest::addColumn<int>("firstWidth");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("right");
        QTest::newRow("narrow") << 120 << 120 << false;
        QTest::newRow("narrow, then wider") << 60 << 300 << false;
        QTest::newRow("wide, then narrow") << 300 << 60 << false;
        QTest::newRow("aligned right") << 60 << 120 << true;
        QTest::newRow("wide enough for all") << 60 << 2000 << false;
    }

    void cellTextsShowAsFarAsTheCellIsWide()
    {
        QFETCH(int, firstWidth);
        QFETCH(int, width);
        QFETCH(bool, right);
        QStandardItemModel model(1, 1);
        auto* item = new QStandardItem(QString(pollReply.toHex(' ').toUpper()).prepend(' '));
        if (right)
            item->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        // The model takes ownership of the item; the pointer stays good for reading the text as
        // long as the model lives.
        model.setItem(0, 0, item);
        const QModelIndex index = model.index(0, 0);
        // Draws the cell as a view would, but into an image of fixed height, font and colours, so
        // that two results can be compared pixel for pixel.
        const auto draw = [&](const PlainTextDelegate& delegate, int cellWidth) {
            QImage image(cellWidth, 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QStyleOptionViewItem option;
            option.rect = image.rect();
            option.font = QFont(QStringLiteral("DejaVu Sans"), 9);
            option.palette = QPalette(Qt::black, Qt::white);
            QPainter painter(&image);
            delegate.paint(&painter, option, index);
            return image;
        };
        // What a text laid out whole shows: a cell of the same font, clipped by hand.
        const auto whole = [&](int cellWidth) {
            QImage image(cellWidth, 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            const QFont font(QStringLiteral("DejaVu Sans"), 9);
            QStaticText text(item->text());
            text.setTextFormat(Qt::PlainText);
            // Laid out with the font it is drawn in, so that size() below gives the width the
            // right alignment needs.
            text.prepare(QTransform(), font);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // Three pixels stay free on either side, and the clip keeps the text out of them.
            const QRect room = image.rect().adjusted(3, 0, -3, 0);
            painter.setClipRect(room);
            // QRect::right() is the last pixel inside, so 1 is added to get the edge. In a cell of
            // 120 the room runs from 3 to 116 and the text ends at 117. A text wider than the room
            // then starts left of it and shows its end instead of its beginning.
            const qreal x = right ? room.right() + 1 - text.size().width() : room.left();
            painter.drawStaticText(QPointF(x, (room.height() - text.size().height()) / 2), text);
            return image;
        };
        PlainTextDelegate delegate;
        // The image is thrown away; this drawing is there to leave the delegate with the text as
        // laid out for the first width.
        draw(delegate, firstWidth);
        QCOMPARE(draw(delegate, width), whole(width));
    }

    // The log's Chinese is drawn in the main window's face, loaded already,
    // at its size; its header titles too, in the same weight.
    void drawnInTheMainWindowsFace()
    {
        QWidget main;
        // Set before the log window is built, which is given this widget as its parent and has to
        // use its font.
        main.setFont(QFont(QStringLiteral("Noto Serif CJK SC"), 11));
        LineMonitor monitor;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        auto* window = new TrafficLogWindow(monitor, boxes, gate, &main);
        for (QWidget* widget :
             std::initializer_list<QWidget*>{window->Table(), window->StationTable(),
                                             window->Table()->horizontalHeader(), window->PauseButton()}) {
            // The main face need only be among the families, so further ones may stand beside it.
            QVERIFY2(widget->font().families().contains(main.font().family()),
                     qPrintable(widget->objectName()));
            QCOMPARE(widget->font().pointSize(), 11);
            QVERIFY(!widget->font().bold());
        }
    }

    // Every frame shows whole: a poll's reply at once, a longer one once it
    // comes, and the column never narrows again for shorter ones.
    void framesShowWhole_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("a poll's reply") << 37;
        QTest::newRow("the longest frame of the line") << 256;
    }
    void framesShowWhole()
    {
        QFETCH(int, length);
        LineMonitor monitor;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrafficLogWindow window(monitor, boxes, gate);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The content is of no matter here, just its length; a reply that is not a valid one still
        // gets its row.
        monitor.Record(Exchange(QByteArray(length, '\xDB')));
        window.Refresh();
        QTableView* table = window.Table();
        // The request takes row 0, so the reply is the last row.
        const int row = window.Model().rowCount() - 1;
        const QString bytes = window.Model().RowTexts(row).value(TrafficModel::Bytes);
        // A space and two hex digits for each byte: 111 characters for 37 bytes, 768 for 256. This
        // makes sure the model itself has not shortened the text.
        QCOMPARE(bytes.size(), 3 * length);
        const int width = table->columnWidth(TrafficModel::Bytes);
        // The 6 are the three free pixels at either side of a cell; without them the last digits
        // would be cut although the text seemed to fit.
        QVERIFY2(table->fontMetrics().horizontalAdvance(bytes) + 6 <= width,
                 qPrintable(QString::number(width)));
        // A reply of 37 bytes after one as long or longer: the column must keep its width to the
        // pixel.
        monitor.Record(Exchange(pollReply));
        window.Refresh();
        QCOMPARE(table->columnWidth(TrafficModel::Bytes), width);
    }

    // The window opens wide enough for every column of both tables: a response
    // time cut to its first digit reads as another number.
    void opensWithEveryColumnInView()
    {
        LineMonitor monitor;
        RecordingMessageBoxes boxes;
        ExchangeGate gate;
        TrafficLogWindow window(monitor, boxes, gate);
        monitor.Record(Exchange(pollReply));
        // Pressed before the window is shown, so that its opening size has to make room for the
        // station table as well.
        window.findChild<QPushButton*>("cmdStations")->click();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Refresh();
        for (QTableView* table : {window.Table(), window.StationTable()}) {
            const QHeaderView* header = table->horizontalHeader();
            const int last = header->count() - 1;
            // The last column's right edge must lie within the visible part; a scroll range of 0
            // below confirms that nothing is left to scroll to.
            QVERIFY2(header->sectionViewportPosition(last) + header->sectionSize(last) <=
                         table->viewport()->width(),
                     qPrintable(table->objectName()));
            QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
            const QFontMetrics metrics = table->fontMetrics();
            for (int column = 0; column <= last; ++column) {
                const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
                // A column may be in view and still too narrow for its title, so each title is
                // measured against its own column.
                QVERIFY2(header->sectionSize(column) >= metrics.horizontalAdvance(title),
                         qPrintable(table->objectName() + QLatin1Char(' ') + title));
            }
        }
    }
};

QTEST_MAIN(TestTrafficLog)
#include "test_traffic_log.moc"
