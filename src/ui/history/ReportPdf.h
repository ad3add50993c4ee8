#pragma once

#include <QString>

#include <optional>

// Lays the report's HTML out on A4 pages and writes it as a PDF with its text
// kept as text. Returns why the file could not be written.
std::optional<QString> WriteReportPdf(const QString& html, const QString& path);
