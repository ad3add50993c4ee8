#include "history/HistoryExport.h"

#include "history/HistoryRows.h"
#include "shared/CsvField.h"
#include "texts/HistoryTexts.h"

#include <QStringList>

#include <cstddef>

namespace {

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString Cell(const QString& text)
{
    return QStringLiteral("<td>%1</td>").arg(Escaped(text));
}

QString Line(const QString& caption, const QString& value)
{
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(Escaped(caption), Escaped(value));
}

QString ShownOrNone(int offset, const std::optional<std::uint16_t>& value)
{
    return value ? RegisterShown(offset, value) : HistoryTexts::ReportNone();
}

} // namespace

QByteArray HistoryCsv(const QList<WriteEntry>& entries)
{
    QByteArray csv = HistoryRows::WriteColumns().join(u',').toUtf8() + '\n';
    for (const WriteEntry& entry : entries) {
        QStringList cells;
        for (const QVariant& value : HistoryRows::WriteFields(entry))
            cells << CsvField(value.isNull() ? QString() : value.toString());
        csv += cells.join(u',').toUtf8() + '\n';
    }
    return csv;
}

QString RegisterShown(int offset, const std::optional<std::uint16_t>& value)
{
    if (!value)
        return {};
    return RegisterText(offset, *value).value_or(QString::number(*value));
}

QList<WriteEntry> LastOfEachChannel(const QList<WriteEntry>& entries, const TimeSpan& span)
{
    std::array<const WriteEntry*, ChannelCount> last{};
    for (const WriteEntry& entry : entries) {
        if (entry.channel < 1 || entry.channel > ChannelCount || !span.Holds(entry.time))
            continue;
        const WriteEntry*& slot = last[static_cast<std::size_t>(entry.channel - 1)];
        if (!slot || entry.time >= slot->time)
            slot = &entry;
    }
    QList<WriteEntry> chosen;
    for (const WriteEntry* entry : last) {
        if (entry)
            chosen << *entry;
    }
    return chosen;
}

QString CalibrationReportHtml(const ReportHeading& heading, const QList<WriteEntry>& entries)
{
    QString html = QStringLiteral("<html><body><h1 align=\"center\">%1</h1><table cellpadding=\"3\">")
                       .arg(Escaped(HistoryTexts::ReportTitle()));
    html += Line(HistoryTexts::ReportBench(), heading.bench);
    html += Line(HistoryTexts::ReportCreated(), StoredTime(heading.created));
    QString span = HistoryTexts::ReportWholeHistory();
    if (heading.span) {
        span = (heading.span->from ? StoredTime(*heading.span->from) : QString()) + QStringLiteral(" — ") +
               (heading.span->to ? StoredTime(*heading.span->to) : QString());
    }
    html += Line(HistoryTexts::ReportSpanLine(), span) + QStringLiteral("</table>");
    for (const WriteEntry& entry : entries) {
        html += QStringLiteral("<h2>%1</h2><table cellpadding=\"3\">")
                    .arg(Escaped(HistoryTexts::ChannelNames().value(entry.channel - 1)));
        html += Line(HistoryTexts::ColumnOperator(), entry.operatorName);
        html += Line(HistoryTexts::ColumnTime(), StoredTime(entry.time));
        html += Line(HistoryTexts::ColumnPort(), entry.device.isEmpty() ? entry.port
                                                                      : entry.port + QStringLiteral(" (") +
                                                                            entry.device + u')');
        html += Line(HistoryTexts::ColumnStation(), QString::number(entry.station));
        html += Line(HistoryTexts::ColumnVerdict(), VerdictText(entry.verdict));
        if (!entry.reason.isEmpty())
            html += Line(HistoryTexts::ColumnReason(), entry.reason);
        html += QStringLiteral("</table><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr>");
        for (const QString& caption : {HistoryTexts::ReportParameter(), HistoryTexts::ReportBefore(),
                                       HistoryTexts::ReportWritten(), HistoryTexts::ReportReadBack()})
            html += QStringLiteral("<th>%1</th>").arg(Escaped(caption));
        html += QStringLiteral("</tr>");
        // A value read back otherwise than written stands out.
        std::array<bool, RegistersPerChannel> differs{};
        for (std::size_t k = 0; k < differs.size(); ++k)
            differs[k] = entry.readBack[k] && entry.written[k] && *entry.readBack[k] != *entry.written[k];
        for (int k = 0; k < RegistersPerChannel; ++k) {
            const auto index = static_cast<std::size_t>(k);
            html += QStringLiteral("<tr>") + Cell(QString::fromUtf8(RegisterAt(k).caption)) +
                    Cell(ShownOrNone(k, entry.before[index])) + Cell(ShownOrNone(k, entry.written[index])) +
                    (differs[index] ? QStringLiteral("<td><b>%1</b></td>").arg(Escaped(ShownOrNone(k, entry.readBack[index])))
                                    : Cell(ShownOrNone(k, entry.readBack[index]))) +
                    QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("<p>%1</p></body></html>").arg(Escaped(HistoryTexts::ReportSignature()));
    return html;
}
