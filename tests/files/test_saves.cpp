/*
 * Runs the program's file writers, from settings files to trend pictures, against folders that
 * refuse a save, and checks both the message and what is left on disk. A table gives the writers
 * one shape: each takes a folder and returns an Outcome, whatever error type lies beneath. The
 * data function crosses that table with the kinds of refusal. The test then makes the folder, puts
 * an old file in, spoils the disk, notes the state, saves and compares. The state must be noted
 * after the spoiling, which itself adds and removes entries.
 */
#include "RecordingMessageBoxes.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "alarms/AlarmJournal.h"
#include "appfolder/DefaultFiles.h"
#include "diagnostics/TrafficCsv.h"
#include "exchange/ExchangeGate.h"
#include "recording/RecordWriter.h"
#include "recording/TrendStore.h"
#include "settings/SettingsFiles.h"
#include "texts/FilesTexts.h"
#include "ui/history/ReportPdf.h"
#include "ui/trend/TrendWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a writer said: whether it claimed success, and its message otherwise.
struct Outcome {
    bool claimed = false;
    QString message;
};

// One row of the table. An empty target means the file's name is not known beforehand, so no old
// file can be put there.
struct Writer {
    QString target; // the file it writes in the folder
    bool replaces;  // an old file of that name is there before; else it would be left alone
    std::function<Outcome(const QString& folder)> save;
};

// The Of overloads turn each kind of result into an Outcome; in all three an empty optional means
// success and gives an empty message.
Outcome Of(const std::optional<SettingsError>& error)
{
    return {!error, error ? error->Message() : QString()};
}

Outcome Of(const std::optional<QString>& problem)
{
    return {!problem, problem.value_or(QString())};
}

Outcome Of(const std::optional<FileFault>& fault)
{
    return {!fault, fault ? fault->Reason() : QString()};
}

Outcome SaveTraffic(const QString& folder)
{
    std::vector<TrafficFrame> frames(20);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].wallMs = 1798000000000 + static_cast<std::int64_t>(i) * 100;
        frames[i].bytes = QByteArray::fromHex("0203000000104435");
    }
    return Of(SaveTrafficCsv(
        QDir(folder).filePath("log.csv"), static_cast<int>(frames.size()),
        [&frames](int i) -> const TrafficFrame& { return frames[static_cast<std::size_t>(i)]; }));
}

// A save counts as claimed only if SavePicture returns true and no message box came up, so a box
// shown beside a true result is not taken for success. The first box's prompt is the message.
Outcome SaveTrend(const QString& folder)
{
    TrendStore store;
    RecordingMessageBoxes boxes;
    ExchangeGate gate;
    TrendWindow window(store, boxes, gate);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {false, QStringLiteral("the trend window was never shown")};
    const bool saved = window.SavePicture(QDir(folder).filePath("trend.png"));
    return {saved && boxes.shown.isEmpty(), boxes.shown.isEmpty() ? QString() : boxes.shown.first().prompt};
}

// The outcome comes through callbacks, not a return value: a reported failure wins over started,
// and without one the claim is whether a file was started.
Outcome SaveReadings(const QString& folder)
{
    std::mutex mutex;
    std::optional<RecordFailure> failure;
    std::atomic<bool> started = false;
    {
        // Lives in its own block so that its destructor has run before failure and started are
        // read; read earlier, a failure still on its way would be missed.
        RecordWriter writer(
            folder, QDateTime::currentDateTime(), [] { return MakeFileSink(); },
            [&](const RecordFailure& f) {
                const std::lock_guard lock(mutex);
                failure = f;
            },
            [&](const QString&) { started = true; });
        PollSample sample;
        sample.time = QDateTime::currentDateTime();
        sample.station = 2;
        sample.registers = sample.raw = {1234, 2345, 3456, 4567};
        writer.Enqueue(sample);
    } // the writer finishes what it was given before it goes
    const std::lock_guard lock(mutex);
    if (!failure)
        return {started, QString()};
    return {false,
            ProblemText(failure->result) + QStringLiteral(" ") + QDir::toNativeSeparators(failure->path)};
}

Outcome SaveAlarm(const QString& folder)
{
    AlarmTransition transition;
    transition.channel = 2;
    transition.kind = AlarmKind::High;
    transition.to = AlarmState::ActiveUnacknowledged;
    transition.time = QDateTime::currentDateTime();
    // Longer than what is left of the old file's last page, so a full disk refuses it.
    transition.operatorName = QString(8192, u'王');
    return Of(AlarmCsvJournal(QDir(folder).filePath("alarms.csv")).Keep(transition));
}

const std::map<QString, Writer>& Writers()
{
    // Built once, on the first call. The keys serve as row names and are looked up again by the
    // test, and the data function compares two of them by text, so a renamed key must be changed
    // there too.
    static const std::map<QString, Writer> writers = {
        {"traffic CSV", {"log.csv", true, SaveTraffic}},
        {"trend picture", {"trend.png", true, SaveTrend}},
        {"calibration PDF",
         {"report.pdf", true,
          [](const QString& folder) {
              return Of(
                  WriteReportPdf(QStringLiteral("<h1>校准报告</h1>"), QDir(folder).filePath("report.pdf")));
          }}},
        {"comm.set",
         {"comm.set", true,
          [](const QString& folder) {
              return Of(SaveCommSet(folder, {3, 19200}));
          }}},
        {"ports.set",
         {"ports.set", true,
          [](const QString& folder) {
              return Of(SavePortsSet(folder, {{"COM3", "/dev/ttyUSB0"}}));
          }}},
        {"login.set record",
         {"login.set", true,
          [](const QString& folder) {
              return Of(AppendLoginSet(folder, {"王工", "$hash"}));
          }}},
        {"startlogin.set rewrite",
         {"startlogin.set", true,
          [](const QString& folder) { return Of(ForgetStartLoginPassword(folder, "王工", "secret")); }}},
        {"files of the first start",
         {"comm.set", false, [](const QString& folder) { return Of(WriteMissingDefaults(folder)); }}},
        {"readings CSV", {"", false, SaveReadings}},
        {"alarm record", {"alarms.csv", true, SaveAlarm}},
    };
    return writers;
}

enum class Case { FullDisk, ReadOnly, FolderRemoved, TargetIsFolder, DanglingLink };

// Hidden and System are asked for so that a dot-named leftover and a link to nothing are listed as
// well; without them a stray file could go unseen.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden);
}

// Fills the disk under folder to its last page.
void Fill(const QString& folder)
{
    // Unbuffered, so that a refused write shows in the result of that very call and ends the loops
    // below.
    QFile filler(QDir(folder).filePath("filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    // A whole block may be refused while a few bytes still fit, so single bytes take up the rest.
    while (filler.write("x", 1) == 1) {
    }
}

// Holds the same name and password that the startlogin.set rewrite is called with, so that writer
// finds a record to change.
const QByteArray OldBytes = "\"王工\",\"secret\"\r\n";

} // namespace

// Lets Case travel through a test data column; it has to stand outside the unnamed namespace,
// before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(Case)

class TestSaves : public QObject {
    Q_OBJECT

private slots:
    // Each writer on each disk that refuses it: the message names the
    // reason, success is never claimed, and the old file is there byte for
    // byte or no file is. The readings CSV makes its own folder and a new
    // name for each file, so a removed folder, a folder or a link in its
    // place are no failure for it.
    void aRefusedSaveSaysWhyAndKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<Case>("disk");
        QTest::addColumn<QString>("reason");
        const struct {
            const char* name;
            Case disk;
            QString reason;
        } cases[] = {
            {"full disk", Case::FullDisk, FilesTexts::ReasonDiskFull()},
            {"read-only folder", Case::ReadOnly, FilesTexts::ReasonNotWritable()},
            {"folder removed after the dialog", Case::FolderRemoved, FilesTexts::ReasonFolderGone()},
            {"target is a folder", Case::TargetIsFolder, FilesTexts::ReasonIsFolder()},
            {"target is a dangling link", Case::DanglingLink, FilesTexts::ReasonDanglingLink()},
        };
        for (const auto& [name, writer] : Writers()) {
            for (const auto& c : cases) {
                // The startlogin.set rewrite needs its old record, which the other three cases
                // take away. So it gets two rows, as the readings do, while comm.set gets all
                // five.
                const bool onlyTheDisk = writer.target.isEmpty() || name == "startlogin.set rewrite";
                if (onlyTheDisk && c.disk != Case::FullDisk && c.disk != Case::ReadOnly)
                    continue;
                // The alarm record makes its folder again, as the readings do.
                if (name == "alarm record" && c.disk == Case::FolderRemoved)
                    continue;
                QTest::addRow("%s, %s", qPrintable(name), c.name) << name << c.disk << c.reason;
            }
        }
    }

    void aRefusedSaveSaysWhyAndKeepsTheOldFile()
    {
        QFETCH(QString, writer);
        QFETCH(Case, disk);
        QFETCH(QString, reason);
        const Writer& w = Writers().at(writer);
        QTemporaryDir dir;
        const QString folder = dir.filePath("out");
        const QString path = QDir(folder).filePath(w.target);
        const bool root = ::geteuid() == 0;
        // Declared after dir, so it is destroyed first and the mount object is gone before the
        // temporary folder is deleted.
        std::unique_ptr<Mount> mount;
        // Permission bits do not hold root back, so for root the read-only case needs a file
        // system of its own to remount; other users get by with plain permissions.
        if (disk == Case::FullDisk || (disk == Case::ReadOnly && root)) {
            mount = std::make_unique<Mount>(folder, 0, "size=256k");
            if (!mount->Mounted())
                QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here (%1); this case needs root")
                                     .arg(mount->Why())));
        } else {
            QVERIFY(QDir().mkpath(folder));
        }
        // Must come before the disk is filled or made read-only, when this write would be refused
        // too.
        if (w.replaces && disk != Case::FolderRemoved)
            QVERIFY(WriteFile(path, OldBytes));
        switch (disk) {
        case Case::FullDisk:
            Fill(folder);
            break;
        case Case::ReadOnly:
            if (root) {
                // MS_REMOUNT changes the flags of the tmpfs already there, so the old file stays
                // in it.
                QVERIFY(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                                MS_REMOUNT | MS_RDONLY, nullptr) == 0);
            } else {
                // The file is made read-only as well as the folder, since a writer may fall back
                // to writing in place where only the folder refuses.
                QVERIFY(!w.replaces || QFile::setPermissions(path, QFileDevice::ReadOwner));
                // The execute bit stays, as without it the files inside could not be reached to be
                // read and compared.
                QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            }
            break;
        case Case::FolderRemoved:
            QVERIFY(QDir(folder).removeRecursively());
            break;
        case Case::TargetIsFolder:
            // mkpath cannot make a folder where a file stands. The result is not checked because a
            // writer that replaces nothing has no file here.
            QFile::remove(path);
            QVERIFY(QDir().mkpath(path));
            break;
        case Case::DanglingLink:
            QFile::remove(path);
            // The folder "nowhere" is never made, so for log.csv the link leads to
            // out/nowhere/log.csv, which does not exist.
            QVERIFY(QFile::link(QDir(folder).filePath("nowhere/" + w.target), path));
            break;
        }
        const QStringList before = Entries(folder);
        const QByteArray old = ReadBytes(path);

        const Outcome outcome = w.save(folder);

        // Given back before the checks, because a failed check leaves the function at once and
        // QTemporaryDir could not then empty the folder.
        if (disk == Case::ReadOnly && !root)
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY2(!outcome.claimed, "success claimed");
        QVERIFY2(outcome.message.contains(reason), qPrintable(outcome.message));
        QCOMPARE(Entries(folder), before);
        QCOMPARE(ReadBytes(path), old);
        // The list of entries holds names only, so a file put in place of the folder would pass
        // the comparison above; the kind is checked here.
        if (disk == Case::TargetIsFolder)
            QVERIFY(QFileInfo(path).isDir());
        // exists() follows the link: the link must still be there and still lead to nothing, so a
        // save neither replaced it nor made its target.
        if (disk == Case::DanglingLink)
            QVERIFY(QFileInfo(path).isSymLink() && !QFileInfo(path).exists());
    }

    // A settings file's message names the whole path of the file.
    void aSettingsFileNamesItsPath()
    {
        QTemporaryDir dir;
        // Never created, so the save has no folder to write into and must return an error.
        const QString folder = dir.filePath("gone");
        const std::optional<SettingsError> error = SavePortsSet(folder, {});
        QVERIFY(error);
        QVERIFY2(error->Message().contains(QDir::toNativeSeparators(QDir(folder).filePath("ports.set"))),
                 qPrintable(error->Message()));
    }
};

// The trend window is a widget and needs a GUI application object, so the guiless main would not
// do here.
QTEST_MAIN(TestSaves)
#include "test_saves.moc"
