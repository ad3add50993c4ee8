// The window's cheaper ways to paint draw the same pixels. The boxes that
// change with every poll fill their own background: the window looks as when
// the controls behind them paint that place, and a changed box repaints
// nothing but itself. The received-frame box keeps its shaped text and draws
// it as a box that shapes it anew.
#include "ui/Fonts.h"
#include "ui/MainWindowControls.h"
#include "ui/ShapedTextKeeper.h"
#include "ui/status/StatusBar.h"

#include <QApplication>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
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

int Differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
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

class TestSamePixels : public QObject {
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
        QCOMPARE(Differing(own, Drawn(w)), 0);
    }

    // Texts a reply leaves, one that wraps, and the box emptied again; then
    // the box scrolled to its second line and given a new font.
    void keptTextDrawsAsShapedAnew_data()
    {
        QTest::addColumn<QStringList>("texts");
        const QString reply = QStringLiteral(" 02 03 20 04 BD 09 29 0D 81 11 DC 00 00 00 00 00 00 00 00 00 00"
                                             " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 E7 5B");
        QTest::newRow("a reply") << QStringList{reply};
        QTest::newRow("wrapped") << QStringList{reply + reply + reply};
        QTest::newRow("emptied") << QStringList{reply, QString()};
        QTest::newRow("replaced") << QStringList{reply, QString(), QStringLiteral(" 02 83 02 C0 F1")};
    }
    void keptTextDrawsAsShapedAnew()
    {
        QFETCH(QStringList, texts);
        Window w;
        // A box as the toolkit makes it, in the same place.
        auto* anew = new QPlainTextEdit(w.c.Frame1);
        anew->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        anew->setGeometry(w.c.txtState->geometry());
        w.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
        for (QPlainTextEdit* box : {w.c.txtState, static_cast<QPlainTextEdit*>(anew)})
            for (const QString& text : texts)
                box->setPlainText(text);
        QCOMPARE(w.c.txtState->toPlainText(), anew->toPlainText());
        QCoreApplication::processEvents();
        QCOMPARE(Differing(w.c.txtState->grab().toImage(), anew->grab().toImage()), 0);

        for (QPlainTextEdit* box : {w.c.txtState, static_cast<QPlainTextEdit*>(anew)}) {
            box->verticalScrollBar()->setValue(1);
            box->setFont(QFont(QStringLiteral("宋体"), 12));
        }
        QCoreApplication::processEvents();
        QCOMPARE(Differing(w.c.txtState->grab().toImage(), anew->grab().toImage()), 0);
    }
};

QTEST_MAIN(TestSamePixels)
#include "test_same_pixels.moc"
