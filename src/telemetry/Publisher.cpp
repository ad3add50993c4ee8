/*
 * Passes what the owner hands in to a PublishLink on a second thread. The Take methods emit
 * signals whose queued connections run the link's slots there, and status returns by signal to be
 * kept as a copy. Without a configuration no link is made and the Take methods do nothing.
 */
#include "telemetry/Publisher.h"

#include "telemetry/PublishLink.h"

Publisher::Publisher(const MqttConfigResult& config, const QString& folder, Timing timing, QObject* parent)
    : QObject(parent)
{
    // Queued connections copy their arguments through the meta-type system, so these types are
    // registered before the first signal.
    qRegisterMetaType<ExchangeRecord>();
    qRegisterMetaType<PublishStatus>();
    qRegisterMetaType<LineState>();
    // With a broker the link tells mqtt.ini's problems along with the outbox's.
    if (!config.config) {
        status_.problems = config.problems;
        return;
    }
    status_.on = true;
    sparkplug_ = config.config->format == PayloadFormat::Sparkplug;
    status_.broker = config.config->Url();
    status_.bench = config.config->bench;
    link_ = new PublishLink(*config.config, folder, timing.summaryMs, timing.firstRetryMs, timing.lastRetryMs,
                            timing.countsMs);
    // Qt won't move an object that has a parent, so the link has none and its deletion hangs on
    // the thread's end.
    link_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, link_, &QObject::deleteLater);
    connect(this, &Publisher::SendRecord, link_, &PublishLink::Take, Qt::QueuedConnection);
    connect(this, &Publisher::SendAlarms, link_, &PublishLink::TakeAlarms, Qt::QueuedConnection);
    connect(this, &Publisher::SendHistoryHead, link_, &PublishLink::TakeHistoryHead, Qt::QueuedConnection);
    connect(this, &Publisher::SendLine, link_, &PublishLink::TakeLine, Qt::QueuedConnection);
    // With this as context the lambda runs on the publisher's thread, so status_ needs no lock.
    connect(link_, &PublishLink::StatusChanged, this, [this](const PublishStatus& status) {
        status_ = status;
        emit StatusChanged(status_);
    });
    thread_.setObjectName(QStringLiteral("publisher"));
    thread_.start();
    const QStringList problems = config.problems;
    // Queued before the constructor returns, so Start runs ahead of the first record.
    QMetaObject::invokeMethod(link_, [link = link_, problems] { link->Start(problems); }, Qt::QueuedConnection);
}

Publisher::Publisher(const MqttConfigResult& config, const QString& folder, QObject* parent)
    : Publisher(config, folder, Timing{}, parent)
{
}

Publisher::~Publisher()
{
    if (!link_)
        return;
    // Blocks until Stop has run, after what was queued before it; on the link's own thread this
    // would deadlock.
    QMetaObject::invokeMethod(link_, [link = link_] { link->Stop(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    // A QThread must not be destroyed while it still runs.
    thread_.wait();
}

void Publisher::TakeAlarms(std::uint8_t station, const QDateTime& time, const QString& active)
{
    if (link_)
        emit SendAlarms(station, time, active);
}

void Publisher::TakeHistoryHead(const QByteArray& head)
{
    if (link_)
        emit SendHistoryHead(head);
}

void Publisher::TakeLine(const LineState& state, const QDateTime& time)
{
    if (link_)
        emit SendLine(state, time);
}

void Publisher::Take(const ExchangeRecord& record)
{
    // Sparkplug B's DBIRTH names each channel's unit from a read of the parameters.
    const bool units = sparkplug_ && (record.kind == ExchangeKind::ParameterRead || record.kind == ExchangeKind::ParameterReadBack);
    // Filtered before the emit, so other kinds are neither copied nor queued.
    if (link_ && (record.kind == ExchangeKind::MeasurementPoll || units))
        emit SendRecord(record);
}
