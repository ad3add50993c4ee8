#include "telemetry/SendWindow.h"

#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// The client under the window: takes each message and keeps its token, or
// refuses at once while refusing is set.
class FakeSender : public MqttSender {
public:
    struct Sent {
        std::uint64_t token;
        std::uint64_t seq;
    };
    bool Send(const OutboxEntry& entry, std::uint64_t token) override
    {
        if (refusing)
            return false;
        sent.push_back({token, entry.seq});
        return true;
    }
    QList<std::uint64_t> Seqs(std::size_t from = 0) const
    {
        QList<std::uint64_t> seqs;
        for (std::size_t i = from; i < sent.size(); ++i)
            seqs << sent[i].seq;
        return seqs;
    }
    std::vector<Sent> sent;
    bool refusing = false;
};

QList<std::uint64_t> Range(std::uint64_t from, std::uint64_t to)
{
    QList<std::uint64_t> seqs;
    for (std::uint64_t s = from; s <= to; ++s)
        seqs << s;
    return seqs;
}

struct Fixture {
    explicit Fixture(int messages)
    {
        outbox.Open();
        for (int i = 0; i < messages; ++i) {
            OutboxEntry e;
            e.topic = QStringLiteral("vx2810/B1/1/reading");
            e.payload = QByteArray::number(i);
            outbox.Append(e);
        }
    }
    // The broker answers each of these sent messages, in the order given.
    void Deliver(const QList<std::size_t>& which)
    {
        const std::vector<FakeSender::Sent> sent = sender.sent;
        for (const std::size_t i : which)
            window.Delivered(sent[i].token);
    }
    QTemporaryDir dir;
    Outbox outbox{dir.path()};
    FakeSender sender;
    SendWindow window{outbox, sender};
};

} // namespace

class TestSendWindow : public QObject {
    Q_OBJECT

private slots:
    void SendsUpToTheWindowThenOneForEachAnswer()
    {
        Fixture f(40);
        f.window.Open();
        QCOMPARE(f.sender.Seqs(), Range(1, 32));
        f.Deliver({0});
        QCOMPARE(f.sender.Seqs(32), QList<std::uint64_t>{33});
        QCOMPARE(f.outbox.Pending(), 39u);
        QCOMPARE(f.window.Published(), 1u);
    }

    // Answers out of order: the outbox is acknowledged only up to the first
    // message not yet answered, so a restart sends that one and what follows.
    void AnswersOutOfOrderAcknowledgeInOrder()
    {
        Fixture f(4);
        f.window.Open();
        f.Deliver({2, 1});
        QCOMPARE(f.outbox.Pending(), 4u);
        QCOMPARE(f.window.Published(), 0u);
        f.Deliver({0});
        QCOMPARE(f.outbox.Pending(), 1u);
        QCOMPARE(f.window.Published(), 3u);
        f.window.Close();
        f.window.Open();
        QCOMPARE(f.sender.Seqs(4), QList<std::uint64_t>{4});
    }

    // A lost connection with a full window in flight: after the reconnection
    // each of them is sent again, in order, none skipped.
    void LostConnectionSendsEveryInFlightAgain()
    {
        Fixture f(40);
        f.window.Open();
        QCOMPARE(f.window.InFlight(), 32u);
        f.Deliver({0, 1});
        const std::size_t before = f.sender.sent.size();
        f.window.Close();
        // Answers to what was in flight before the loss come late and count for nothing.
        f.Deliver({5, 6});
        QCOMPARE(f.window.Published(), 2u);
        QCOMPARE(f.sender.sent.size(), before);
        f.window.Open();
        QCOMPARE(f.sender.Seqs(before), Range(3, 34));
        while (f.window.InFlight() > 0)
            f.window.Delivered(f.sender.sent[f.sender.sent.size() - f.window.InFlight()].token);
        QCOMPARE(f.outbox.Pending(), 0u);
        QCOMPARE(f.window.Published(), 40u);
        QList<std::uint64_t> all = f.sender.Seqs();
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        QCOMPARE(all, Range(1, 40));
    }

    void RefusedMessageIsSentAgainFromTheFirstNotAcknowledged_data()
    {
        QTest::addColumn<bool>("atOnce"); // the client refuses the send itself, else the broker answers no
        QTest::newRow("refused by the broker") << false;
        QTest::newRow("refused by the client") << true;
    }
    void RefusedMessageIsSentAgainFromTheFirstNotAcknowledged()
    {
        QFETCH(bool, atOnce);
        Fixture f(6);
        f.window.Open();
        f.Deliver({0});
        const std::size_t before = f.sender.sent.size();
        if (atOnce) {
            f.sender.refusing = true;
            f.window.Close();
            f.window.Open();
            QCOMPARE(f.window.InFlight(), 0u);
            f.sender.refusing = false;
            f.window.Pump();
        } else {
            f.window.Refused(f.sender.sent[3].token);
        }
        QCOMPARE(f.sender.Seqs(before), Range(2, 6));
        // A second answer to a message sent before the resend finds nothing.
        f.window.Refused(f.sender.sent[4].token);
        QCOMPARE(f.sender.Seqs(before), Range(2, 6));
    }

    void ClosedWindowSendsNothing()
    {
        Fixture f(3);
        f.window.Pump();
        QVERIFY(f.sender.sent.empty());
        f.window.Open();
        f.window.Close();
        OutboxEntry e;
        e.topic = QStringLiteral("t");
        f.outbox.Append(e);
        f.window.Pump();
        QCOMPARE(f.sender.Seqs(), Range(1, 3));
    }
};

QTEST_GUILESS_MAIN(TestSendWindow)
#include "test_send_window.moc"
