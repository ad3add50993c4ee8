/*
 * Carries readings, alarms, port states and summaries to an MQTT broker by way of an outbox on
 * disk. Keep stores each message first and then lets the send window pump; the window calls Send,
 * and the broker's answer comes back by token to Acknowledged or to the window. Paho's callbacks
 * run on its own threads: apart from the SSL one, which sets a flag, they copy what they need and
 * queue a call to the link's thread, where the state is changed. Start comes once, before messages
 * are taken; Stop says goodbye and saves the state. With Sparkplug, the edge node decides when the
 * window may open.
 */
#include "telemetry/PublishLink.h"

#include "telemetry/Payloads.h"
#include "telemetry/TlsDiagnosis.h"
#include "texts/TelemetryTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <future>

namespace {

// The state is written with a sync: every 10 s bounds what a kill sends twice
// (never what it loses) at a fifth of the cost of writing it every 2 s.
constexpr int HousekeepingMs = 10000;
constexpr int TrimEvery = 6; // housekeeping rounds: a minute
// Closing waits this long for "offline" and the disconnection, so that the
// program ends within a second; the last will says offline where it runs out,
// and the outbox keeps what was not acknowledged.
constexpr int ClosingMs = 800;
const QByteArray Online = QByteArrayLiteral("online");
const QByteArray Offline = QByteArrayLiteral("offline");
const QByteArray Degraded = QByteArrayLiteral("degraded");

// Paho picks the transport by the scheme, ssl or tcp. Connected looks up the broker it reached by
// comparing with this same text.
QByteArray ClientUri(const MqttBroker& broker)
{
    return QStringLiteral("%1://%2:%3")
        .arg(broker.tls ? QStringLiteral("ssl") : QStringLiteral("tcp"), broker.host)
        .arg(broker.port)
        .toUtf8();
}

// Blocks until the resolver has answered, which may take seconds; it is called only after a
// connection has failed.
bool NameResolves(const QString& host)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The brackets of an IPv6 address belong to the URI, not to the address: [::1] is looked up as
    // ::1.
    const QByteArray name = host.startsWith(QLatin1Char('[')) ? host.mid(1, host.size() - 2).toUtf8() : host.toUtf8();
    const int rc = getaddrinfo(name.constData(), nullptr, &hints, &found);
    if (found)
        freeaddrinfo(found);
    return rc == 0;
}

} // namespace

// Sets everything up but opens and connects nothing: the timers are wired and started in Start, on
// the thread the link has been moved to by then.
PublishLink::PublishLink(MqttConfig config, QString folder, int summaryMs, int firstRetryMs, int lastRetryMs,
                         int countsMs)
    : config_(std::move(config)),
      outbox_(QDir(folder).filePath(QStringLiteral("outbox")), Outbox::Limits{}, config_.sync),
      window_(outbox_, *this),
      firstRetryMs_(firstRetryMs),
      lastRetryMs_(lastRetryMs),
      retryMs_(firstRetryMs)
{
    // Children, so that they move to the publisher's thread with the link.
    retry_ = new QTimer(this);
    summary_ = new QTimer(this);
    housekeeping_ = new QTimer(this);
    countsTell_ = new QTimer(this);
    groupCommit_ = new QTimer(this);
    // Started by the first frame not synced: an idle outbox wakes nobody.
    groupCommit_->setSingleShot(true);
    groupCommit_->setInterval(config_.sync.everyMs);
    for (const MqttBroker& broker : config_.Brokers())
        brokerUris_ << ClientUri(broker);
    // A second loop over the finished list: Paho wants writable char pointers, and these hold only
    // as long as brokerUris_ is left unchanged.
    for (QByteArray& uri : brokerUris_)
        brokerUriList_.push_back(uri.data());
    // The process id keeps two programs with the same bench apart: a broker ends the older
    // connection when a second client comes with the same id.
    clientId_ = QStringLiteral("vx2810-%1-%2").arg(config_.bench).arg(getpid()).toUtf8();
    statusTopic_ = StatusTopic(config_).toUtf8();
    username_ = config_.username.toUtf8();
    // File paths go in the system's encoding, whereas MQTT demands UTF-8 for the user name.
    caFile_ = config_.caFile.toLocal8Bit();
    certFile_ = config_.certFile.toLocal8Bit();
    keyFile_ = config_.keyFile.toLocal8Bit();
    retry_->setSingleShot(true);
    summary_->setInterval(summaryMs);
    housekeeping_->setInterval(HousekeepingMs);
    countsTell_->setSingleShot(true);
    countsTell_->setInterval(countsMs);
    // From here on, whether sparkplug_ is set is the test for Sparkplug mode throughout the link.
    if (config_.format == PayloadFormat::Sparkplug)
        sparkplug_ = std::make_unique<EdgeNode>(SparkplugNames{config_.group, config_.bench, config_.primaryHost},
                                                QDir(folder).filePath(QStringLiteral("sparkplug.bdseq")));
    status_.on = true;
    status_.broker = config_.Urls();
    status_.bench = config_.bench;
}

PublishLink::~PublishLink()
{
    Stop();
}

void PublishLink::Start(const QStringList& configProblems)
{
    // The outbox is opened before anything is kept: it brings back the epoch and the next seq that
    // the payloads are built with.
    status_.problems = configProblems + outbox_.Open();
    if (sparkplug_)
        status_.problems += sparkplug_->Open();
    connect(retry_, &QTimer::timeout, this, &PublishLink::Connect);
    connect(summary_, &QTimer::timeout, this, &PublishLink::Summarise);
    connect(countsTell_, &QTimer::timeout, this, &PublishLink::Tell);
    // The counter lives in the lambda: rounds 6, 12 and so on also trim by age, and that before
    // the state is saved.
    connect(housekeeping_, &QTimer::timeout, this, [this, round = 0]() mutable {
        if (++round % TrimEvery == 0)
            outbox_.Trim(QDateTime::currentMSecsSinceEpoch());
        outbox_.SaveState();
    });
    // A sync may find that the folder can no longer be written, so its problems and a changed
    // status are passed on here without waiting for the next message.
    connect(groupCommit_, &QTimer::timeout, this, [this] {
        outbox_.Flush();
        status_.problems += outbox_.TakeProblems();
        SayStatus();
    });
    summary_->start();
    housekeeping_->start();

    // Without TLS, OpenSSL's tables and error strings are never loaded: a
    // megabyte and a half of each agent's memory.
    MQTTAsync_init_options init = MQTTAsync_init_options_initializer;
    const QList<MqttBroker> brokers = config_.Brokers();
    init.do_openssl_init =
        std::any_of(brokers.begin(), brokers.end(), [](const MqttBroker& b) { return b.tls; }) ? 1 : 0;
    MQTTAsync_global_init(&init);
    MQTTAsync_createOptions create = MQTTAsync_createOptions_initializer;
    // No buffering in Paho, and no persistence below: holding messages back and sending them again
    // is the outbox's work, and a second store would send them twice.
    create.sendWhileDisconnected = 0;
    const int rc = MQTTAsync_createWithOptions(&client_, brokerUris_.first().constData(), clientId_.constData(),
                                               MQTTCLIENT_PERSISTENCE_NONE, nullptr, &create);
    // With client_ null, Connect returns at once and Send refuses; messages are still kept in the
    // outbox.
    if (rc != MQTTASYNC_SUCCESS) {
        client_ = nullptr;
        status_.lastError = TelemetryTexts::ErrorRefused().arg(rc);
        Tell();
        return;
    }
    // The last callback, for deliveries, stays null: Send gives each message callbacks of its own,
    // which carry the token.
    MQTTAsync_setCallbacks(client_, this, &PublishLink::OnLost, &PublishLink::OnMessage, nullptr);
    Tell();
    Connect();
}

// May be called twice, as the destructor does after an earlier Stop: with client_ null the goodbye
// is skipped. The timers stop first, so that no reconnect or summary starts during the closing.
void PublishLink::Stop()
{
    retry_->stop();
    summary_->stop();
    housekeeping_->stop();
    countsTell_->stop();
    groupCommit_->stop();
    if (client_) {
        // Until after destroy, which ends Paho's callbacks: one that comes late
        // still finds its promise.
        std::promise<void> said;
        std::promise<void> gone;
        if (connected_) {
            const QDeadlineTimer closing(ClosingMs);
            // Both waits share one deadline: if the goodbye takes 300 of the 800 ms, the
            // disconnection has 500 left. Once it has passed, a wait returns at once.
            const auto wait = [&closing](std::promise<void>& done) {
                done.get_future().wait_for(std::chrono::milliseconds(closing.remainingTime()));
            };
            // A Sparkplug B host learns of a clean stop from the NDEATH the will would have sent.
            const QByteArray goodbye = sparkplug_ ? sparkplug_->Will(QDateTime::currentMSecsSinceEpoch()) : Offline;
            const QByteArray topic = sparkplug_ ? willTopic_ : statusTopic_;
            MQTTAsync_message message = MQTTAsync_message_initializer;
            message.payload = const_cast<char*>(goodbye.constData());
            message.payloadlen = int(goodbye.size());
            message.qos = 1;
            message.retained = sparkplug_ ? 0 : 1;
            // Callbacks, not MQTTAsync_waitForCompletion: that one looks every 100 ms.
            MQTTAsync_responseOptions options = MQTTAsync_responseOptions_initializer;
            options.context = &said;
            options.onSuccess = [](void* context, MQTTAsync_successData*) {
                static_cast<std::promise<void>*>(context)->set_value();
            };
            options.onFailure = [](void* context, MQTTAsync_failureData*) {
                static_cast<std::promise<void>*>(context)->set_value();
            };
            // Goes before the goodbye, so that waiting for the goodbye covers the clearing as
            // well.
            ClearAlarms();
            if (MQTTAsync_sendMessage(client_, topic.constData(), &message, &options) == MQTTASYNC_SUCCESS)
                wait(said);
            MQTTAsync_disconnectOptions disconnect = MQTTAsync_disconnectOptions_initializer;
            disconnect.timeout = int(closing.remainingTime());
            disconnect.context = &gone;
            disconnect.onSuccess = [](void* context, MQTTAsync_successData*) {
                static_cast<std::promise<void>*>(context)->set_value();
            };
            disconnect.onFailure = [](void* context, MQTTAsync_failureData*) {
                static_cast<std::promise<void>*>(context)->set_value();
            };
            if (MQTTAsync_disconnect(client_, &disconnect) == MQTTASYNC_SUCCESS)
                wait(gone);
        }
        MQTTAsync_destroy(&client_);
        client_ = nullptr;
    }
    connected_ = false;
    window_.Close();
    // The next start goes on from the position saved here.
    outbox_.SaveState();
}

// An empty retained message removes the retained one. Sent before "offline"
// on the same connection, the broker has taken them when it takes that.
void PublishLink::ClearAlarms()
{
    for (const std::uint8_t station : alarmStations_) {
        const QByteArray topic = AlarmTopic(config_, station).toUtf8();
        MQTTAsync_message message = MQTTAsync_message_initializer;
        message.payload = nullptr;
        message.payloadlen = 0;
        message.qos = 1;
        message.retained = 1;
        // Sent past the outbox and without a callback; Stop waits for the message that follows
        // instead.
        MQTTAsync_sendMessage(client_, topic.constData(), &message, nullptr);
    }
}

void PublishLink::Connect()
{
    // Lets a call from the timer or from Start come at any time: one attempt runs at once, and
    // none while connected.
    if (!client_ || connected_ || connecting_)
        return;
    MQTTAsync_connectOptions options = MQTTAsync_connectOptions_initializer;
    options.keepAliveInterval = 10;
    options.cleansession = 1;
    // Twice the window's size leaves room for what is sent past the window, such as status, births
    // and cleared alarms.
    options.maxInflight = int(SendWindow::Size) * 2;
    options.connectTimeout = 5;
    // Reconnecting is left to retry_ alone, with its growing pauses; Paho doing the same would
    // start attempts that connecting_ knows nothing of.
    options.automaticReconnect = 0;
    options.context = this;
    options.onSuccess = &PublishLink::OnConnected;
    options.onFailure = &PublishLink::OnConnectFailed;
    // With a single broker the address given at creation is used.
    if (brokerUriList_.size() > 1) {
        options.serverURIcount = int(brokerUriList_.size());
        options.serverURIs = brokerUriList_.data();
    }
    // The broker publishes the will when the connection breaks without a proper disconnection.
    // Retained on the status topic, it replaces the last "online" there.
    MQTTAsync_willOptions will = MQTTAsync_willOptions_initializer;
    will.topicName = statusTopic_.constData();
    will.message = Offline.constData();
    will.retained = 1;
    will.qos = 1;
    if (sparkplug_) {
        // Each connection its own bdSeq: the NDEATH the broker sends for it names the births it ends.
        status_.problems += sparkplug_->NewConnection();
        // Topic and will are asked for after NewConnection, as they belong to the new session.
        // Stop sends its goodbye to this same topic.
        willTopic_ = sparkplug_->WillTopic().toUtf8();
        will_ = sparkplug_->Will(QDateTime::currentMSecsSinceEpoch());
        will.topicName = willTopic_.constData();
        // A null message makes Paho take the payload with its length: a binary will may hold zero
        // bytes, at which a C string would end.
        will.message = nullptr;
        will.payload.data = will_.constData();
        will.payload.len = int(will_.size());
        will.retained = 0;
    }
    options.will = &will;
    if (!username_.isEmpty())
        options.username = username_.constData();
    // Passed with its length, so that a password may hold any byte.
    if (!config_.password.isEmpty()) {
        options.binarypwd.data = config_.password.constData();
        options.binarypwd.len = int(config_.password.size());
    }
    MQTTAsync_SSLOptions ssl = MQTTAsync_SSLOptions_initializer;
    if (config_.tls) {
        ssl.enableServerCertAuth = 1;
        ssl.verify = 1;
        // Paths that are not set go in as null, which Paho reads as not given.
        ssl.trustStore = caFile_.isEmpty() ? nullptr : caFile_.constData();
        ssl.keyStore = certFile_.isEmpty() ? nullptr : certFile_.constData();
        ssl.privateKey = keyFile_.isEmpty() ? nullptr : keyFile_.constData();
        ssl.ssl_error_cb = &PublishLink::OnSslError;
        ssl.ssl_error_context = this;
        options.ssl = &ssl;
    }
    // Cleared before the call, since OnSslError may set it from Paho's thread as soon as the
    // attempt runs.
    sslFailed_ = false;
    connecting_ = true;
    const int rc = MQTTAsync_connect(client_, &options);
    // An attempt refused on the spot brings no callback, so the failure is handled here; otherwise
    // connecting_ would stay set and block further attempts.
    if (rc != MQTTASYNC_SUCCESS) {
        connecting_ = false;
        ConnectFailed(rc, {});
    }
}

void PublishLink::Connected(const QByteArray& uri)
{
    // An address that is not in the list gives -1, and the first broker is shown instead.
    const qsizetype reached = brokerUris_.indexOf(uri);
    status_.broker = config_.Brokers().value(reached < 0 ? 0 : reached).Url();
    connecting_ = false;
    connected_ = true;
    retryMs_ = firstRetryMs_;
    status_.lastError.clear();
    // Set to the opposite of the truth, so that SayStatus finds a change and speaks on each new
    // connection, replacing the retained "offline".
    saidDurable_ = !outbox_.Durable();
    if (sparkplug_) {
        // Subscribed before the births: a host's command or state that follows them is heard.
        const QStringList subscriptions = sparkplug_->Subscriptions();
        QList<QByteArray> topics;
        std::vector<char*> names;
        for (const QString& topic : subscriptions)
            topics << topic.toUtf8();
        // By reference, as the pointers must lead into topics itself, which outlives the subscribe
        // call.
        for (QByteArray& topic : topics)
            names.push_back(topic.data());
        const std::vector<int> qos(names.size(), 1);
        MQTTAsync_subscribeMany(client_, int(names.size()), names.data(), qos.data(), nullptr);
        // The births go out before the window opens, so that no kept reading reaches a host ahead
        // of the birth that announces it.
        SendNow(sparkplug_->Connected(QDateTime::currentMSecsSinceEpoch(), outbox_.NextSeq()));
        // Held in the outbox until the edge node is born (a primary host may still be offline).
        if (sparkplug_->Live())
            window_.Open();
    } else {
        SayStatus();
        window_.Open();
    }
    Tell();
}

// Speaks when the outbox's durability differs from what was last said: "online" while it writes to
// disk, "degraded" while it keeps messages in memory only. Called wherever that may have changed,
// it costs nothing when it has not.
void PublishLink::SayStatus()
{
    // Sparkplug B's will is its NDEATH: a retained status would outlive a crash.
    if (sparkplug_ || !connected_ || saidDurable_ == outbox_.Durable())
        return;
    saidDurable_ = outbox_.Durable();
    const QByteArray& said = saidDurable_ ? Online : Degraded;
    MQTTAsync_message message = MQTTAsync_message_initializer;
    message.payload = const_cast<char*>(said.constData());
    message.payloadlen = int(said.size());
    message.qos = 1;
    message.retained = 1;
    MQTTAsync_sendMessage(client_, statusTopic_.constData(), &message, nullptr);
}

void PublishLink::ConnectFailed(int code, const QString& message)
{
    connecting_ = false;
    connected_ = false;
    // 1 to 5 are the broker's own refusals in MQTT 3.1.1; for other codes ConnectFailure has to
    // look for the reason.
    switch (code) {
    case 4: status_.lastError = TelemetryTexts::ErrorWrongPassword(); break;
    // Mosquitto refuses a wrong password as "not authorised".
    case 5:
        status_.lastError = username_.isEmpty() && config_.password.isEmpty() ? TelemetryTexts::ErrorNotAuthorized()
                                                                              : TelemetryTexts::ErrorWrongPassword();
        break;
    case 1:
    case 2:
    case 3: status_.lastError = TelemetryTexts::ErrorRefused().arg(code); break;
    default:
        status_.lastError = ConnectFailure(message);
    }
    // Each failed attempt arms the next, so the link goes on trying until it is stopped.
    RetryLater();
    Tell();
}

// Of several brokers, the last one tried says why: that is the one an
// operator would look at after the others.
QString PublishLink::ConnectFailure(const QString& message) const
{
    // From the narrowest cause to the widest: a name that does not resolve, then the TLS
    // diagnosis, then what Paho reported, and unreachable when nothing else fits.
    for (const MqttBroker& broker : config_.Brokers()) {
        if (!NameResolves(broker.host))
            return TelemetryTexts::ErrorNameNotFound().arg(broker.host);
    }
    const MqttBroker last = config_.Brokers().last();
    if (last.tls) {
        switch (DiagnoseTls(last.host, last.port, config_.caFile)) {
        case TlsDiagnosis::HostMismatch: return TelemetryTexts::ErrorHostMismatch().arg(last.host);
        case TlsDiagnosis::Untrusted: return TelemetryTexts::ErrorUntrusted();
        case TlsDiagnosis::Unreachable: return TelemetryTexts::ErrorUnreachable();
        // Leaves the switch, not the method: with no fault found, the flag and the message text
        // below decide.
        case TlsDiagnosis::Fine: break;
        }
    }
    if (sslFailed_ || message.contains(QStringLiteral("SSL"), Qt::CaseInsensitive))
        return TelemetryTexts::ErrorUntrusted();
    return TelemetryTexts::ErrorUnreachable();
}

void PublishLink::Lost()
{
    connected_ = false;
    if (sparkplug_)
        sparkplug_->Lost();
    // The window stays shut until Connected or Heard opens it; messages taken meanwhile collect in
    // the outbox.
    window_.Close();
    status_.lastError = TelemetryTexts::ErrorLost();
    // The broker was there a moment ago, so the pauses begin again at the shortest.
    retryMs_ = firstRetryMs_;
    RetryLater();
    Tell();
}

void PublishLink::RetryLater()
{
    // Started before the doubling, so that the first retry waits the first pause. With 1000 and
    // 30000 ms the pauses are 1, 2, 4, 8, 16 and then 30 s each time.
    retry_->start(retryMs_);
    retryMs_ = std::min(retryMs_ * 2, lastRetryMs_);
}

void PublishLink::Acknowledged(std::uint64_t token)
{
    window_.Delivered(token);
    status_.published = window_.Published();
    TellCounts();
}

// True means taken, not delivered: the outcome follows later under the token. False means that no
// answer will come for this token.
bool PublishLink::Send(const OutboxEntry& entry, std::uint64_t token)
{
    if (!client_)
        return false;
    std::optional<QByteArray> payload = entry.payload;
    if (sparkplug_)
        payload = sparkplug_->Outgoing(entry.topic, entry.payload, entry.seq);
    if (!payload) {
        // Passed over: done with as if the broker had it, in its turn.
        QMetaObject::invokeMethod(this, [this, token] { Acknowledged(token); }, Qt::QueuedConnection);
        // The queued acknowledgement runs after this call has returned, so the window is not
        // changed in the middle of its own sending.
        return true;
    }
    const QByteArray topic = entry.topic.toUtf8();
    MQTTAsync_message message = MQTTAsync_message_initializer;
    // The cast only satisfies Paho's struct: the bytes are copied during the call, so the local
    // payload and topic may go afterwards.
    message.payload = const_cast<char*>(payload->constData());
    message.payloadlen = int(payload->size());
    message.qos = config_.qos;
    message.retained = entry.retained ? 1 : 0;
    MQTTAsync_responseOptions options = MQTTAsync_responseOptions_initializer;
    // Owned by the callback from the moment Paho accepts the message: OnSent or OnSendFailed
    // deletes it.
    options.context = new SendContext{this, token};
    options.onSuccess = &PublishLink::OnSent;
    options.onFailure = &PublishLink::OnSendFailed;
    if (MQTTAsync_sendMessage(client_, topic.constData(), &message, &options) == MQTTASYNC_SUCCESS)
        return true;
    // A refused message gets no callback, so the context would leak if it were not deleted here.
    delete static_cast<SendContext*>(options.context);
    return false;
}

// Sends past the outbox and the window. Births belong to the present connection, and a later one
// makes its own, so nothing is kept for sending again.
void PublishLink::SendNow(const QList<SparkplugMessage>& messages)
{
    for (const SparkplugMessage& m : messages) {
        const QByteArray topic = m.topic.toUtf8();
        MQTTAsync_message message = MQTTAsync_message_initializer;
        message.payload = const_cast<char*>(m.payload.constData());
        message.payloadlen = int(m.payload.size());
        message.qos = config_.qos;
        MQTTAsync_sendMessage(client_, topic.constData(), &message, nullptr);
    }
}

void PublishLink::Heard(const QString& topic, const QByteArray& payload)
{
    // A queued message may arrive after the connection is lost; answering it then would send
    // births into nothing.
    if (!sparkplug_ || !connected_)
        return;
    // Taken before Hear, which may change it: only the step from live to not live closes the
    // window below.
    const bool wasLive = sparkplug_->Live();
    const EdgeNode::Heard heard =
        sparkplug_->Hear(topic, payload, QDateTime::currentMSecsSinceEpoch(), outbox_.NextSeq());
    status_.problems += heard.problems;
    if (!heard.births.isEmpty()) {
        // What was in flight is sent again after the births, with the new session's seq.
        window_.Close();
        SendNow(heard.births);
        window_.Open();
    } else if (wasLive && !sparkplug_->Live()) {
        window_.Close(); // the primary host went offline: held from now on
    }
    if (!heard.problems.isEmpty())
        Tell();
}

// The one way into the outbox. nowMs is the entry's creation time, from which its age is reckoned.
// Storing comes before pumping, so that a message is in the outbox before the broker can see it.
void PublishLink::Keep(const QString& topic, const QByteArray& payload, std::int64_t nowMs, bool retained)
{
    OutboxEntry entry;
    entry.createdMs = nowMs;
    entry.retained = retained;
    entry.topic = topic;
    entry.payload = payload;
    outbox_.Append(entry);
    // A running timer is not started again: the first unsynced frame sets the deadline. With 200
    // ms, frames at 0, 50 and 150 ms are synced together at 200 ms; restarting would put the sync
    // off for as long as messages keep coming.
    if (outbox_.Unsynced() && !groupCommit_->isActive())
        groupCommit_->start();
    status_.problems += outbox_.TakeProblems();
    SayStatus();
    window_.Pump();
    TellCounts();
}

// Problems and a changed connection or error are told at once. Mere counts wait for the timer, so
// that a burst of messages ends in one signal.
void PublishLink::TellCounts()
{
    if (!status_.problems.isEmpty() || told_ != std::pair{connected_, status_.lastError})
        Tell();
    else if (!countsTell_->isActive())
        countsTell_->start();
}

void PublishLink::Take(const ExchangeRecord& record)
{
    // The edge node sees every kind of exchange, before the filter for measurement polls below.
    if (sparkplug_) {
        for (const SparkplugMessage& m : sparkplug_->Take(record))
            Keep(m.topic, m.payload, QDateTime::currentMSecsSinceEpoch());
    }
    if (record.kind != ExchangeKind::MeasurementPoll)
        return;
    Station& station = stations_[record.station];
    station.counts.Count(record.verdict);
    // After a bad or missing reply the last good time stays: 12345 microseconds are kept as 12.345
    // ms.
    if (record.verdict.kind == VerdictKind::Good && record.responseMicros)
        station.lastResponseMs = double(*record.responseMicros) / 1000.0;
    if (sparkplug_)
        return;
    // NextSeq is read for the payload, and Keep then gives the entry that very number. Nothing may
    // be appended in between, or the two would differ.
    if (const std::optional<QByteArray> payload = ReadingPayload(config_, {outbox_.Epoch(), outbox_.NextSeq()}, record))
        Keep(ReadingTopic(config_, record.station), *payload, QDateTime::currentMSecsSinceEpoch());
}

// Retained, so that a subscriber coming later learns what is active now.
void PublishLink::TakeAlarms(std::uint8_t station, const QDateTime& time, const QString& active)
{
    // Remembered even when active is empty, so that Stop clears the retained message of each
    // station that ever had one in this run.
    alarmStations_.insert(station);
    Keep(AlarmTopic(config_, station), AlarmPayload({outbox_.Epoch(), outbox_.NextSeq()}, time, station, active),
         time.toMSecsSinceEpoch(), true);
}

void PublishLink::TakeHistoryHead(const QByteArray& head)
{
    // The head goes out as handed in; no epoch or seq is added here.
    Keep(HistoryHeadTopic(config_), head, QDateTime::currentMSecsSinceEpoch(), true);
}

void PublishLink::TakeLine(const LineState& state, const QDateTime& time)
{
    Keep(PortTopic(config_), PortPayload({outbox_.Epoch(), outbox_.NextSeq()}, time, state), time.toMSecsSinceEpoch(), true);
}

void PublishLink::Summarise()
{
    // Taken once, so that the summaries of one round carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    if (sparkplug_) {
        // Handed over before Summary is asked for, so that it can report the present count.
        sparkplug_->SetDropped(outbox_.Dropped());
        const SparkplugMessage counts = sparkplug_->Summary(now.toMSecsSinceEpoch());
        Keep(counts.topic, counts.payload, now.toMSecsSinceEpoch());
        return;
    }
    for (const auto& [address, station] : stations_) {
        LineSummary summary;
        summary.time = now;
        summary.station = address;
        summary.requests = station.counts.requests;
        summary.good = station.counts.good;
        summary.noReply = station.counts.noReply;
        summary.checkErrors = station.counts.checkErrors;
        summary.exceptions = station.counts.exceptions;
        summary.incomplete = station.counts.incomplete;
        summary.late = station.counts.late;
        summary.other = station.counts.other;
        summary.lastResponseMs = station.lastResponseMs;
        // The outbox's total, not this station's share. Like NextSeq below, it is read anew for
        // each station, as the Keep before may have changed it.
        summary.dropped = outbox_.Dropped();
        Keep(LineTopic(config_, address), LinePayload(config_, {outbox_.Epoch(), outbox_.NextSeq()}, summary), now.toMSecsSinceEpoch());
    }
}

void PublishLink::Tell()
{
    // This signal carries the counts too, so one still waiting on the timer is no longer needed.
    countsTell_->stop();
    told_ = {connected_, status_.lastError};
    status_.connected = connected_;
    status_.pending = outbox_.Pending();
    status_.dropped = outbox_.Dropped();
    status_.outboxBytes = outbox_.Bytes();
    status_.durable = outbox_.Durable();
    emit StatusChanged(status_);
    // Emptied after the signal: problems gather between two calls, and each is told once.
    status_.problems.clear();
}

void PublishLink::OnConnected(void* context, MQTTAsync_successData* data)
{
    auto* link = static_cast<PublishLink*>(context);
    // Copied here, as Paho's data is good only during the callback while the queued call runs
    // later.
    const QByteArray uri = data && data->alt.connect.serverURI ? QByteArray(data->alt.connect.serverURI) : QByteArray();
    QMetaObject::invokeMethod(link, [link, uri] { link->Connected(uri); }, Qt::QueuedConnection);
}

void PublishLink::OnConnectFailed(void* context, MQTTAsync_failureData* data)
{
    auto* link = static_cast<PublishLink*>(context);
    // Without data the general failure code is used, which ConnectFailed sends on to the
    // diagnosis.
    const int code = data ? data->code : MQTTASYNC_FAILURE;
    const QString message = data && data->message ? QString::fromUtf8(data->message) : QString();
    QMetaObject::invokeMethod(link, [link, code, message] { link->ConnectFailed(code, message); }, Qt::QueuedConnection);
}

void PublishLink::OnLost(void* context, char*)
{
    auto* link = static_cast<PublishLink*>(context);
    QMetaObject::invokeMethod(link, [link] { link->Lost(); }, Qt::QueuedConnection);
}

int PublishLink::OnMessage(void* context, char* topic, int topicLength, MQTTAsync_message* message)
{
    // Only Sparkplug B subscribes: the host's NCMD and STATE.
    auto* link = static_cast<PublishLink*>(context);
    // A length of 0 means that the topic ends at its zero byte.
    const QString name = topicLength > 0 ? QString::fromUtf8(topic, topicLength) : QString::fromUtf8(topic);
    const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
    QMetaObject::invokeMethod(link, [link, name, payload] { link->Heard(name, payload); }, Qt::QueuedConnection);
    // Freed after both copies are made. The 1 returned tells Paho that the message was taken,
    // which leaves the freeing to this method; 0 would have it delivered again.
    MQTTAsync_freeMessage(&message);
    MQTTAsync_free(topic);
    return 1;
}

void PublishLink::OnSent(void* context, MQTTAsync_successData*)
{
    // Copied before the delete, since the queued call needs link and token after the context is
    // gone.
    const SendContext sent = *static_cast<SendContext*>(context);
    delete static_cast<SendContext*>(context);
    QMetaObject::invokeMethod(sent.link, [sent] { sent.link->Acknowledged(sent.token); }, Qt::QueuedConnection);
}

void PublishLink::OnSendFailed(void* context, MQTTAsync_failureData*)
{
    const SendContext sent = *static_cast<SendContext*>(context);
    delete static_cast<SendContext*>(context);
    // Goes to the window rather than to Acknowledged: the message counts as not delivered.
    QMetaObject::invokeMethod(sent.link, [sent] { sent.link->window_.Refused(sent.token); }, Qt::QueuedConnection);
}

int PublishLink::OnSslError(const char*, size_t, void* context)
{
    // Set directly instead of queued; it holds until the next Connect, and ConnectFailure reads it
    // when the failed attempt is reported.
    static_cast<PublishLink*>(context)->sslFailed_ = true;
    return 0;
}
