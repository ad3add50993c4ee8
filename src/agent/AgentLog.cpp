#include "agent/AgentLog.h"

#include <QRegularExpression>

#include <cstdio>

namespace {

// A value stays bare where it holds nothing a reader would split on; else it
// is quoted, its quotes and backslashes escaped and its line ends spelt out,
// so that a message never runs onto a second line.
QString Value(const QString& value)
{
    static const QRegularExpression plain(QStringLiteral("^[^\\s\"\\\\=]+$"));
    if (plain.match(value).hasMatch())
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString LogLine(LogPriority priority, const QString& event, const LogFields& fields, const QString& text)
{
    QString line = QStringLiteral("<%1>event=%2").arg(int(priority)).arg(event);
    for (const auto& [key, value] : fields)
        line += QLatin1Char(' ') + key + QLatin1Char('=') + Value(value);
    if (!text.isEmpty())
        line += QStringLiteral(" text=") + Value(text);
    return line;
}

void WriteLogLine(const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void Log(LogPriority priority, const QString& event, const LogFields& fields, const QString& text)
{
    WriteLogLine(LogLine(priority, event, fields, text));
}
