/*
 * Drives the telemetry status pane and its publish window through real widgets, against a real
 * broker process. Each test builds a config from a temporary folder, hands it to a Publisher, and
 * lets TelemetryControls show that publisher's state in a StatusBar. Clicking the pane opens the
 * window, which the helpers find among the application's top-level widgets and read label by
 * label. Network state arrives through the event loop, so those checks poll with a timeout.
 */
#include "Broker.h"

#include "telemetry/MqttConfig.h"
#include "telemetry/Publisher.h"
#include "texts/TelemetryTexts.h"
#include "ui/status/StatusBar.h"
#include "ui/telemetry/TelemetryControls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int Long = 30000;

// The file is flushed and closed as it leaves scope, so the text is on disk before the caller
// loads the config.
void WriteIni(const QString& folder, const QByteArray& text)
{
    QFile file(QDir(folder).filePath("mqtt.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QWidget* PublishWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == TelemetryTexts::WindowTitle())
            return w;
    }
    return nullptr;
}

// Every text the window shows.
QStringList WindowTexts()
{
    QStringList texts;
    // With no window open the list stays empty, so a polled contains() is just false until the
    // window appears.
    if (QWidget* w = PublishWindow()) {
        for (const QLabel* label : w->findChildren<QLabel*>())
            texts << label->text();
    }
    return texts;
}

} // namespace

class TestE2ePane : public QObject {
    Q_OBJECT

private slots:
    void PaneAndWindowFollowTheBroker()
    {
        Broker broker;
        QTemporaryDir folder;
        WriteIni(folder.path(), QStringLiteral("url=mqtt://127.0.0.1:%1\nbench=B1\nqos=7\n").arg(broker.Port()).toUtf8());
        QWidget window;
        StatusBar bar(&window);
        Publisher publisher(LoadMqttConfig(folder.path()), folder.path());
        TelemetryControls controls(publisher, &bar, &window);
        QPushButton* pane = controls.Pane();
        QTRY_COMPARE_WITH_TIMEOUT(pane->text(), QStringLiteral("未连接 已发布 0 待发 0"), Long);
        pane->click();
        QTRY_VERIFY_WITH_TIMEOUT(PublishWindow(), Long);
        const QString badQos = TelemetryTexts::BadLine().arg(3).arg(TelemetryTexts::BadQos());
        QTRY_VERIFY_WITH_TIMEOUT(WindowTexts().contains(TelemetryTexts::ErrorUnreachable() + '\n' + badQos), Long);
        QVERIFY(WindowTexts().contains(QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.Port())));

        QVERIFY(broker.Start());
        QTRY_COMPARE_WITH_TIMEOUT(pane->text(), QStringLiteral("已连接 已发布 0 待发 0"), Long);
        // contains() matches a label's whole text, so the connection error must be gone while the
        // bad line is still told.
        QTRY_VERIFY_WITH_TIMEOUT(WindowTexts().contains(badQos), Long);
        broker.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(pane->text().startsWith(TelemetryTexts::PaneDisconnected()), Long);
        PublishWindow()->close();
    }

    void WithoutMqttIniThePaneSaysOff()
    {
        QTemporaryDir folder;
        QWidget window;
        StatusBar bar(&window);
        Publisher publisher(LoadMqttConfig(folder.path()), folder.path());
        TelemetryControls controls(publisher, &bar, &window);
        // Compared without waiting: the pane must say this as soon as the controls are built.
        QCOMPARE(controls.Pane()->text(), TelemetryTexts::PaneOff());
        controls.Pane()->click();
        QTRY_VERIFY_WITH_TIMEOUT(WindowTexts().contains(TelemetryTexts::OffHint()), Long);
        PublishWindow()->close();
    }

    void BadUrlLeavesItOffAndSaysWhy()
    {
        QTemporaryDir folder;
        WriteIni(folder.path(), "url=http://x:1\n");
        QWidget window;
        StatusBar bar(&window);
        Publisher publisher(LoadMqttConfig(folder.path()), folder.path());
        TelemetryControls controls(publisher, &bar, &window);
        QCOMPARE(controls.Pane()->text(), TelemetryTexts::PaneOff());
        controls.Pane()->click();
        QTRY_VERIFY_WITH_TIMEOUT(WindowTexts().contains(TelemetryTexts::BadLine().arg(1).arg(TelemetryTexts::BadUrl())), Long);
        PublishWindow()->close();
    }
};

QTEST_MAIN(TestE2ePane)
#include "test_e2e_pane.moc"
