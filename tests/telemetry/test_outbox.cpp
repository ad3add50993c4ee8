/*
 * Tests the Outbox, a queue of messages kept in segment files until a broker acknowledges them,
 * and the frame format it writes. Append gives an entry its number and stores it, Take hands out
 * entries with their end positions, Acknowledge moves the kept mark up to such a position, and
 * Rewind goes back to that mark. Many tests destroy one Outbox and open another on the same
 * folder, which stands for a restart. The others damage files, remove the folder, fill or lock a
 * small tmpfs, or watch system calls, and check what is reported, kept and counted.
 */
#include "TmpfsMount.h"
#include "telemetry/Outbox.h"
#include "files/SyscallWatch.h"
#include "texts/TelemetryTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The number is left for Append to assign. With the default arguments a frame is 66 bytes: 12 of
// head, 19 of fixed body, 19 of topic and 16 of payload. Several tests compute limits and offsets
// from that constant size.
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

// Both ends are included. Range(1, 0) gives an empty list, which the test of the damaged state
// relies on.
QList<std::uint64_t> Range(std::uint64_t from, std::uint64_t to)
{
    QList<std::uint64_t> seqs;
    for (std::uint64_t s = from; s <= to; ++s)
        seqs << s;
    return seqs;
}

// Append writes the number into the entry it is given, hence the named variable. A failing QVERIFY
// leaves this helper only, so the caller goes on.
void AppendMany(Outbox& outbox, int count, std::int64_t createdMs = 1000)
{
    for (int i = 0; i < count; ++i) {
        OutboxEntry e = Entry(createdMs);
        QVERIFY(outbox.Append(e));
    }
}

// An acknowledgement is a position, segment and offset, and not a number; the items are passed in
// the order Take gave them.
void AcknowledgeAll(Outbox& outbox, const QList<OutboxItem>& items)
{
    for (const OutboxItem& item : items)
        outbox.Acknowledge(item.end);
}

// Writes filler, opened unbuffered, until its disk refuses any more.
void FillDisk(QFile& filler)
{
    const QByteArray page(4096, 'x');
    // Without buffering, a write that comes back short or failed is the disk's own answer, so the
    // loop ends when no whole page fits any more.
    while (filler.write(page) == page.size()) {
    }
}

QStringList Segments(const QString& folder)
{
    // Names are numbers padded with zeros to 16 digits, so sorting by name is sorting by age:
    // first() is the oldest segment, last() the newest.
    return QDir(folder).entryList({QStringLiteral("*.obx")}, QDir::Files, QDir::Name);
}

} // namespace

class TestOutbox : public QObject {
    Q_OBJECT

private slots:
    // The second frame shows that decoding goes on where the first one ends, and that the reported
    // end is the position behind the last frame.
    void FrameRoundTrip()
    {
        OutboxEntry e = Entry(1234567);
        e.seq = 99;
        e.retained = true;
        const QByteArray bytes = EncodeOutboxFrame(e) + EncodeOutboxFrame(Entry());
        const OutboxRead read = DecodeOutboxFrames(bytes, 0, 10, true);
        QVERIFY(read.damage.isEmpty());
        QCOMPARE(read.frames.size(), 2);
        QCOMPARE(read.frames[0].entry.seq, 99u);
        QCOMPARE(read.frames[0].entry.createdMs, 1234567);
        QVERIFY(read.frames[0].entry.retained);
        QCOMPARE(read.frames[0].entry.topic, e.topic);
        QCOMPARE(read.frames[0].entry.payload, e.payload);
        QCOMPARE(read.end, bytes.size());
    }

    // A bad frame costs that frame only: reading goes on at the next good one
    // and says how many bytes it passed over.
    void DamagedFrameCostsThatFrameOnly_data()
    {
        QTest::addColumn<QByteArray>("second");
        // Whether a good frame follows decides if the search has anything to find after the
        // damage.
        QTest::addColumn<bool>("third"); // a good frame follows
        // Tells the decoder that no more bytes will come. Only then is an incomplete frame damage
        // rather than one still being written.
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<bool>("damaged");
        const QByteArray frame = EncodeOutboxFrame(Entry());
        QByteArray badMagic = frame;
        badMagic[0] = 'X';
        QByteArray badCrc = frame;
        // Flips one bit in the last payload byte; the stored CRC stays as it was and no longer
        // matches.
        badCrc[frame.size() - 1] = char(badCrc[frame.size() - 1] ^ 1);
        QByteArray flipped = frame;
        flipped[OutboxFrameHead + 3] = char(flipped[OutboxFrameHead + 3] ^ 0x10);
        QByteArray hugeLength = frame;
        // The body length stands at offset 4 of the head, little-endian. A reader trusting this
        // value would wait for two gigabytes.
        qToLittleEndian<std::uint32_t>(0x7FFFFFFF, hugeLength.data() + 4);
        QByteArray tinyLength = frame;
        // Three bytes cannot hold the fixed part of a body, which takes 19: number 8, time 8,
        // retained flag 1, topic length 2.
        qToLittleEndian<std::uint32_t>(3, tinyLength.data() + 4);
        QByteArray longerLength = frame;
        // The whole frame's size in place of the body's is 12 too many, so the claimed body covers
        // the head of the next frame. That frame must still be found.
        qToLittleEndian<std::uint32_t>(std::uint32_t(frame.size()), longerLength.data() + 4);
        QByteArray topicBeyondBody = frame;
        // The topic length sits 17 bytes into the body.
        qToLittleEndian<std::uint16_t>(0xFFFF, topicBeyondBody.data() + OutboxFrameHead + 17);
        OutboxEntry odd = Entry();
        odd.topic = QStringLiteral("\u00e9");
        QByteArray retainedTwo = EncodeOutboxFrame(odd);
        // Offset 16 of the body is the retained flag, for which only 0 and 1 are meaningful.
        retainedTwo[OutboxFrameHead + 16] = 2;
        QByteArray notUtf8 = EncodeOutboxFrame(odd);
        // Offset 19 is the first topic byte, and 0xFF never occurs in UTF-8. The topic is a single
        // letter of two bytes, so the damage stays inside it.
        notUtf8[OutboxFrameHead + 19] = char(0xFF);
        // The CRC covers the body and is stored at offset 8. It is made to match again, so these
        // two frames can be refused only by a check of the fields themselves.
        for (QByteArray* made : {&retainedTwo, &notUtf8})
            qToLittleEndian<std::uint32_t>(Crc32(made->mid(OutboxFrameHead)), made->data() + 8);
        QTest::newRow("retained flag 2") << retainedTwo << true << true << true;
        QTest::newRow("topic not UTF-8") << notUtf8 << true << true << true;
        QTest::newRow("bad magic") << badMagic << true << true << true;
        QTest::newRow("bad crc") << badCrc << true << true << true;
        QTest::newRow("one flipped byte: the frames after it were dropped") << flipped << true << true << true;
        QTest::newRow("huge length") << hugeLength << true << true << true;
        QTest::newRow("length under the fixed body") << tinyLength << true << true << true;
        QTest::newRow("length reaching into the next frame") << longerLength << true << true << true;
        QTest::newRow("topic beyond the body") << topicBeyondBody << true << true << true;
        // Contains the magic twice and ends in its first two letters, directly before the real
        // magic of the next frame: a search that steps too far would miss that frame.
        QTest::newRow("garbage") << QByteArray("VXO1VXO1 garbage VX") << true << true << true;
        QTest::newRow("torn head") << frame.left(7) << true << true << true;
        QTest::newRow("torn head at the end") << frame.left(7) << false << true << true;
        QTest::newRow("torn body at the end") << frame.left(frame.size() - 3) << false << true << true;
        // The same bytes as the row before, but more may follow. No damage is reported, and the
        // end stays before the torn frame so that a later read can start there.
        QTest::newRow("torn body, more to come") << frame.left(frame.size() - 3) << false << false << false;
    }

    void DamagedFrameCostsThatFrameOnly()
    {
        QFETCH(QByteArray, second);
        QFETCH(bool, third);
        QFETCH(bool, atEnd);
        QFETCH(bool, damaged);
        const QByteArray first = EncodeOutboxFrame(Entry(1));
        const QByteArray after = third ? EncodeOutboxFrame(Entry(3)) : QByteArray();
        const QByteArray bytes = first + second + after;
        const OutboxRead read = DecodeOutboxFrames(bytes, 0, 10, atEnd);
        QCOMPARE(read.frames.size(), third ? 2 : 1);
        QCOMPARE(read.frames[0].entry.createdMs, 1);
        if (third)
            QCOMPARE(read.frames[1].entry.createdMs, 3);
        // One damaged stretch is given as its start and its length: it begins where the first
        // frame ends and covers just the second part.
        const QList<OutboxDamage> expected =
            damaged ? QList<OutboxDamage>{{first.size(), second.size()}} : QList<OutboxDamage>{};
        QCOMPARE(read.damage, expected);
        QCOMPARE(read.end, damaged ? bytes.size() : first.size());
    }

    // Bytes made to look like the heads of long frames, one every 12 bytes:
    // the search for the next good frame is bounded and does not hang.
    void SearchForTheNextFrameIsBounded()
    {
        // The resized array has bytes without a set value; the two fields written next fill it
        // completely, as 4 of magic, 4 of length and 4 of CRC make the 12 of a head.
        QByteArray head("VXO1", 4);
        head.resize(OutboxFrameHead);
        // A length just under the maximum is believable, so it cannot be refused at once, and a
        // naive search would run a checksum over a long body at every head.
        qToLittleEndian<std::uint32_t>(OutboxMaxBody - 64, head.data() + 4);
        qToLittleEndian<std::uint32_t>(0, head.data() + 8);
        // Four megabytes hold 349525 such heads.
        const QByteArray bytes = head.repeated((4 << 20) / OutboxFrameHead);
        const OutboxRead read = DecodeOutboxFrames(bytes, 0, 10, true);
        QVERIFY(read.frames.isEmpty());
        // The junk is reported as one stretch, not as one piece of damage per false head.
        QCOMPARE(read.damage, (QList<OutboxDamage>{{0, bytes.size()}}));
    }

    void AcknowledgedAreGoneAndTheRestComeBackAfterARestart()
    {
        QTemporaryDir dir;
        {
            // The scope ends the first run: the object has to be gone before the folder is opened
            // again.
            Outbox outbox(dir.path());
            QVERIFY(outbox.Open().isEmpty());
            AppendMany(outbox, 5);
            const QList<OutboxItem> items = outbox.Take(10);
            QCOMPARE(Seqs(items), Range(1, 5));
            // Two of five are acknowledged. The other three were taken but not confirmed, and
            // after the restart they count as pending and are handed out again.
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
        // The folder did not exist before Open, so its rights are those the Outbox chose. No right
        // for group or others may be left in the mask.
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
        // Take moves a reading position of its own. After 1 to 3 were taken and 1 acknowledged,
        // the next Take gives 4; only Rewind brings 2 and 3 back.
        const QList<OutboxItem> first = outbox.Take(3);
        outbox.Acknowledge(first[0].end);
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
        // How many entries a single Take asks for.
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
        // Used as a yardstick for the segment size. The payloads written below are shorter than
        // the default one, so a segment takes somewhat more frames than the column says.
        const qint64 frame = EncodeOutboxFrame(Entry()).size();
        // The limits are, in order, total bytes, age in milliseconds and bytes per segment. The
        // total is set so high that nothing gets dropped here.
        const Outbox::Limits limits{1 << 30, 1000000, segmentFrames ? frame * segmentFrames : 1 << 20};
        // Tuples make the lists comparable in one step, end positions included: a wrong position
        // would later acknowledge the wrong entry.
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
                // Taking in between makes reading and writing overlap. With a chunk of 3 the
                // reader falls behind by one entry in every four and has to catch up at the end.
                if (i % 4 == 3)
                    taken += outbox.Take(chunk);
                // Nothing was acknowledged, so Rewind goes back to the very first entry, and what
                // was collected so far must be forgotten or it would appear twice.
                if (rewind && i == entries / 2) {
                    outbox.Rewind();
                    taken.clear();
                }
            }
            for (QList<OutboxItem> more = outbox.Take(chunk); !more.isEmpty(); more = outbox.Take(chunk))
                taken += more;
        }
        // A new object has nothing in memory, so this reading comes from the files alone. Asking
        // for one more than was written would reveal an extra entry.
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
            // A segment limit of 64 bytes is less than one frame of 66, so the segments turn over
            // quickly and there is a lot to clear away.
            Outbox outbox(dir.path(), {1 << 20, 1000000, 64});
            QVERIFY(outbox.Open().isEmpty());
            AppendMany(outbox, 4);
            const QList<OutboxItem> items = outbox.Take(10);
            // Run 0 gives 1 to 4, run 1 gives 5 to 8 and run 2 gives 9 to 12, although nothing was
            // pending when a run began.
            QCOMPARE(Seqs(items), Range(4 * run + 1, 4 * run + 4));
            AcknowledgeAll(outbox, items);
            QCOMPARE(outbox.Pending(), 0u);
        }
        // Segments acknowledged to their end are deleted; what remains is the one being written.
        QCOMPARE(Segments(dir.path()).size(), 1);
    }

    void SizeBoundDropsTheOldestAndCountsThem()
    {
        QTemporaryDir dir;
        const qint64 frame = EncodeOutboxFrame(Entry()).size();
        {
            // Room for ten frames in segments of four, and thirty are written, so the bound has to
            // act several times.
            Outbox outbox(dir.path(), {frame * 10, 1000000, frame * 4});
            outbox.Open();
            AppendMany(outbox, 30);
            QVERIFY(outbox.Bytes() <= frame * 10);
            // How many go at once is left open; what counts is that no entry vanishes without
            // being counted.
            QCOMPARE(outbox.Pending() + outbox.Dropped(), 30u);
            QVERIFY(outbox.Dropped() > 0);
            const QList<OutboxItem> items = outbox.Take(100);
            // The survivors are the newest ones without a gap: with n dropped they run from n + 1
            // to 30.
            QCOMPARE(Seqs(items), Range(outbox.Dropped() + 1, 30));
        }
        Outbox again(dir.path());
        again.Open();
        // The count of dropped entries is kept across the restart, and so is the numbering.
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
        // With an age limit of 1000 at time 20500, the entries of 10000 are 10500 old and go,
        // while those of 20000 are 500 old and stay.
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
        // The size before the torn half is written is the offset that Open is expected to report.
        const qint64 tornAt = file.size();
        file.write(frame.left(frame.size() / 2));
        file.close();

        Outbox again(dir.path());
        // The message names the file, the offset and the number of bytes passed over, 33 of the 66
        // here.
        QCOMPARE(again.Open(),
                 QStringList{TelemetryTexts::OutboxDamaged().arg(segment).arg(tornAt).arg(frame.size() / 2)});
        QCOMPARE(again.Pending(), 3u);
        OutboxEntry next = Entry();
        // A new entry goes on with number 4, and it is read behind the torn part.
        QVERIFY(again.Append(next));
        QCOMPARE(Seqs(again.Take(10)), Range(1, 4));
    }

    // A frame the full disk refused leaves nothing of itself behind: once
    // there is room again, what comes after it is read, in this run and the next.
    void FullDiskLeavesNoPartOfAFrame()
    {
        // Mounting needs root; without it the test is skipped and not failed.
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
            // Done after Open, so the segment already exists and the shortage hits the Append
            // alone.
            FillDisk(filler);
            // A payload larger than the page left in the segment's last block.
            OutboxEntry refused = Entry(1000, QByteArray(6000, 'p'));
            // False means not on disk. The entry has still got its number and is held in memory,
            // as the Take below shows.
            QVERIFY(!outbox.Append(refused));
            // The space is free again only once the filler is both closed and removed.
            filler.close();
            QVERIFY(filler.remove());
            for (int i = 0; i < 3; ++i) {
                OutboxEntry e = Entry();
                QVERIFY(outbox.Append(e));
                kept << e.seq;
            }
            // The refused one from memory, after what the disk holds.
            QCOMPARE(Seqs(outbox.Take(10)), kept + QList<std::uint64_t>{refused.seq});
        }
        Outbox again(folder);
        // An empty list means that no half frame was found. The refused entry is missing from this
        // run because it was held only in memory.
        QCOMPARE(again.Open(), QStringList{});
        QCOMPARE(Seqs(again.Take(10)), kept);
    }

    void CorruptSegmentIsSkippedAndTheNextOnesAreRead()
    {
        QTemporaryDir dir;
        // A run writes to a segment of its own, so the two runs give two files with three frames
        // in each.
        for (int run = 0; run < 2; ++run) {
            Outbox outbox(dir.path());
            outbox.Open();
            AppendMany(outbox, 3);
        }
        const QString first = QDir(dir.path()).filePath(Segments(dir.path()).first());
        QFile file(first);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 frame = EncodeOutboxFrame(Entry()).size();
        // Twenty bytes into the second frame is past its 12-byte head and 8-byte number, so the
        // time is overwritten and the CRC no longer fits. Opening for reading and writing keeps
        // the rest of the file.
        file.seek(frame + 20);
        file.write("garbage");
        file.close();

        Outbox again(dir.path());
        QCOMPARE(again.Open(), QStringList{TelemetryTexts::OutboxDamaged().arg(first).arg(frame).arg(frame)});
        const QList<OutboxItem> items = again.Take(10);
        // Only number 2 is lost; 3 follows it in the same segment, and 4 to 6 are in the next.
        QCOMPARE(Seqs(items), (QList<std::uint64_t>{1, 3, 4, 5, 6}));
        // Acknowledged up to the damage: the segment still holds frame 3.
        AcknowledgeAll(again, items.mid(0, 1));
        QVERIFY(QFile::exists(first));
        AcknowledgeAll(again, items.mid(1));
        QVERIFY(!QFile::exists(first));
    }

    // A state that cannot be read never restarts the numbering unseen: it is
    // rebuilt from the segments, named, and the epoch rises, so a consumer
    // dropping duplicates by (bench, epoch, seq) keeps every new reading.
    void DamagedStateIsRebuiltUnderANewEpoch_data()
    {
        QTest::addColumn<QByteArray>("state"); // what the state file is left holding
        // For a missing file, in contrast to an empty one.
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("pending"); // acknowledged before the damage: all but these
        QTest::newRow("garbage, nothing pending: seq restarted at 1 unseen") << QByteArray("1 x y z\n") << false << 0;
        QTest::newRow("garbage, two pending") << QByteArray("1 x y z\n") << false << 2;
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("a field short") << QByteArray("2 1 0 3 0\n") << false << 0;
        QTest::newRow("negative offset") << QByteArray("2 1 -5 3 0 9\n") << false << 0;
        QTest::newRow("unknown version") << QByteArray("3 1 0 3 0 9\n") << false << 0;
        QTest::newRow("removed") << QByteArray() << true << 0;
    }
    void DamagedStateIsRebuiltUnderANewEpoch()
    {
        QFETCH(QByteArray, state);
        QFETCH(bool, removed);
        QFETCH(int, pending);
        QTemporaryDir dir;
        std::uint64_t epoch = 0;
        {
            Outbox outbox(dir.path());
            QVERIFY(outbox.Open().isEmpty());
            epoch = outbox.Epoch();
            QVERIFY(epoch > 0);
            AppendMany(outbox, 5);
            const QList<OutboxItem> items = outbox.Take(10);
            // All but the last pending entries are acknowledged, so with none pending the whole
            // segment is done with.
            AcknowledgeAll(outbox, items.mid(0, 5 - pending));
        }
        {
            // A run that takes away the segment acknowledged whole.
            Outbox next(dir.path());
            QVERIFY(next.Open().isEmpty());
        }
        const QString path = QDir(dir.path()).filePath(QStringLiteral("state"));
        if (removed) {
            QVERIFY(QFile::remove(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(state);
        }
        Outbox again(dir.path());
        const QStringList problems = again.Open();
        // The new epoch has to be higher, since numbers may be used again from here on and only
        // the pair of epoch and number stays unique.
        QVERIFY(again.Epoch() > epoch);
        QCOMPARE(problems, QStringList{TelemetryTexts::OutboxStateRebuilt().arg(path).arg(again.NextSeq()).arg(again.Epoch())});
        // Where it was acknowledged is lost with the state: the segment left
        // is sent again whole, each message under the epoch it was made in.
        const std::uint64_t left = pending == 0 ? 0 : 5;
        // With nothing pending, the segment was already deleted and the numbering starts at 1.
        // With two pending, the segment survived and its five entries return, including the three
        // acknowledged ones.
        QCOMPARE(again.Pending(), left);
        QCOMPARE(again.NextSeq(), left + 1);
        QCOMPARE(Seqs(again.Take(10)), Range(1, left));
        // The new epoch is kept: the next run goes on in it without a word.
        const std::uint64_t rebuilt = again.Epoch();
        // Written while the second object still exists, so the third run must find a complete
        // state and raise no further epoch.
        again.SaveState();
        Outbox third(dir.path());
        QVERIFY(third.Open().isEmpty());
        QCOMPARE(third.Epoch(), rebuilt);
    }

    void EpochAndNumberingGoOnAcrossRuns()
    {
        QTemporaryDir dir;
        std::uint64_t epoch = 0;
        for (int run = 0; run < 3; ++run) {
            Outbox outbox(dir.path());
            QVERIFY(outbox.Open().isEmpty());
            if (run == 0)
                epoch = outbox.Epoch();
            QCOMPARE(outbox.Epoch(), epoch);
            // Each run adds two and acknowledges both: the runs start at 1, 3 and 5, in one and
            // the same epoch.
            QCOMPARE(outbox.NextSeq(), std::uint64_t(2 * run + 1));
            AppendMany(outbox, 2);
            AcknowledgeAll(outbox, outbox.Take(10));
        }
    }

    // The folder removed while running: nothing was said, the reconnected
    // publisher sent nothing and the next run counted from 1 again.
    void RemovedFolderIsMadeAgainAndNumberingGoesOn()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("outbox");
        std::uint64_t epoch = 0;
        {
            Outbox outbox(folder);
            QVERIFY(outbox.Open().isEmpty());
            epoch = outbox.Epoch();
            AppendMany(outbox, 3);
            const QList<OutboxItem> sent = outbox.Take(10);
            AcknowledgeAll(outbox, sent.mid(0, 1));
            // The Outbox is open at this moment. On Linux its descriptor stays valid after the
            // removal, so writing alone would not show that the file has lost its name.
            QVERIFY(QDir(folder).removeRecursively());

            OutboxEntry next = Entry();
            QVERIFY(outbox.Append(next));
            QCOMPARE(next.seq, 4u);
            // The number in the message is how many entries were lost. It is 0, because 2 and 3
            // were still held in memory.
            QCOMPARE(outbox.TakeProblems(), QStringList{TelemetryTexts::OutboxFolderRemoved().arg(folder).arg(0)});
            AppendMany(outbox, 1);
            // The removal is reported once; later Appends are quiet.
            QVERIFY(outbox.TakeProblems().isEmpty());
            // What was not yet acknowledged is sent again after the rewind a lost connection makes.
            outbox.Rewind();
            QCOMPARE(Seqs(outbox.Take(10)), Range(2, 5));
            QCOMPARE(outbox.Pending(), 4u);
        }
        Outbox again(folder);
        // The entries were written to the new folder as well: a fresh run finds 2 to 5 and the old
        // epoch, without any complaint.
        QVERIFY(again.Open().isEmpty());
        QCOMPARE(again.Epoch(), epoch);
        QCOMPARE(again.NextSeq(), 6u);
        QCOMPARE(Seqs(again.Take(10)), Range(2, 5));
    }

    // More not acknowledged than this run still holds: the older ones are
    // counted as dropped and said, the rest sent.
    void RemovedFolderCountsWhatItTookAlong()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("outbox");
        Outbox outbox(folder);
        QVERIFY(outbox.Open().isEmpty());
        AppendMany(outbox, 100);
        QVERIFY(QDir(folder).removeRecursively());
        AppendMany(outbox, 1);
        // Of the 100 entries waiting, the newest 64 are still in memory, so 36 are gone. Together
        // with the one appended afterwards, 65 are pending, numbers 37 to 101.
        QCOMPARE(outbox.TakeProblems(), QStringList{TelemetryTexts::OutboxFolderRemoved().arg(folder).arg(36)});
        QCOMPARE(outbox.Dropped(), 36u);
        QCOMPARE(outbox.Pending(), 65u);
        QCOMPARE(Seqs(outbox.Take(100)), Range(37, 101));
    }

    // Removed while nothing is appended: the next Take finds it out, so a
    // reconnected publisher does not wait for a segment that is gone.
    void RemovedFolderIsFoundByTheNextTake()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("outbox");
        // The fourth limit is how many entries are kept in memory, here more than the two that are
        // written.
        Outbox outbox(folder, {1 << 20, 1000000, 1 << 20, 10});
        QVERIFY(outbox.Open().isEmpty());
        AppendMany(outbox, 2);
        QVERIFY(QDir(folder).removeRecursively());
        // No Append comes after the removal, so Take itself has to notice it, answer from memory
        // and make the folder again.
        QCOMPARE(Seqs(outbox.Take(10)), Range(1, 2));
        QCOMPARE(outbox.TakeProblems(), QStringList{TelemetryTexts::OutboxFolderRemoved().arg(folder).arg(0)});
        QVERIFY(QDir(folder).exists());
    }

    // A folder where the next segment goes was called an unwritable outbox
    // and every reading of the run was dropped.
    void NameInTheWayIsSkippedAndNamed_data()
    {
        QTest::addColumn<bool>("folder"); // a folder in the way, else a link to nothing
        QTest::newRow("folder in the way") << true;
        QTest::newRow("link to nothing in the way") << false;
    }
    void NameInTheWayIsSkippedAndNamed()
    {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        {
            Outbox outbox(dir.path());
            outbox.Open();
            AppendMany(outbox, 2);
        }
        const QString last = Segments(dir.path()).last();
        // The first 16 characters are the segment's number in decimal; the next run would use the
        // number after it.
        const std::uint64_t id = last.left(16).toULongLong();
        // Builds a segment's path the way the Outbox names it, padded with zeros to 16 digits.
        const auto name = [&](std::uint64_t n) {
            return QDir(dir.path()).filePath(QStringLiteral("%1.obx").arg(n, 16, 10, QLatin1Char('0')));
        };
        if (folder) {
            QVERIFY(QDir().mkpath(name(id + 1)));
        } else {
            // A link to nothing is the harder case: QFile::exists follows it and says that there
            // is no such file, although the name is taken.
            QVERIFY(QFile::link(dir.filePath("nowhere"), name(id + 1)));
        }
        Outbox again(dir.path());
        const QStringList problems = again.Open();
        // The message names both the blocked path and the one used in its place, one number
        // further on.
        QVERIFY2(problems.contains(TelemetryTexts::OutboxNameInTheWay().arg(name(id + 1), name(id + 2))),
                 qPrintable(problems.join(u'\n')));
        OutboxEntry e = Entry();
        QVERIFY(again.Append(e));
        QVERIFY(again.Durable());
        QCOMPARE(Seqs(again.Take(10)), Range(1, 3));
        // Shows that the entry went to the replacement file and is not just held in memory.
        QVERIFY(QFileInfo(name(id + 2)).size() > 0);
    }

    // On a full disk or a read-only one the readings were dropped instead of
    // sent to a connected broker.
    void UnwritableOutboxKeepsReadingsInMemory_data()
    {
        QTest::addColumn<unsigned long>("flags");
        QTest::addColumn<bool>("fill");
        QTest::newRow("full disk: readings dropped while connected") << 0UL << true;
        QTest::newRow("read-only: none published") << static_cast<unsigned long>(MS_RDONLY) << false;
    }
    void UnwritableOutboxKeepsReadingsInMemory()
    {
        QFETCH(unsigned long, flags);
        QFETCH(bool, fill);
        if (::geteuid() != 0)
            QSKIP("a small tmpfs needs root");
        QTemporaryDir dir;
        const QString folder = dir.filePath("outbox");
        Mount mount(folder, flags, "size=64k");
        QVERIFY2(mount.Mounted(), qPrintable(mount.Why()));
        QFile filler(QDir(folder).filePath("filler"));
        // At most five entries are kept in memory, so that the eight below exceed the bound.
        Outbox outbox(folder, {1 << 20, 1000000, 1 << 20, 5});
        const QStringList opened = outbox.Open();
        // The full disk comes after a good Open. The read-only mount is there from the start, so
        // in that row Open may already report.
        if (fill) {
            QVERIFY(opened.isEmpty());
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            FillDisk(filler);
        }
        const QByteArray payload(6000, 'p'); // more than a block: never fits the segment's last one
        QList<std::uint64_t> seqs;
        for (int i = 0; i < 8; ++i) {
            OutboxEntry e = Entry(1000, payload);
            // Refused for the disk, yet numbered and kept; the numbers are collected to check
            // which ones survive.
            QVERIFY(!outbox.Append(e));
            seqs << e.seq;
        }
        QVERIFY(!outbox.Durable());
        // The message comes from Open or from a later Append, depending on the row, so both
        // sources are joined before counting.
        const QStringList problems = opened + outbox.TakeProblems();
        QCOMPARE(problems.size(), 1); // said once
        // Only the part before the full-width bracket is compared, as the rest of the text differs
        // with the cause.
        QVERIFY(problems[0].startsWith(TelemetryTexts::OutboxVolatile().section(u'（', 0, 0).arg(folder)));
        // Bounded: the oldest beyond five are dropped and counted.
        QCOMPARE(outbox.Dropped(), 3u);
        QCOMPARE(outbox.Pending(), 5u);
        const QList<OutboxItem> items = outbox.Take(10);
        // Three of eight are dropped, the oldest ones, so the list starts at the fourth number.
        QCOMPARE(Seqs(items), seqs.mid(3));
        QCOMPARE(items[0].entry.payload, payload);
        AcknowledgeAll(outbox, items.mid(0, 2));
        QCOMPARE(outbox.Pending(), 3u);
        outbox.Rewind();
        // Acknowledge and Rewind work on entries in memory just as on those in files: after two
        // more are confirmed, the last three come again.
        QCOMPARE(Seqs(outbox.Take(10)), seqs.mid(5));
        if (fill) {
            // Room again: kept on disk once more, and said.
            filler.close();
            QVERIFY(filler.remove());
            OutboxEntry e = Entry();
            // Success returns without opening the Outbox anew; the next Append tries the disk by
            // itself.
            QVERIFY(outbox.Append(e));
            QVERIFY(outbox.Durable());
            QCOMPARE(outbox.TakeProblems(), QStringList{TelemetryTexts::OutboxWritesAgain().arg(folder)});
            // The three older ones were handed out just before and not rewound, so only the new
            // entry is due.
            QCOMPARE(Seqs(outbox.Take(10)), QList<std::uint64_t>{e.seq});
        }
    }

    // Each policy's syncs, seen as the system made them: a sync left out, or
    // one made but not heeded, shows here.
    void SyncPolicySyncsWhatItPromises_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("syncsAfterAppends"); // after three Appends
        QTest::addColumn<int>("syncsAfterFlush");
        QTest::newRow("every: a frame not synced was lost to a power cut") << int(OutboxSync::Kind::Every) << 3 << 3;
        QTest::newRow("group: one sync for all") << int(OutboxSync::Kind::Group) << 0 << 1;
        QTest::newRow("never") << int(OutboxSync::Kind::Never) << 0 << 0;
    }
    void SyncPolicySyncsWhatItPromises()
    {
        QFETCH(int, kind);
        QFETCH(int, syncsAfterAppends);
        QFETCH(int, syncsAfterFlush);
        QTemporaryDir dir;
        // Default limits; the interval of 100 ms matters only for the group policy.
        Outbox outbox(dir.path(), {}, {OutboxSync::Kind(kind), 100});
        QList<SyscallEvent> events;
        // Has to exist before Open, as the creation of the segment and the sync of its folder are
        // among the calls looked for.
        SyscallWatch watch([&](const SyscallEvent& e) { events << e; });
        QVERIFY(outbox.Open().isEmpty());
        const auto opened = std::find_if(events.begin(), events.end(), [](const SyscallEvent& e) {
            return e.call == Syscall::Open && e.path.endsWith(".obx");
        });
        // Guards the use of the iterator: without a segment opened there would be no descriptor to
        // read.
        QVERIFY(opened != events.end() && opened->code == 0);
        // Copied out because clearing the list below makes the iterator invalid.
        const int segment = opened->fd;
        // The new segment's name is synced with its folder, or a power cut loses the segment whole.
        const bool folderSynced = opened + 1 != events.end() && opened[1].call == Syscall::FolderSync &&
                                  opened[1].code == 0 && opened[1].path == QFile::encodeName(dir.path());
        QCOMPARE(folderSynced, OutboxSync::Kind(kind) != OutboxSync::Kind::Never);
        // Counts only successful calls on the segment's descriptor, so syncs of the state file or
        // the folder do not mix in. It sees the list by reference and can be used after each step.
        const auto count = [&](Syscall call) {
            return int(std::count_if(events.begin(), events.end(), [&](const SyscallEvent& e) {
                return e.call == call && e.fd == segment && e.code == 0;
            }));
        };
        // Leaves out what Open did, so the counts below belong to the three Appends.
        events.clear();
        AppendMany(outbox, 3);
        QCOMPARE(count(Syscall::Write), 3);
        QCOMPARE(count(Syscall::DataSync), syncsAfterAppends);
        // Each sync comes after the write it covers.
        if (syncsAfterAppends == 3) {
            // The events must alternate strictly; a sync made before its write would cover nothing
            // of that frame.
            for (int i = 0; i < events.size(); i += 2) {
                QCOMPARE(events[i].call, Syscall::Write);
                QCOMPARE(events[i + 1].call, Syscall::DataSync);
            }
        }
        outbox.Flush();
        QCOMPARE(count(Syscall::DataSync), syncsAfterFlush);
        // Nothing was written since the last Flush, so a second one must not cause another sync.
        outbox.Flush();
        QCOMPARE(count(Syscall::DataSync), syncsAfterFlush);
    }

    // A write the system refused is heeded: what reached the segment is cut
    // off again and the message kept in memory, not counted as on disk.
    void RefusedWriteIsHeeded()
    {
        if (::geteuid() != 0)
            QSKIP("a small tmpfs needs root");
        QTemporaryDir dir;
        const QString folder = dir.filePath("outbox");
        Mount mount(folder, 0, "size=64k");
        QVERIFY2(mount.Mounted(), qPrintable(mount.Why()));
        Outbox outbox(folder);
        QVERIFY(outbox.Open().isEmpty());
        // One good frame first, so the segment has a valid end to which it can be cut back.
        AppendMany(outbox, 1);
        QFile filler(QDir(folder).filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        FillDisk(filler);
        QList<SyscallEvent> events;
        SyscallWatch watch([&](const SyscallEvent& e) { events << e; });
        const qint64 before = outbox.Bytes();
        OutboxEntry refused = Entry(1000, QByteArray(6000, 'p'));
        QVERIFY(!outbox.Append(refused));
        // Proves that the write really failed for lack of space and that the refusal was not
        // decided beforehand.
        QVERIFY(std::any_of(events.begin(), events.end(),
                            [](const SyscallEvent& e) { return e.call == Syscall::Write && e.code == ENOSPC; }));
        QVERIFY(std::any_of(events.begin(), events.end(),
                            [](const SyscallEvent& e) { return e.call == Syscall::Truncate && e.code == 0; }));
        // The refused frame is not counted in the size on disk.
        QCOMPARE(outbox.Bytes(), before);
        // The stored entry comes first, then the one held in memory.
        QCOMPARE(Seqs(outbox.Take(10)), (QList<std::uint64_t>{1, refused.seq}));
    }

    // Pinned: a change of the frame's layout cannot pass unseen, or the
    // outbox of an earlier version would no longer be read.
    void FrameKnownAnswer()
    {
        OutboxEntry e;
        // Eight different bytes, so a changed byte order shows at once: the frame holds them from
        // 08 down to 01.
        e.seq = 0x0102030405060708ULL;
        e.createdMs = 1798853405120;
        e.retained = true;
        // Fifteen bytes, written as 0f00. With the 19 fixed bytes and 10 of payload the body has
        // 44, the 2c in the head.
        e.topic = QStringLiteral("vx/B1/3/reading");
        e.payload = QByteArrayLiteral("{\"ch\":[1]}");
        // "VXO1", the body's length and CRC-32, seq, created, retained, the topic's length, topic, payload.
        const QByteArray known = "56584f31" "2c000000" "3a21544c"
                                 "0807060504030201" "c0a904d4a2010000" "01" "0f00"
                                 "76782f42312f332f72656164696e67"
                                 "7b226368223a5b315d7d";
        // Compared as hex text, so a failure shows readable bytes.
        QCOMPARE(EncodeOutboxFrame(e).toHex(), known);
        // The known bytes are decoded as well: encoder and decoder could change together and still
        // agree with each other.
        QCOMPARE(DecodeOutboxFrames(QByteArray::fromHex(known), 0, 1, true).frames.value(0).entry.payload, e.payload);
    }
};

QTEST_GUILESS_MAIN(TestOutbox)
#include "test_outbox.moc"
