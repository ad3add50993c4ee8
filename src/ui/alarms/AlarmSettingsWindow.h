#pragma once

#include "alarms/AlarmRules.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class MessageBoxes;
class QTableWidget;

// The window "报警设置": the rules of alarms.set as a table. Saving checks
// every row's ranges, names the first bad one and writes nothing then; else
// it replaces alarms.set in one step and hands the rules on.
class AlarmSettingsWindow : public QWidget {
    Q_OBJECT

public:
    using Saved = std::function<void(const QList<AlarmRule>&)>;
    AlarmSettingsWindow(QString appFolder, const QList<AlarmRule>& rules, MessageBoxes& boxes, Saved saved,
                        QWidget* parent);

    void Save();

private:
    void AddRow(const AlarmRule& rule);

    QString appFolder_;
    MessageBoxes& boxes_;
    Saved saved_;
    QTableWidget* table_;
};
