// The boxes that change with every poll fill their own background: the
// window looks the same, pixel for pixel, as when the controls behind them
// paint that place, and a changed box repaints nothing but itself.
#include "ui/Fonts.h"
#include "ui/MainWindowControls.h"
#include "ui/status/StatusBar.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <map>

namespace {

// The main window's controls above the status bar, as the console stacks them.
struct Window {
    QWidget widget;
    MainWindowControls c = BuildMainWindowControls(&widget);
    StatusBar* bar = new StatusBar(&widget);

    Window()
    {
        widget.setFixedSize(widget.width(), widget.height() + StatusBar::BarHeight);
        bar->setGeometry(0, widget.height() - StatusBar::BarHeight, widget.width(), StatusBar::BarHeight);
    }

    // The boxes that change with every poll.
    QList<QWidget*> PollBoxes() const
    {
        QList<QWidget*> boxes{c.txtCommand, c.lblCounter};
        for (QLineEdit* reading : c.txtValue1)
            boxes << reading;
        for (const char* pane : {"lblRequests", "lblGood", "lblNoReply", "lblCheckErrors", "lblExceptions",
                                 "lblIncomplete", "lblOther", "lblResponse"})
            boxes << bar->findChild<QLabel*>(pane);
        return boxes;
    }
};

LineCounters Counts(std::uint64_t requests)
{
    LineCounters counters;
    counters.requests = requests;
    counters.good = 1230;
    counters.noReply = 4;
    return counters;
}

// The window as a poll leaves it: readings in black, both frame texts, the
// counter, a few counts.
void Fill(Window& w)
{
    for (int k = 0; k < 4; ++k) {
        QLineEdit* reading = w.c.txtValue1[static_cast<std::size_t>(k)];
        reading->setText(QStringLiteral("%1.%2").arg(12 + k).arg(34 + k));
        QPalette black = reading->palette();
        black.setColor(QPalette::Text, Qt::black);
        reading->setPalette(black);
    }
    w.c.txtCommand->setText(QStringLiteral("02 03 00 00 00 10 44 35 "));
    w.c.txtState->setPlainText(QStringLiteral(" 02 03 04 04 D2 09 29 E7 5B"));
    w.c.lblCounter->setText(QStringLiteral("1234"));
    w.bar->ShowCounters(Counts(1234));
}

QImage Drawn(Window& w)
{
    QCoreApplication::processEvents();
    return w.widget.grab().toImage();
}

// Counts the paint events of every widget of a window.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window)
    {
        for (QWidget* child : window->findChildren<QWidget*>())
            child->installEventFilter(this);
        window->installEventFilter(this);
    }

    std::map<QString, int> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted[watched->objectName().isEmpty() ? QString::fromLatin1(watched->metaObject()->className())
                                                      : watched->objectName()];
        return false;
    }
};

} // namespace

class TestOwnBackground : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterFontSubstitutes();
        QApplication::setCursorFlashTime(0);
    }

    // Drawn with the boxes' own fill and again with the places behind them
    // painted by the controls there: not a pixel differs.
    void samePixelsAsPaintedBehind()
    {
        Window w;
        w.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
        Fill(w);
        const QImage own = Drawn(w);
        for (QWidget* box : w.PollBoxes()) {
            QVERIFY(box->autoFillBackground());
            box->setAutoFillBackground(false);
            if (qobject_cast<QLineEdit*>(box))
                box->setBackgroundRole(QPalette::Base);
        }
        const QImage behind = Drawn(w);
        QCOMPARE(own.size(), behind.size());
        int differing = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x)
                differing += own.pixel(x, y) != behind.pixel(x, y);
        QCOMPARE(differing, 0);
    }

    void aChangedBoxRepaintsItselfAlone_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("sent frame") << "txtCommand";
        QTest::newRow("reading") << "txtValue1(2)";
        QTest::newRow("poll counter") << "lblCounter";
        QTest::newRow("request count") << "lblRequests";
    }
    void aChangedBoxRepaintsItselfAlone()
    {
        QFETCH(QString, box);
        Window w;
        w.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
        Fill(w);
        QCoreApplication::processEvents();
        PaintCounter counter(&w.widget);
        if (box == "lblRequests") {
            w.bar->ShowCounters(Counts(1235));
        } else if (auto* line = w.widget.findChild<QLineEdit*>(box)) {
            line->setText(QStringLiteral("98.76"));
        } else {
            w.widget.findChild<QLabel*>(box)->setText(QStringLiteral("1235"));
        }
        QTRY_COMPARE(counter.painted[box], 1);
        QCoreApplication::processEvents();
        QCOMPARE(counter.painted.size(), std::size_t(1));
    }
};

QTEST_MAIN(TestOwnBackground)
#include "test_own_background.moc"
