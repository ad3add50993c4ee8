// The main window drawn with the panel copies of FrameCacheStyle is the same,
// pixel for pixel, as the window drawn by the toolkit's own style.
#include "ui/Fonts.h"
#include "ui/FrameCacheStyle.h"
#include "ui/MainWindowControls.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

struct Window {
    QWidget widget;
    MainWindowControls c = BuildMainWindowControls(&widget);
};

// The window as a poll leaves it: readings, frame texts, one box focused,
// one marked in red.
void Fill(Window& w, int page)
{
    w.c.SSTab1->setCurrentIndex(page);
    for (int k = 0; k < 4; ++k)
        w.c.txtValue1[static_cast<std::size_t>(k)]->setText(QStringLiteral("%1.%2").arg(12 + k).arg(34 + k));
    QPalette black = w.c.txtValue1[1]->palette();
    black.setColor(QPalette::Text, Qt::black);
    w.c.txtValue1[1]->setPalette(black);
    w.c.txtCommand->setText(QStringLiteral("02 03 00 00 00 10 44 35 "));
    w.c.txtStationID->setStyleSheet(QStringLiteral("background-color: rgb(255, 200, 200);"));
    w.c.txtTimerSet[0]->setFocus();
}

QImage Drawn(int page, QStyle* style)
{
    Window w;
    if (style)
        w.widget.setStyle(style);
    const QList<QWidget*> children = w.widget.findChildren<QWidget*>();
    if (style)
        for (QWidget* child : children)
            child->setStyle(style);
    w.widget.show();
    w.widget.activateWindow();
    // On a real X server the window becomes active when the server says so;
    // until then the focused box is drawn without its focus frame.
    if (!QTest::qWaitForWindowActive(&w.widget))
        qWarning("the window did not become active");
    Fill(w, page);
    QCoreApplication::processEvents();
    // Drawn twice: the second time from the copies.
    w.widget.grab();
    return w.widget.grab().toImage();
}

} // namespace

class TestFrameCacheStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterFontSubstitutes();
        // A steady text cursor: a blinking one would be drawn or not
        // depending on how long a slow machine took to reach the grab.
        QApplication::setCursorFlashTime(0);
    }

    void sameAsTheToolkitsStyle_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("实时采集") << 0;
        QTest::newRow("参数设置") << 1;
        QTest::newRow("仪器设置") << 2;
    }
    void sameAsTheToolkitsStyle()
    {
        QFETCH(int, page);
        const QImage own = Drawn(page, nullptr);
        FrameCacheStyle cached;
        const QImage copied = Drawn(page, &cached);
        QCOMPARE(copied.size(), own.size());
        int differing = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x)
                differing += own.pixel(x, y) != copied.pixel(x, y);
        QCOMPARE(differing, 0);
    }

    // As the console uses it: the style of the whole application. Last, since
    // it stays for every window made after it.
    void sameAsTheApplicationsStyle()
    {
        const QImage own = Drawn(0, nullptr);
        QApplication::setStyle(new FrameCacheStyle);
        const QImage copied = Drawn(0, nullptr);
        QCOMPARE(copied, own);
    }
};

QTEST_MAIN(TestFrameCacheStyle)
#include "test_frame_cache_style.moc"
