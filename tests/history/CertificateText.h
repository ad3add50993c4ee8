/*
 * Has a history window save a certificate as PDF and gives back its text, or an empty string when
 * any step fails.
 */
#pragma once

#include "ui/history/HistoryWindow.h"
#include "ui/history/ReferenceDialog.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QString>

// What pdftotext reads back from the certificate the window writes to pdf.
inline QString Certificate(HistoryWindow& window, const QString& pdf, const ReferenceStandard& reference)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        return {};
    QSignalSpy done(&window, &HistoryWindow::ReportDone);
    window.SaveReport(pdf, reference);
    // wait() counts only signals that come after it starts, so ReportDone has to arrive through
    // the event loop.
    if (!done.wait(20000) || !done.first().at(1).toString().isEmpty())
        return {};
    QProcess process;
    process.start(pdftotext, {"-layout", pdf, "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}
