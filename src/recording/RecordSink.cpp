#include "recording/RecordSink.h"

#include "texts/RecordingTexts.h"

QString ProblemText(const WriteResult& result)
{
    switch (result.problem) {
    case WriteProblem::DiskFull:
        return RecordingTexts::ReasonDiskFull();
    case WriteProblem::NotWritable:
        return RecordingTexts::ReasonNotWritable();
    case WriteProblem::FolderMissing:
        return RecordingTexts::ReasonFolderMissing();
    case WriteProblem::FileRemoved:
        return RecordingTexts::ReasonFileRemoved();
    case WriteProblem::TooSlow:
        return RecordingTexts::ReasonTooSlow();
    case WriteProblem::Exists:
    case WriteProblem::Other:
    case WriteProblem::None:
        break;
    }
    return RecordingTexts::ReasonOther().arg(result.detail);
}
