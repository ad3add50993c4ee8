#include "TmpfsMount.h"
#include "telemetry/Outbox.h"
#include "texts/TelemetryTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <QtEndian>

#include <unistd.h>

namespace {

OutboxEntry Entry(std::int64_t createdMs = 1000, QByteArray payload = "{\"ch\":[1,2,3,4]}")
{
    OutboxEntry e;
    e.createdMs = createdMs;
    e.topic = QStringLiteral("vx2810/B1/1/reading");
    e.payload = payload;
    return e;
}

QList<std::uint64_t> Seqs(const QList<OutboxItem>& items)
{
    QList<std::uint64_t> seqs;
    for (const OutboxItem& item : items)
        seqs << item.entry.seq;
    return seqs;
}

QList<std::uint64_t> Range(std::uint64_t from, std::uint64_t to)
{
    QList<std::uint64_t> seqs;
    for (std::uint64_t s = from; s <= to; ++s)
        seqs << s;
    return seqs;
}

void AppendMany(Outbox& outbox, int count, std::int64_t createdMs = 1000)
{
    for (int i = 0; i < count; ++i) {
        OutboxEntry e = Entry(createdMs);
        QVERIFY(outbox.Append(e));
    }
}

void AcknowledgeAll(Outbox& outbox, const QList<OutboxItem>& items)
{
    for (const OutboxItem& item : items)
        outbox.Acknowledge(item.end, item.entry.seq);
}

QStringList Segments(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.obx")}, QDir::Files, QDir::Name);
}

} // namespace

class TestOutbox : public QObject {
    Q_OBJECT

private slots:
    void FrameRoundTrip()
    {
        OutboxEntry e = Entry(1234567);
        e.seq = 99;
        e.retained = true;
        const QByteArray bytes = EncodeOutboxFrame(e) + EncodeOutboxFrame(Entry());
        const OutboxRead read = DecodeOutboxFrames(bytes, 0, 10, true);
        QVERIFY(!read.damagedAt);
        QCOMPARE(read.frames.size(), 2);
        QCOMPARE(read.frames[0].entry.seq, 99u);
        QCOMPARE(read.frames[0].entry.createdMs, 1234567);
        QVERIFY(read.frames[0].entry.retained);
        QCOMPARE(read.frames[0].entry.topic, e.topic);
        QCOMPARE(read.frames[0].entry.payload, e.payload);
        QCOMPARE(read.end, bytes.size());
    }

    void DamagedFrameIsNamedWhereItStarts_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<bool>("damaged");
        const QByteArray frame = EncodeOutboxFrame(Entry());
        QByteArray badMagic = frame;
        badMagic[0] = 'X';
        QByteArray badCrc = frame;
        badCrc[frame.size() - 1] = char(badCrc[frame.size() - 1] ^ 1);
        QByteArray hugeLength = frame;
        qToLittleEndian<std::uint32_t>(0x7FFFFFFF, hugeLength.data() + 4);
        QByteArray tinyLength = frame;
        qToLittleEndian<std::uint32_t>(3, tinyLength.data() + 4);
        QByteArray topicBeyondBody = frame;
        qToLittleEndian<std::uint16_t>(0xFFFF, topicBeyondBody.data() + OutboxFrameHead + 17);
        OutboxEntry odd = Entry();
        odd.topic = QStringLiteral("\u00e9");
        QByteArray retainedTwo = EncodeOutboxFrame(odd);
        retainedTwo[OutboxFrameHead + 16] = 2;
        QByteArray notUtf8 = EncodeOutboxFrame(odd);
        notUtf8[OutboxFrameHead + 19] = char(0xFF);
        for (QByteArray* made : {&retainedTwo, &notUtf8})
            qToLittleEndian<std::uint32_t>(Crc32(made->mid(OutboxFrameHead)), made->data() + 8);
        QTest::newRow("retained flag 2") << retainedTwo << true << true;
        QTest::newRow("topic not UTF-8") << notUtf8 << true << true;
        QTest::newRow("bad magic") << badMagic << true << true;
        QTest::newRow("bad crc") << badCrc << true << true;
        QTest::newRow("huge length") << hugeLength << true << true;
        QTest::newRow("length under the fixed body") << tinyLength << true << true;
        QTest::newRow("topic beyond the body") << topicBeyondBody << true << true;
        QTest::newRow("torn head") << frame.left(7) << true << true;
        QTest::newRow("torn body") << frame.left(frame.size() - 3) << true << true;
        QTest::newRow("torn body, more to come") << frame.left(frame.size() - 3) << false << false;
    }

    void DamagedFrameIsNamedWhereItStarts()
    {
        QFETCH(QByteArray, second);
        QFETCH(bool, atEnd);
        QFETCH(bool, damaged);
        const QByteArray first = EncodeOutboxFrame(Entry());
        const OutboxRead read = DecodeOutboxFrames(first + second, 0, 10, atEnd);
        QCOMPARE(read.frames.size(), 1);
        QCOMPARE(read.end, first.size());
        QCOMPARE(read.damagedAt, damaged ? std::optional<qint64>(first.size()) : std::nullopt);
    }

    void AcknowledgedAreGoneAndTheRestComeBackAfterARestart()
    {
        QTemporaryDir dir;
        {
            Outbox outbox(dir.path());
            QVERIFY(outbox.Open().isEmpty());
            AppendMany(outbox, 5);
            const QList<OutboxItem> items = outbox.Take(10);
            QCOMPARE(Seqs(items), Range(1, 5));
            AcknowledgeAll(outbox, items.mid(0, 2));
            QCOMPARE(outbox.Pending(), 3u);
        }
        Outbox again(dir.path());
        QVERIFY(again.Open().isEmpty());
        QCOMPARE(again.Pending(), 3u);
        QCOMPARE(Seqs(again.Take(10)), Range(3, 5));
        QCOMPARE(again.NextSeq(), 6u);
    }

    // The folder it makes is for its owner only.
    void MakesItsFolderForItsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("outbox");
        Outbox outbox(folder);
        QVERIFY(outbox.Open().isEmpty());
        QCOMPARE(QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
    }

    void RewindSendsAgainFromTheFirstNotAcknowledged()
    {
        QTemporaryDir dir;
        Outbox outbox(dir.path());
        outbox.Open();
        AppendMany(outbox, 4);
        const QList<OutboxItem> first = outbox.Take(3);
        outbox.Acknowledge(first[0].end, first[0].entry.seq);
        QCOMPARE(Seqs(outbox.Take(10)), QList<std::uint64_t>{4});
        outbox.Rewind();
        QCOMPARE(Seqs(outbox.Take(10)), Range(2, 4));
    }

    // What a Take gives right after the Appends, partly from memory, is what
    // the segment files hold, position for position.
    void TakeGivesWhatTheFilesHold_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("segmentFrames"); // 0: one segment
        QTest::addColumn<int>("chunk");
        QTest::addColumn<bool>("rewind"); // after the first Take
        QTest::newRow("a few") << 10 << 0 << 3 << false;
        QTest::newRow("more than kept in memory") << 100 << 0 << 7 << false;
        QTest::newRow("across segments") << 100 << 5 << 7 << false;
        QTest::newRow("rewound") << 100 << 0 << 32 << true;
        QTest::newRow("rewound across segments") << 100 << 3 << 32 << true;
    }
    void TakeGivesWhatTheFilesHold()
    {
        QFETCH(int, entries);
        QFETCH(int, segmentFrames);
        QFETCH(int, chunk);
        QFETCH(bool, rewind);
        QTemporaryDir dir;
        const qint64 frame = EncodeOutboxFrame(Entry()).size();
        const Outbox::Limits limits{1 << 30, 1000000, segmentFrames ? frame * segmentFrames : 1 << 20};
        const auto fields = [](const QList<OutboxItem>& items) {
            QList<std::tuple<std::uint64_t, std::int64_t, QString, QByteArray, std::uint64_t, qint64>> all;
            for (const OutboxItem& i : items)
                all.append({i.entry.seq, i.entry.createdMs, i.entry.topic, i.entry.payload, i.end.segment, i.end.offset});
            return all;
        };
        QList<OutboxItem> taken;
        {
            Outbox outbox(dir.path(), limits);
            QVERIFY(outbox.Open().isEmpty());
            for (int i = 0; i < entries; ++i) {
                OutboxEntry e = Entry(1000 + i, QByteArray::number(i).repeated(i % 5 + 1));
                QVERIFY(outbox.Append(e));
                if (i % 4 == 3)
                    taken += outbox.Take(chunk);
                if (rewind && i == entries / 2) {
                    outbox.Rewind();
                    taken.clear();
                }
            }
            for (QList<OutboxItem> more = outbox.Take(chunk); !more.isEmpty(); more = outbox.Take(chunk))
                taken += more;
        }
        Outbox again(dir.path(), limits);
        QVERIFY(again.Open().isEmpty());
        const QList<OutboxItem> onDisk = again.Take(entries + 1);
        QCOMPARE(onDisk.size(), entries);
        QCOMPARE(fields(taken), fields(onDisk));
    }

    void SeqGoesOnWhenEverythingWasAcknowledged()
    {
        QTemporaryDir dir;
        for (std::uint64_t run = 0; run < 3; ++run) {
            Outbox outbox(dir.path(), {1 << 20, 1000000, 64});
            QVERIFY(outbox.Open().isEmpty());
            AppendMany(outbox, 4);
            const QList<OutboxItem> items = outbox.Take(10);
            QCOMPARE(Seqs(items), Range(4 * run + 1, 4 * run + 4));
            AcknowledgeAll(outbox, items);
            QCOMPARE(outbox.Pending(), 0u);
        }
        QCOMPARE(Segments(dir.path()).size(), 1);
    }

    void SizeBoundDropsTheOldestAndCountsThem()
    {
        QTemporaryDir dir;
        const qint64 frame = EncodeOutboxFrame(Entry()).size();
        {
            Outbox outbox(dir.path(), {frame * 10, 1000000, frame * 4});
            outbox.Open();
            AppendMany(outbox, 30);
            QVERIFY(outbox.Bytes() <= frame * 10);
            QCOMPARE(outbox.Pending() + outbox.Dropped(), 30u);
            QVERIFY(outbox.Dropped() > 0);
            const QList<OutboxItem> items = outbox.Take(100);
            QCOMPARE(Seqs(items), Range(outbox.Dropped() + 1, 30));
        }
        Outbox again(dir.path());
        again.Open();
        QCOMPARE(again.Pending() + again.Dropped(), 30u);
        QCOMPARE(again.NextSeq(), 31u);
    }

    void AgeBoundDropsTheOldest()
    {
        QTemporaryDir dir;
        Outbox outbox(dir.path(), {1 << 20, 1000, 1 << 20});
        outbox.Open();
        AppendMany(outbox, 3, 10000);
        AppendMany(outbox, 2, 20000);
        outbox.Trim(20500);
        QCOMPARE(outbox.Dropped(), 3u);
        QCOMPARE(outbox.Pending(), 2u);
        QCOMPARE(Seqs(outbox.Take(10)), Range(4, 5));
    }

    void TornTailIsNamedAndWhatCameBeforeIsKept()
    {
        QTemporaryDir dir;
        {
            Outbox outbox(dir.path());
            outbox.Open();
            AppendMany(outbox, 3);
        }
        const QString segment = QDir(dir.path()).filePath(Segments(dir.path()).last());
        QFile file(segment);
        QVERIFY(file.open(QIODevice::Append));
        const QByteArray frame = EncodeOutboxFrame(Entry());
        const qint64 tornAt = file.size();
        file.write(frame.left(frame.size() / 2));
        file.close();

        Outbox again(dir.path());
        QCOMPARE(again.Open(), QStringList{TelemetryTexts::OutboxDamaged().arg(segment).arg(tornAt)});
        QCOMPARE(again.Pending(), 3u);
        OutboxEntry next = Entry();
        QVERIFY(again.Append(next));
        QCOMPARE(Seqs(again.Take(10)), Range(1, 4));
    }

    // A frame the full disk refused leaves nothing of itself behind: once
    // there is room again, what comes after it is read, in this run and the next.
    void FullDiskLeavesNoPartOfAFrame()
    {
        if (::geteuid() != 0)
            QSKIP("a small tmpfs needs root");
        QTemporaryDir dir;
        const QString folder = dir.filePath("outbox");
        Mount mount(folder, 0, "size=64k");
        QVERIFY2(mount.Mounted(), qPrintable(mount.Why()));
        QFile filler(QDir(folder).filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QList<std::uint64_t> kept;
        {
            Outbox outbox(folder);
            outbox.Open();
            const QByteArray page(4096, 'x');
            while (filler.write(page) == page.size()) {
            }
            // A payload larger than the page left in the segment's last block.
            OutboxEntry refused = Entry(1000, QByteArray(6000, 'p'));
            QVERIFY(!outbox.Append(refused));
            filler.close();
            QVERIFY(filler.remove());
            for (int i = 0; i < 3; ++i) {
                OutboxEntry e = Entry();
                QVERIFY(outbox.Append(e));
                kept << e.seq;
            }
            QCOMPARE(Seqs(outbox.Take(10)), kept);
        }
        Outbox again(folder);
        QCOMPARE(again.Open(), QStringList{});
        QCOMPARE(Seqs(again.Take(10)), kept);
    }

    void CorruptSegmentIsSkippedAndTheNextOnesAreRead()
    {
        QTemporaryDir dir;
        for (int run = 0; run < 2; ++run) {
            Outbox outbox(dir.path());
            outbox.Open();
            AppendMany(outbox, 3);
        }
        const QString first = QDir(dir.path()).filePath(Segments(dir.path()).first());
        QFile file(first);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 frame = EncodeOutboxFrame(Entry()).size();
        file.seek(frame + 20);
        file.write("garbage");
        file.close();

        Outbox again(dir.path());
        QCOMPARE(again.Open(), QStringList{TelemetryTexts::OutboxDamaged().arg(first).arg(frame)});
        QCOMPARE(Seqs(again.Take(10)), (QList<std::uint64_t>{1, 4, 5, 6}));
    }

    void GarbageStateStartsFromTheOldest()
    {
        QTemporaryDir dir;
        {
            Outbox outbox(dir.path());
            outbox.Open();
            AppendMany(outbox, 2);
        }
        QFile state(QDir(dir.path()).filePath(QStringLiteral("state")));
        QVERIFY(state.open(QIODevice::WriteOnly));
        state.write("1 x y z\n");
        state.close();
        Outbox again(dir.path());
        QVERIFY(again.Open().isEmpty());
        QCOMPARE(Seqs(again.Take(10)), Range(1, 2));
    }
};

QTEST_GUILESS_MAIN(TestOutbox)
#include "test_outbox.moc"
