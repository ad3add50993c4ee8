#pragma once

#include <QString>

// What each sync= policy of the outbox costs a reading on the disk of folder:
// readings appended one after another as fast as the disk takes them, with
// the CPU a reading and readings a second printed for each policy.
void PrintSyncCosts(const QString& folder);
