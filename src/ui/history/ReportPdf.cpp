#include "ui/history/ReportPdf.h"

#include "files/WholeFile.h"
#include "texts/HistoryTexts.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

std::optional<QString> WriteReportPdf(const QString& html, const QString& path)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(HistoryTexts::ReportTitle());
        QTextDocument document;
        // The PDF's text layer maps each glyph back to the first character the
        // face gives it: Noto CJK shares its ideographs' glyphs with the Kangxi
        // radicals (工 would read back as U+2F2F), and its digits do not read
        // back at all. Latin and digits come from DejaVu, Chinese from a face
        // without the radicals; Noto CJK stands in for whatever is missing.
        QFont font;
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                          QStringLiteral("Noto Sans CJK SC")});
        font.setPointSize(10);
        document.setDefaultFont(font);
        document.setHtml(html);
        document.print(&writer);
    }
    if (pdf.isEmpty())
        return HistoryTexts::ReportNotMade();
    if (const std::optional<FileFault> fault = WriteWholeFile(path, pdf))
        return fault->Reason();
    return std::nullopt;
}
