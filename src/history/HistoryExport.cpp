/*
 * Turns history rows into a CSV table and into the HTML of a calibration certificate. For the
 * certificate, LastOfEachChannel can narrow the rows to one a channel, and CalibrationReportHtml
 * then renders each row's registers through EngineeringValue, RangeOf and ParameterPasses. Those
 * helpers all work by a register's offset within its channel. The certificate's number and head
 * arrive in the heading, so a page that prints those of its own row can be built only after
 * AppendReport has returned them.
 */
#include "history/HistoryExport.h"

#include "history/HistoryRows.h"
#include "parameters/RangeChecks.h"
#include "shared/CsvField.h"
#include "texts/HistoryTexts.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstddef>

namespace {

// The offsets of the register map the certificate reads in units.
constexpr int CoefficientOffset = 0;
// The two display limits carry no unit of their own; they are shown in the one that the register
// at UnitOffset names for the same channel.
constexpr int DisplayLowOffset = 4;
constexpr int DisplayHighOffset = 5;
constexpr int UnitOffset = 6;

// The units of the codes 0..5, as the parameter page's legend names them.
QStringList UnitNames()
{
    // A name's position is its code, so the order must stay. The list's length also sets the top
    // of the unit's range in RangeOf: six names give 0 to 5.
    return {HistoryTexts::UnitTemperature(), HistoryTexts::UnitHumidity(), QStringLiteral("lux"),
            QStringLiteral("ppm"), QStringLiteral("V"), QStringLiteral("mA")};
}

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
    // Both texts go in with one arg call, so a "%2" typed into a value stays as it is and is not
    // taken for a placeholder.
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(Escaped(caption), Escaped(value));
}

} // namespace

QByteArray HistoryCsv(const QList<WriteEntry>& entries)
{
    // The header and the cells come from HistoryRows separately; WriteColumns and WriteFields must
    // keep the same order and count for the columns to line up.
    QByteArray csv = HistoryRows::WriteColumns().join(u',').toUtf8() + '\n';
    for (const WriteEntry& entry : entries) {
        QStringList cells;
        // A null field becomes an empty cell, so the row keeps its number of columns.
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
    // A value that RegisterText has no text for is shown as its raw number, not left blank.
    return RegisterText(offset, *value).value_or(QString::number(*value));
}

QList<WriteEntry> LastOfEachChannel(const QList<WriteEntry>& entries, const TimeSpan& span)
{
    // The slots point into entries, which stays unchanged until the chosen rows are copied out.
    // The result therefore runs in channel order, not in time order, and a channel without a row
    // in the span is left out.
    std::array<const WriteEntry*, ChannelCount> last{};
    for (const WriteEntry& entry : entries) {
        // The channel is checked before it is used as an index, so a row with a channel outside 1
        // to ChannelCount is skipped.
        if (entry.channel < 1 || entry.channel > ChannelCount || !span.Holds(entry.time))
            continue;
        const WriteEntry*& slot = last[static_cast<std::size_t>(entry.channel - 1)];
        // With equal times the row later in the list wins, so entries given oldest first yield the
        // newest row.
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

QString EngineeringValue(int offset, const std::optional<std::uint16_t>& value,
                         const std::optional<std::uint16_t>& unitCode)
{
    if (!value)
        return {};
    const QString shown = RegisterShown(offset, value);
    const QStringList units = UnitNames();
    // An absent code, or one past the list such as 6, gives no name, and the callers below then
    // show the bare number.
    const auto unit = [&units](const std::optional<std::uint16_t>& code) -> std::optional<QString> {
        if (code && *code < units.size())
            return units[*code];
        return std::nullopt;
    };
    switch (offset) {
    // A register of 10050 gives the factor 1.0050, printed beside the register's own text.
    case CoefficientOffset:
        // The coefficient's register holds ten thousand times the factor.
        return HistoryTexts::ReportFactor().arg(shown, QString::number(*value / 10000.0, 'f', 4));
    case DisplayLowOffset:
    case DisplayHighOffset:
        if (const std::optional<QString> name = unit(unitCode))
            return shown + u' ' + *name;
        return shown;
    // Here the register's value is itself the code: 2 is shown together with "lux".
    case UnitOffset:
        if (const std::optional<QString> name = unit(value))
            return HistoryTexts::ReportUnitCode().arg(shown, *name);
        return shown;
    default:
        break;
    }
    return shown;
}

std::optional<ParameterRange> RangeOf(int offset)
{
    // The first entry for the offset decides. A check without a lower bound starts at 0.
    for (const RangeCheck& check : RangeChecks) {
        if (check.offset == offset)
            return ParameterRange{check.low.value_or(0.0), check.high};
    }
    if (offset == UnitOffset)
        return ParameterRange{0.0, double(UnitNames().size() - 1)};
    return std::nullopt;
}

// Judges one register by its values alone; the row's verdict is not consulted. The offset must lie
// within the channel's registers, as it indexes the arrays directly.
bool ParameterPasses(const WriteEntry& entry, int offset)
{
    const auto k = static_cast<std::size_t>(offset);
    // A register that was not read back fails, and so does one read back without a written value,
    // since an empty optional differs from a filled one.
    if (!entry.readBack[k] || entry.readBack[k] != entry.written[k])
        return false;
    const std::optional<ParameterRange> range = RangeOf(offset);
    // Without a range, matching what was written is enough to pass.
    if (!range)
        return true;
    const double shown = RegisterShown(offset, entry.readBack[k]).toDouble();
    return shown >= range->low && shown <= range->high;
}

// Heading lines come first, then a section for each entry in the order given, then the head and
// the signature lines. Texts are escaped as they enter the page, so a name containing "<" cannot
// break the markup.
QString CalibrationReportHtml(const ReportHeading& heading, const QList<WriteEntry>& entries)
{
    QString html = QStringLiteral("<html><body><h1 align=\"center\">%1</h1><table cellpadding=\"3\">")
                       .arg(Escaped(HistoryTexts::ReportTitle()));
    html += Line(HistoryTexts::ReportNumber(), QString::number(heading.reportId));
    html += Line(HistoryTexts::ReportBench(), heading.bench);
    html += Line(HistoryTexts::ReportSoftware(), heading.software);
    html += Line(HistoryTexts::ReportCreated(), StoredTime(heading.created));
    html += Line(HistoryTexts::ReportMadeBy(), heading.operatorName);
    QString span = HistoryTexts::ReportWholeHistory();
    if (heading.span) {
        // An open end of the span leaves its side of the dash blank; without a span the line names
        // the whole history.
        span = (heading.span->from ? StoredTime(*heading.span->from) : QString()) + QStringLiteral(" — ") +
               (heading.span->to ? StoredTime(*heading.span->to) : QString());
    }
    html += Line(HistoryTexts::ReportSpanLine(), span);
    html += Line(HistoryTexts::ReportReference(), heading.reference);
    html += Line(HistoryTexts::ReportReferenceDue(), heading.referenceDue.toString(Qt::ISODate));
    QStringList ids;
    for (const WriteEntry& entry : entries)
        ids << QString::number(entry.id);
    html += Line(HistoryTexts::ReportRows(), ids.join(QStringLiteral(", "))) + QStringLiteral("</table>");
    for (qsizetype e = 0; e < entries.size(); ++e) {
        const WriteEntry& entry = entries[e];
        html += QStringLiteral("<h2>%1</h2><table cellpadding=\"3\">")
                    .arg(Escaped(HistoryTexts::ChannelNames().value(entry.channel - 1)));
        html += Line(HistoryTexts::ReportRow(), QString::number(entry.id));
        html += Line(HistoryTexts::ColumnOperator(), entry.operatorName);
        html += Line(HistoryTexts::ColumnTime(), StoredTime(entry.time));
        html += Line(HistoryTexts::ReportInstrument(),
                     HistoryTexts::ReportInstrumentLine().arg(entry.station).arg(entry.port,
                         entry.device.isEmpty() ? HistoryTexts::ReportNone() : entry.device));
        // Models are matched to entries by position, so both lists must be in the same order. Past
        // the end of a shorter list, value gives an empty model, which prints as unknown.
        html += Line(HistoryTexts::ReportModel(), ModelText(heading.models.value(e)));
        html += Line(HistoryTexts::ColumnVerdict(), VerdictText(entry.verdict));
        if (!entry.reason.isEmpty())
            html += Line(HistoryTexts::ColumnReason(), entry.reason);
        html += QStringLiteral("</table><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr>");
        for (const QString& caption : {HistoryTexts::ReportParameter(), HistoryTexts::ReportRange(),
                                       HistoryTexts::ReportBefore(), HistoryTexts::ReportWritten(),
                                       HistoryTexts::ReportReadBack(), HistoryTexts::ReportResult()})
            html += QStringLiteral("<th>%1</th>").arg(Escaped(caption));
        html += QStringLiteral("</tr>");
        const auto unitBefore = entry.before[UnitOffset];
        // The unit read back is preferred, and the written one stands in when nothing was read.
        // The old values keep their own unit: if the code went from 4 to 2, the earlier limits
        // show V and the new ones lux.
        const auto unitAfter = entry.readBack[UnitOffset] ? entry.readBack[UnitOffset] : entry.written[UnitOffset];
        auto shown = [](int k, const std::optional<std::uint16_t>& value, const std::optional<std::uint16_t>& unit) {
            return value ? EngineeringValue(k, value, unit) : HistoryTexts::ReportNone();
        };
        for (int k = 0; k < RegistersPerChannel; ++k) {
            const auto index = static_cast<std::size_t>(k);
            const std::optional<ParameterRange> range = RangeOf(k);
            const bool passes = ParameterPasses(entry, k);
            // A missing value prints the text for none. As ParameterPasses fails such a register,
            // that text then appears in bold with the failing result.
            const QString readBack = shown(k, entry.readBack[index], unitAfter);
            html += QStringLiteral("<tr>") +
                    Cell(QCoreApplication::translate("MainWindow", RegisterAt(k).caption)) +
                    Cell(range ? HistoryTexts::ReportRangeText().arg(range->low).arg(range->high)
                               : HistoryTexts::ReportNoRange()) +
                    Cell(shown(k, entry.before[index], unitBefore)) + Cell(shown(k, entry.written[index], unitAfter)) +
                    (passes ? Cell(readBack) : QStringLiteral("<td><b>%1</b></td>").arg(Escaped(readBack))) +
                    Cell(passes ? HistoryTexts::ReportPass() : HistoryTexts::ReportFail()) + QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
    }
    // The head is printed as the heading gives it, in a preformatted block that keeps its line
    // breaks, because a certificate's head can later be handed to VerifyHistoryFile to check the
    // file against.
    html += QStringLiteral("<h2>%1</h2><p>%2</p>").arg(Escaped(HistoryTexts::ReportHead()), Escaped(HistoryTexts::ReportHeadNote()));
    // Small enough for a chain value's line to fit the page's width.
    html += QStringLiteral("<pre style=\"font-size:7pt\">%1</pre>").arg(Escaped(QString::fromLatin1(heading.head)));
    html += QStringLiteral("<p>&nbsp;</p><p>%1 ____________________ &nbsp; %2 ______________</p>")
                .arg(Escaped(HistoryTexts::ReportOperatorSignature()), Escaped(HistoryTexts::ReportSignatureDate()));
    html += QStringLiteral("<p>&nbsp;</p><p>%1 ____________________ &nbsp; %2 ______________</p></body></html>")
                .arg(Escaped(HistoryTexts::ReportSignature()), Escaped(HistoryTexts::ReportSignatureDate()));
    return html;
}
