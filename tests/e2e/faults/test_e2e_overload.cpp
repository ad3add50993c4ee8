#include "WindowRig.h"
#include "exchange/ExchangeRecords.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstddef>
#include <random>

namespace {

const QStringList validRow = {"10000", "0", "0", "5000", "0", "1000", "4"};

// What the window did, in the order it happened on the window thread: clicks
// (with whether an exchange was under way), ticks of the two timers and every
// request as it went out (txtCommand is set right after the write).
struct Entry {
    enum class Kind { Click, PollTick, BatchTick, Sent, ReadBack };
    Kind kind;
    QString key; // Click: the control; Sent: the control whose request it is
    bool busy = false;
    QByteArray bytes;
    std::int64_t micros = 0;
};

QString KeyOf(const QByteArray& request)
{
    const int channel = (quint8(request[3]) - 49) / 7;
    if (quint8(request[1]) == 16)
        return QStringLiteral("CmdWrite(%1)").arg(channel);
    if (quint8(request[3]) >= 49)
        return QStringLiteral("cmdRead(%1)").arg(channel);
    return QStringLiteral("comDoOnce");
}

class Journal : public QObject {
public:
    Journal(WindowRig& rig) : rig_(rig)
    {
        rig.c().Timer2->installEventFilter(this);
        rig.c().Timer1->installEventFilter(this);
        connect(rig.c().txtCommand, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!text.isEmpty())
                Add(Entry::Kind::Sent, KeyOf(QByteArray::fromHex(text.toLatin1())), false,
                    QByteArray::fromHex(text.toLatin1()));
        });
        // The read-back after a write shows in no box: it is told as a record,
        // at its end, stamped with the moment its request went out.
        connect(&rig.probe().Records(), &ExchangeRecords::Ended, this, [this](const ExchangeRecord& record) {
            if (record.kind == ExchangeKind::ParameterReadBack)
                entries.append({Entry::Kind::ReadBack, QString(), false, record.request,
                                record.timing.written.value_or(0)});
        });
    }

    void Click(QPushButton* button)
    {
        Add(Entry::Kind::Click, button->objectName(), rig_.probe().Gate().Busy());
        button->click();
    }

    QList<Entry> entries;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            Add(watched == rig_.c().Timer2 ? Entry::Kind::PollTick : Entry::Kind::BatchTick, QString(),
                rig_.probe().Gate().Busy());
        return false;
    }

private:
    void Add(Entry::Kind kind, const QString& key, bool busy, const QByteArray& bytes = {})
    {
        entries.append({kind, key, busy, bytes, SimProcess::NowMicros()});
    }

    WindowRig& rig_;
};

struct Figures {
    int clicks = 0;
    int collapsed = 0;
    int served = 0;
    int tickPolls = 0;
    int batchRequests = 0;
};

// Checks the journal against the gate's rules. A click that finds the gate
// free runs at once; one that finds it held is queued, unless a click of the
// same control is already queued and not yet started: then the two are one.
// Queued clicks run in order of arrival, before any further poll tick. A
// tick that finds the gate free sends its poll at once. Requests of batchKind
// ("cmdRead" or "CmdWrite") are the batch's, all others are clicks'.
void CheckJournal(const QList<Entry>& entries, const QString& batchKind, QStringList& batchRequests,
                  Figures& figures)
{
    QStringList queued;
    QString runsNow;      // a click that found the gate free: its request is the next one
    bool tickNow = false; // a poll tick that found the gate free
    for (const Entry& entry : entries) {
        switch (entry.kind) {
        case Entry::Kind::Click:
            ++figures.clicks;
            if (!entry.busy) {
                QVERIFY2(queued.isEmpty() && runsNow.isEmpty(), "the gate was free with clicks still queued");
                runsNow = entry.key;
            } else if (queued.contains(entry.key)) {
                ++figures.collapsed;
            } else {
                queued.append(entry.key);
            }
            break;
        case Entry::Kind::PollTick:
            if (!entry.busy) {
                QVERIFY2(queued.isEmpty(), "a poll tick found the gate free with clicks still queued");
                tickNow = true;
            }
            break;
        case Entry::Kind::BatchTick:
        case Entry::Kind::ReadBack:
            break;
        case Entry::Kind::Sent:
            if (tickNow) {
                QCOMPARE(entry.key, QStringLiteral("comDoOnce"));
                tickNow = false;
                ++figures.tickPolls;
            } else if (entry.key.startsWith(batchKind)) {
                batchRequests << entry.key;
                ++figures.batchRequests;
            } else if (!runsNow.isEmpty()) {
                QCOMPARE(entry.key, runsNow);
                runsNow.clear();
                ++figures.served;
            } else {
                QVERIFY2(!queued.isEmpty(), qPrintable(entry.key + " went out without a click"));
                QCOMPARE(entry.key, queued.first());
                queued.removeFirst();
                ++figures.served;
            }
            break;
        }
    }
    QVERIFY2(queued.isEmpty(), qPrintable(queued.join(' ') + " never served"));
    QVERIFY(runsNow.isEmpty());
}

} // namespace

// Cyclic polling at 20 ms, far faster than an exchange lasts, while clicks and
// two batches come in at random moments.
class TestE2eOverload : public QObject {
    Q_OBJECT

private:
    // Clicks of the single poll and of the rows of rowButtons at random moments
    // over spreadMs, two of them as double clicks; then the batch must end.
    // Returns how long the batch took, in ms.
    qint64 RunPhase(WindowRig& rig, Journal& journal, QPushButton* batchButton,
                    const std::array<QPushButton*, 4>& rowButtons, std::mt19937& random, int spreadMs)
    {
        QElapsedTimer phase;
        phase.start();
        const qsizetype first = journal.entries.size();
        batchButton->click();
        std::uniform_int_distribution<int> when(100, spreadMs);
        std::uniform_int_distribution<int> which(0, 4);
        qsizetype clicks = 0;
        for (int i = 0; i < 12; ++i) {
            const int at = when(random);
            const int control = which(random);
            QPushButton* button =
                control == 4 ? rig.c().comDoOnce : rowButtons.at(static_cast<std::size_t>(control));
            const bool twice = i % 6 == 5;
            QTimer::singleShot(at, rig.window.get(), [&journal, button, twice] {
                journal.Click(button);
                if (twice)
                    journal.Click(button);
            });
            clicks += twice ? 2 : 1;
        }
        static_cast<void>(QTest::qWaitFor([&] { return !rig.c().Timer1->isActive(); }, 20000));
        const qint64 took = phase.elapsed();
        int ticks = 0;
        int held = 0;
        for (const Entry& entry : journal.entries.mid(first)) {
            if (entry.kind == Entry::Kind::BatchTick) {
                ++ticks;
                held += entry.busy ? 1 : 0;
            }
        }
        qInfo("%s: %lld ms, %d batch ticks, %d of them found an exchange under way",
              qPrintable(batchButton->objectName()), took, ticks, held);
        if (rig.c().Timer1->isActive())
            return took;
        // Every click has fired. Out here, between exchanges, whatever queue
        // they made has run: a queued click runs right after the exchange it met.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                return std::count_if(journal.entries.cbegin() + first, journal.entries.cend(),
                                     [](const Entry& entry) { return entry.kind == Entry::Kind::Click; }) ==
                       clicks;
            },
            20000));
        return took;
    }

private slots:
    void clicksAndBatchesDuringFastCyclingNeverOverlap()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        MainWindowControls& c = rig.c();
        for (int Index = 0; Index < 4; ++Index)
            SetParameterRow(c, Index, validRow);
        Journal journal(rig);

        // The window stays responsive: a 10 ms probe keeps firing through every wait.
        QTimer probe;
        probe.setInterval(10);
        QElapsedTimer sinceProbe;
        qint64 longestProbeGap = 0;
        QObject::connect(&probe, &QTimer::timeout,
                         [&] { longestProbeGap = std::max(longestProbeGap, sinceProbe.restart()); });
        sinceProbe.start();
        probe.start();

        c.txtTimerSet[0]->setText("20");
        c.cmdOneM->click();
        std::mt19937 random(2810);

        // Reads by the batch, writes by clicks.
        const qint64 readBatchMs = RunPhase(rig, journal, c.cmdReadAll, c.CmdWrite, random, 2000);
        QVERIFY2(!c.Timer1->isActive(), "the read batch did not end within 20 s");
        QCOMPARE(rig.probe().Batch().BatchChannel(), std::int16_t(4));
        const int split = int(journal.entries.size());
        // Writes by the batch, reads by clicks.
        const qint64 writeBatchMs = RunPhase(rig, journal, c.cmdWriteAll, c.cmdRead, random, 2000);
        QVERIFY2(!c.Timer1->isActive(), "the write batch did not end within 20 s");
        QCOMPARE(rig.probe().Batch().BatchChannel(), std::int16_t(4));

        c.cmdStopOnce->click();
        probe.stop();
        QVERIFY(!rig.probe().Gate().Busy());
        QVERIFY(!rig.probe().Cycling());

        const QList<Entry> entries = journal.entries;
        QStringList readBatch;
        QStringList writeBatch;
        Figures readPhase;
        Figures writePhase;
        CheckJournal(entries.mid(0, split), QStringLiteral("cmdRead"), readBatch, readPhase);
        if (QTest::currentTestFailed())
            return;
        CheckJournal(entries.mid(split), QStringLiteral("CmdWrite"), writeBatch, writePhase);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(readBatch, (QStringList{"cmdRead(0)", "cmdRead(1)", "cmdRead(2)", "cmdRead(3)"}));
        QCOMPARE(writeBatch, (QStringList{"CmdWrite(0)", "CmdWrite(1)", "CmdWrite(2)", "CmdWrite(3)"}));

        // What went out is what reached the instrument, one request at a time.
        QList<Entry> out;
        for (const Entry& entry : entries) {
            if (entry.kind == Entry::Kind::Sent || entry.kind == Entry::Kind::ReadBack)
                out << entry;
        }
        std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.micros < b.micros; });
        QList<QByteArray> sent;
        QList<std::int64_t> sentAt;
        for (const Entry& entry : out) {
            sent << entry.bytes;
            sentAt << entry.micros;
        }
        const QList<SimEvent> requests = rig.RequestEvents();
        QCOMPARE(rig.Requests(), sent);
        std::int64_t shortestSent = INT64_MAX;
        std::int64_t shortestArrival = INT64_MAX;
        for (int i = 1; i < sent.size(); ++i) {
            // The console waits 200 ms (whole milliseconds of the tick count) before the next request.
            shortestSent = std::min(shortestSent, sentAt[i] - sentAt[i - 1]);
            QVERIFY2(sentAt[i] - sentAt[i - 1] >= 198000,
                     qPrintable(QStringLiteral("requests %1 and %2 sent %3 us apart")
                                    .arg(i - 1)
                                    .arg(i)
                                    .arg(sentAt[i] - sentAt[i - 1])));
            // At the instrument, scheduling of both processes blurs this; an overlap would be a few ms.
            shortestArrival = std::min(shortestArrival, requests[i].micros - requests[i - 1].micros);
            QVERIFY2(requests[i].micros - requests[i - 1].micros >= 150000,
                     qPrintable(QStringLiteral("requests %1 and %2 arrived %3 us apart")
                                    .arg(i - 1)
                                    .arg(i)
                                    .arg(requests[i].micros - requests[i - 1].micros)));
        }
        QVERIFY(rig.sim.Errors().isEmpty());
        QVERIFY2(longestProbeGap < 1000, qPrintable(QString::number(longestProbeGap)));

        // Still answers at once: the gate is free, a single poll runs in the click.
        const qsizetype before = rig.Requests().size();
        c.comDoOnce->click();
        QCOMPARE(rig.Requests().size(), before + 1);

        qInfo("requests %d, tick polls %d, clicks %d (collapsed %d, served %d), batch requests %d",
              int(sent.size()), readPhase.tickPolls + writePhase.tickPolls,
              readPhase.clicks + writePhase.clicks, readPhase.collapsed + writePhase.collapsed,
              readPhase.served + writePhase.served, readPhase.batchRequests + writePhase.batchRequests);
        qInfo("batches took %lld ms (read) and %lld ms (write); four ticks of 600 ms are 2400 ms",
              readBatchMs, writeBatchMs);
        qInfo("shortest gap: sent %.1f ms, arrived %.1f ms; longest 10 ms probe gap %lld ms",
              double(shortestSent) / 1000, double(shortestArrival) / 1000, longestProbeGap);
    }
};

QTEST_MAIN(TestE2eOverload)
#include "test_e2e_overload.moc"
