#pragma once

#include "telemetry/PublishStatus.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Publisher;
class QLabel;
class QPushButton;
class QWidget;
class StatusBar;

// The publisher's pane in the status bar and the small window the pane opens.
class TelemetryControls : public QObject {
    Q_OBJECT

public:
    TelemetryControls(const Publisher& publisher, StatusBar* bar, QWidget* window);
    ~TelemetryControls() override;

    QPushButton* Pane() const { return pane_; }

private:
    void Show(const PublishStatus& status);
    void ShowWindow();
    void FillWindow();

    StatusBar* bar_;
    QWidget* owner_;
    QPushButton* pane_ = nullptr;
    QPointer<QWidget> window_;
    QLabel* state_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* outbox_ = nullptr;
    QLabel* dropped_ = nullptr;
    PublishStatus status_;
    QStringList problems_; // every problem told so far, for the window
};
