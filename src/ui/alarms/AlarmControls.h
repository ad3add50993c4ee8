#pragma once

#include "alarms/AlarmEvaluator.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class AlarmWatch;
class MessageBoxes;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;
class StatusBar;

// The pane "报警 N" in the status bar, the window "报警" it opens and the
// window "报警设置", over the pipeline's alarms.
class AlarmControls : public QObject {
    Q_OBJECT

public:
    AlarmControls(AlarmWatch& alarms, QString appFolder, StatusBar* bar, MessageBoxes& boxes, QWidget* window);
    ~AlarmControls() override;

    QPushButton* Pane() const { return pane_; }
    QWidget* Window() const { return window_; }

    void ShowWindow();
    void ShowSettings();
    void Acknowledge(int point);
    void AcknowledgeAll();

private:
    void Transitioned(const QList<AlarmTransition>& transitions);
    void ShowPane();
    void FillWindow();

    AlarmWatch& alarms_;
    QString appFolder_;
    StatusBar* bar_;
    MessageBoxes& boxes_;
    QWidget* owner_;
    QPushButton* pane_ = nullptr;
    QPointer<QWidget> window_;
    QPointer<QWidget> settings_;
    QTableWidget* table_ = nullptr;
    QPointer<QLabel> held_; // why staleness waits, while it does
    QCheckBox* sound_ = nullptr;
    bool soundOn_ = false; // off until the operator asks for it
};
