#pragma once

class Pipeline;
class QString;

// One line on standard error.
void Say(const QString& text);

// What the pipeline has to say goes to standard error, one line each: the
// publisher's problems and errors, a failed readings file, an alarm
// journal that fails, the port gone and back.
void LogPipeline(Pipeline& pipeline);
