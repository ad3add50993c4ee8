/*
 * Checks that cyclic polls keep reaching the instrument while a message box or file dialog, opened
 * by a click during a poll's wait, stays open. Each data row pairs one way of opening it with one
 * delay. The first request text shown in the window schedules the click; the box or dialog is then
 * held until enough polls are logged, and their number is stored for the checks. Those checks run
 * in the test body, which also expects polling to continue afterwards.
 */
#include "DialogWatcher.h"
#include "WindowRig.h"
#include "ui/status/LineDiagnostics.h"
#include "ui/status/StatusBar.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

const QByteArray poll = Hex("02 03 00 00 00 10 44 35");
constexpr int Patience = 15000;         // ms
constexpr int PollsBehindTheDialog = 3; // the schedule went on, not one stray poll

enum class Opens { RangeWarning, TrafficLogSave, TrendSave };

// Compares whole frames, so a parameter write in the same log is not counted as a poll. The time
// is on the SimProcess::NowMicros() clock; 0 counts every poll so far.
int PollsSince(const WindowRig& rig, std::int64_t micros)
{
    const QList<SimEvent> requests = rig.RequestEvents();
    return static_cast<int>(std::count_if(requests.cbegin(), requests.cend(), [&](const SimEvent& e) {
        return e.bytes == poll && e.micros >= micros;
    }));
}

} // namespace

// A click that lands inside a poll's wait and opens a box or a file dialog:
// the cyclic polls go on behind it for as long as it stays open.
class TestE2eDialogs : public QObject {
    Q_OBJECT

private slots:
    void pollingGoesOnBehindIt_data()
    {
        QTest::addColumn<Opens>("opens");
        QTest::addColumn<int>("intoTheWaitMs");
        // Early, midway and late in a poll's wait of about 200 ms.
        for (const int ms : {5, 100, 190}) {
            QTest::addRow("range warning, %d ms into the wait", ms) << Opens::RangeWarning << ms;
            QTest::addRow("traffic log CSV, %d ms into the wait", ms) << Opens::TrafficLogSave << ms;
            QTest::addRow("trend picture, %d ms into the wait", ms) << Opens::TrendSave << ms;
        }
    }
    void pollingGoesOnBehindIt()
    {
        QFETCH(Opens, opens);
        QFETCH(int, intoTheWaitMs);
        WindowRig rig;
        QVERIFY(rig.Start());
        MainWindowControls& c = rig.c();
        rig.window->show();

        QPushButton* target = nullptr;
        switch (opens) {
        case Opens::RangeWarning:
            // One below the 2000 to 20000 range that the warning states.
            c.txtVoltageA[1]->setText(QStringLiteral("1999"));
            target = c.CmdWrite[1];
            break;
        case Opens::TrafficLogSave: {
            rig.probe().Diagnostics().Bar()->LogButton()->click();
            auto* log = rig.window->findChild<QWidget*>(QStringLiteral("frmTrafficLog"));
            QVERIFY(log);
            target = log->findChild<QPushButton*>(QStringLiteral("cmdSave"));
            break;
        }
        case Opens::TrendSave: {
            rig.window->findChild<QPushButton*>(QStringLiteral("cmdTrend"))->click();
            auto* trend = rig.window->findChild<QWidget*>(QStringLiteral("frmTrend"));
            QVERIFY(trend);
            target = trend->findChild<QPushButton*>(QStringLiteral("cmdSavePicture"));
            break;
        }
        }
        QVERIFY(target);

        // 0 means nothing has opened yet, and -1 below means nothing has closed yet; the handlers
        // and the final wait rely on both.
        std::int64_t opened = 0;
        int pollsWhileOpen = -1;
        // The wait keeps processing events, so the poll timer can run inside it. On a timeout the
        // macro leaves only this lambda; closed() still records the low count, and the test body
        // then fails on it. A later box returns at once.
        const auto holdOpen = [&] {
            if (opened != 0)
                return;
            opened = SimProcess::NowMicros();
            QTRY_VERIFY_WITH_TIMEOUT(PollsSince(rig, opened) >= PollsBehindTheDialog, Patience);
        };
        const auto closed = [&] { pollsWhileOpen = PollsSince(rig, opened); };
        rig.boxes.onShow = [&] {
            holdOpen();
            closed();
        };
        // A file dialog is watched and closed from its own event loop.
        const DialogWatcher watcher([&](QFileDialog& dialog) {
            if (opened == 0)
                opened = SimProcess::NowMicros();
            // The time limit (15000 ms, or 15,000,000 µs) also rejects the dialog, so stalled
            // polling ends in a failed count rather than a dialog that never closes.
            if (PollsSince(rig, opened) >= PollsBehindTheDialog
                || SimProcess::NowMicros() - opened > std::int64_t{Patience} * 1000) {
                closed();
                dialog.reject();
            }
        });

        // The click comes a while after a poll's request is shown, while it waits for the reply.
        bool clicked = false;
        connect(c.txtCommand, &QLineEdit::textChanged, this, [&](const QString& text) {
            // Lets one click through, and skips the change that empties the box, since no request
            // is waiting then.
            if (clicked || text.isEmpty() || pollsWhileOpen >= 0)
                return;
            clicked = true;
            // A coarse timer may be 5% off, which could push 190 ms to 199.5 ms, practically the
            // end of the wait.
            QTimer::singleShot(intoTheWaitMs, Qt::PreciseTimer, this, [&] { target->click(); });
        });
        c.txtTimerSet[0]->setText(QStringLiteral("250"));
        c.cmdOneM->click();

        // Twice the patience, as the box or dialog alone may use up one before its count is
        // recorded.
        QTRY_VERIFY_WITH_TIMEOUT(pollsWhileOpen >= 0, 2 * Patience);
        QVERIFY2(pollsWhileOpen >= PollsBehindTheDialog, qPrintable(QString::number(pollsWhileOpen)));
        if (opens == Opens::RangeWarning) {
            // The write still goes out once the warning is closed.
            QTRY_VERIFY_WITH_TIMEOUT(PollsSince(rig, 0) > 0 && [&] {
                // Row 1 starts at register 0x38, seven after the 0x31 of row 0; matching the
                // prefix leaves the written values open.
                const QList<QByteArray> requests = rig.Requests();
                return std::any_of(requests.cbegin(), requests.cend(),
                                   [](const QByteArray& r) { return r.startsWith(Hex("02 10 00 38 00 07")); });
            }(), Patience);
        }
        // And the polls go on after it.
        const std::int64_t after = SimProcess::NowMicros();
        QTRY_VERIFY_WITH_TIMEOUT(PollsSince(rig, after) >= 2, Patience);
        c.cmdStopOnce->click();
    }
};

QTEST_MAIN(TestE2eDialogs)
#include "test_e2e_dialogs.moc"
