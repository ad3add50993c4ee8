/*
 * Picks the operator's wording for a write result, from the shared file texts or from those of
 * recording.
 */
#include "recording/RecordSink.h"

#include "files/FileFault.h"
#include "texts/FilesTexts.h"
#include "texts/RecordingTexts.h"

QString ProblemText(const WriteResult& result)
{
    switch (result.problem) {
    case WriteProblem::DiskFull:
        return TroubleText(FileTrouble::DiskFull, {});
    case WriteProblem::NotWritable:
        return TroubleText(FileTrouble::NotWritable, {});
    case WriteProblem::FolderMissing:
        return FilesTexts::ReasonFolderMissing();
    case WriteProblem::FileRemoved:
        return RecordingTexts::ReasonFileRemoved();
    case WriteProblem::TooSlow:
        return RecordingTexts::ReasonTooSlow();
    // These share the general text below, the only one that uses the result's detail. With no
    // default, a compiler can warn when a new problem is left out.
    case WriteProblem::Exists:
    case WriteProblem::Other:
    case WriteProblem::None:
        break;
    }
    return TroubleText(FileTrouble::Other, result.detail);
}
