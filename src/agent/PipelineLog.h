#pragma once

#include <QString>

class Pipeline;

// What the pipeline has to say, as the agent's keyed log lines: the
// publisher's problems, connections and errors, a failed readings file or
// alarm journal, alarm transitions, the port gone and back.
void LogPipeline(Pipeline& pipeline, const QString& folder);
