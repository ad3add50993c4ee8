#include "bus/LatencyTimer.h"

#include "texts/BusTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The file holds a few digits and a line end; anything longer is not it.
constexpr qint64 MaxFileBytes = 32;

} // namespace

LatencyTimer ReadLatencyTimer(const QString& sysRoot, const QString& device)
{
    LatencyTimer timer;
    // A by-id link names the adapter; the kernel's folder is named by the tty behind it.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    const QString tty = QFileInfo(canonical.isEmpty() ? device : canonical).fileName();
    if (tty.isEmpty())
        return timer;
    timer.file = QDir(sysRoot).filePath(QStringLiteral("bus/usb-serial/devices/%1/latency_timer").arg(tty));
    QFile file(timer.file);
    if (!file.exists())
        return timer;
    if (!file.open(QIODevice::ReadOnly)) {
        timer.problem = file.errorString();
        return timer;
    }
    const QByteArray text = file.read(MaxFileBytes + 1).trimmed();
    bool isNumber = false;
    const int ms = text.size() <= MaxFileBytes ? text.toInt(&isNumber) : 0;
    if (!isNumber || ms < 0 || ms > 255) {
        timer.problem = BusTexts::LatencyTimerUnreadable(QString::fromLatin1(text.left(MaxFileBytes)));
        return timer;
    }
    timer.ms = ms;
    return timer;
}

double ExchangesCappedByLatency(int ms)
{
    return ms <= 0 ? 0.0 : 1000.0 / ms;
}
