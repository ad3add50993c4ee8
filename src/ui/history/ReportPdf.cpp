#include "ui/history/ReportPdf.h"

#include "files/WholeFile.h"
#include "texts/HistoryTexts.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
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
        // The PDF's text layer maps each glyph back to the first character the
        // face gives it: Noto CJK shares its ideographs' glyphs with the Kangxi
        // radicals (工 would read back as U+2F2F), and its digits do not read
        // back at all. Latin and digits come from DejaVu, Chinese from a face
        // without the radicals; Noto CJK stands in for whatever is missing.
        QFont font;
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                          QStringLiteral("Noto Sans CJK SC")});
        font.setPointSize(10);
        // Any letter spacing turns ligatures off, so "fi" reads back as two
        // letters rather than U+FB01 and the English certificate can be searched.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
        QPainter painter;
        if (!painter.begin(&writer))
            return HistoryTexts::ReportNotMade();
        QTextDocument document;
        // Laid out in the writer's own pixels, so that points stay points.
        document.documentLayout()->setPaintDevice(&writer);
        document.setDefaultFont(font);
        document.setHtml(html);
        const QRectF area(QPointF(0, 0), writer.pageLayout().paintRectPixels(writer.resolution()).size());
        QFont footerFont = font;
        footerFont.setPointSize(8);
        const qreal footer = 2 * QFontMetricsF(footerFont, &writer).height();
        document.setPageSize(QSizeF(area.width(), area.height() - footer));
        const int pages = document.pageCount();
        const qreal pageHeight = area.height() - footer;
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.save();
            painter.translate(0, -page * pageHeight);
            document.drawContents(&painter, QRectF(0, page * pageHeight, area.width(), pageHeight));
            painter.restore();
            painter.setFont(footerFont);
            painter.drawText(QRectF(0, area.height() - footer, area.width(), footer), Qt::AlignCenter,
                             HistoryTexts::ReportPage().arg(page + 1).arg(pages));
        }
        painter.end();
    }
    if (pdf.isEmpty())
        return HistoryTexts::ReportNotMade();
    if (const std::optional<FileFault> fault = WriteWholeFile(path, pdf))
        return fault->Reason();
    return std::nullopt;
}
