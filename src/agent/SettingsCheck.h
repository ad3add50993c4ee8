#pragma once

#include "agent/AgentLog.h"
#include "agent/AgentOptions.h"

#include <QList>
#include <QString>

// One thing found in the agent's settings, as its log line tells it.
struct SettingsFinding {
    LogPriority priority;
    QString event;
    LogFields fields;
    QString text;
};

// Reads comm.set, ModSet.set, ports.set, stations.set, alarms.set and mqtt.ini in folder and tries the
// folders the agent writes: what cannot work is an error, what works but not
// as written a warning. withPort: also whether the port's device is there
// (--check; a start finds that out by opening it).
QList<SettingsFinding> CheckAgentSettings(const QString& folder, const AgentOptions& options, bool withPort);

bool HasErrors(const QList<SettingsFinding>& findings);
