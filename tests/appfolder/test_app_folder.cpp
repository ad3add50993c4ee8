/*
 * Checks how the console decides which folder it works in, from the raw arguments to default files
 * on disk. The early tests take the steps one at a time: ParseCommandLine reads the arguments,
 * ChooseAppFolder picks a folder from given facts and a probe passed in, ProbeFolder looks at a
 * real folder, and IsInstalledLayout tells an installed copy from a portable one. The later tests
 * run ResolveAppFolder from end to end and look at the chosen path, the error and the files left
 * behind. Tests that write to disk do so in a QTemporaryDir of their own, so no test relies on
 * another or on their order.
 */
#include "TestFiles.h"
#include "appfolder/AppFolder.h"
#include "appfolder/CommandLine.h"
#include "appfolder/FolderProbe.h"
#include "settings/SettingsFiles.h"
#include "texts/FolderTexts.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Qt Test carries table cells in QVariant, so both enums must be declared as metatypes before
// addColumn and QFETCH use them. The macro has to stand at global scope.
Q_DECLARE_METATYPE(FolderState)
Q_DECLARE_METATYPE(FolderKind)

namespace {

// A prefix laid out as the install step leaves it.
bool MakeInstalledLayout(const QString& prefix)
{
    // mkpath also makes the missing parents, so the prefix itself need not exist yet.
    return QDir().mkpath(prefix + "/bin") && QDir().mkpath(prefix + "/share/vx2810-console");
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row, so the two must be
// renamed together.
class TestAppFolder : public QObject {
    Q_OBJECT

private slots:
    // A row that expects an error expects no folder and no language either, even where a valid one
    // came first.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder"); // empty: none
        QTest::addColumn<QString>("lang");   // empty: none
        QTest::addColumn<QString>("error");  // empty: none
        // clang-format off
        QTest::newRow("nothing") << QStringList{} << "" << "" << "";
        QTest::newRow("--folder DIR") << QStringList{"--folder", "/data/vx"} << "/data/vx" << "" << "";
        QTest::newRow("--folder=DIR") << QStringList{"--folder=/data/vx"} << "/data/vx" << "" << "";
        QTest::newRow("relative folder") << QStringList{"--folder", "bench"} << "bench" << "" << "";
        QTest::newRow("folder with blanks") << QStringList{"--folder", "/a b/c"} << "/a b/c" << "" << "";
        // A value that is absent, empty as its own argument or empty after the equals sign ends in
        // the same error.
        QTest::newRow("--folder at the end") << QStringList{"--folder"} << "" << "" << FolderTexts::FolderValueMissing();
        QTest::newRow("--folder empty") << QStringList{"--folder", ""} << "" << "" << FolderTexts::FolderValueMissing();
        QTest::newRow("--folder= empty") << QStringList{"--folder="} << "" << "" << FolderTexts::FolderValueMissing();
        // The two spellings count as one option, so mixing them is still a repeat. Neither /a nor
        // /b is kept.
        QTest::newRow("given twice") << QStringList{"--folder", "/a", "--folder=/b"} << "" << "" << FolderTexts::FolderGivenTwice();
        QTest::newRow("unknown option") << QStringList{"--fast"} << "" << "" << FolderTexts::UnknownArgument("--fast");
        // Option names must match in full: no abbreviation is accepted, and further down no other
        // letter case.
        QTest::newRow("prefix of the option") << QStringList{"--fold", "/a"} << "" << "" << FolderTexts::UnknownArgument("--fold");
        QTest::newRow("stray word") << QStringList{"/data/vx"} << "" << "" << FolderTexts::UnknownArgument("/data/vx");
        // Parsing goes on after a complete option: /a is taken as the value, then b is left over
        // and refused.
        QTest::newRow("stray word after the folder") << QStringList{"--folder", "/a", "b"} << "" << "" << FolderTexts::UnknownArgument("b");
        QTest::newRow("upper case") << QStringList{"--FOLDER", "/a"} << "" << "" << FolderTexts::UnknownArgument("--FOLDER");
        QTest::newRow("--lang en") << QStringList{"--lang", "en"} << "" << "en" << "";
        QTest::newRow("--lang=zh") << QStringList{"--lang=zh"} << "" << "zh" << "";
        QTest::newRow("--lang and --folder") << QStringList{"--folder", "/a", "--lang=en"} << "/a" << "en" << "";
        QTest::newRow("--lang at the end") << QStringList{"--lang"} << "" << "" << FolderTexts::LangValueMissing();
        QTest::newRow("--lang empty") << QStringList{"--lang", ""} << "" << "" << FolderTexts::LangValueMissing();
        QTest::newRow("--lang= empty") << QStringList{"--lang="} << "" << "" << FolderTexts::LangValueMissing();
        QTest::newRow("--lang twice") << QStringList{"--lang", "en", "--lang=zh"} << "" << "" << FolderTexts::LangGivenTwice();
        QTest::newRow("--lang other language") << QStringList{"--lang", "fr"} << "" << "" << FolderTexts::LangUnknown("fr");
        // The language is compared exactly as typed. EN, en_US and "en " are all refused rather
        // than folded, shortened or trimmed to en.
        QTest::newRow("--lang upper case") << QStringList{"--lang", "EN"} << "" << "" << FolderTexts::LangUnknown("EN");
        QTest::newRow("--lang locale name") << QStringList{"--lang=en_US"} << "" << "" << FolderTexts::LangUnknown("en_US");
        QTest::newRow("--lang with a blank") << QStringList{"--lang", "en "} << "" << "" << FolderTexts::LangUnknown("en ");
        // The folder was read correctly before the bad language turned up, yet it must not
        // survive: the result carries the error alone.
        QTest::newRow("--lang bad, folder dropped") << QStringList{"--folder", "/a", "--lang", "de"} << "" << "" << FolderTexts::LangUnknown("de");
        // clang-format on
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QString, lang);
        QFETCH(QString, error);
        const CommandLine line = ParseCommandLine(arguments);
        // value_or turns an absent value into an empty string, which is how the table writes
        // "none". An option present but empty would therefore look the same here.
        QCOMPARE(line.folder.value_or(QString()), folder);
        QCOMPARE(line.lang.value_or(QString()), lang);
        QCOMPARE(line.error.value_or(QString()), error);
    }

    // The rows follow the order of precedence: a given --folder wins, a portable copy with a
    // writable folder stays beside its executable, and the rest goes to a per-user folder under
    // XDG_DATA_HOME or, failing that, under the home folder.
    void choice_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<FolderState>("executableFolder"); // what the probe says of /opt/vx/bin
        QTest::addColumn<QString>("chosen");               // --folder; empty: not given
        QTest::addColumn<FolderState>("chosenFolder");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FolderKind>("kind");
        QTest::addColumn<QString>("error");
        const auto W = FolderState::Writable;
        const auto RO = FolderState::NotWritable;
        const QString perUser = "/home/op/.local/share/vx2810-console";
        // clang-format off
        QTest::newRow("portable, writable") << false << W << "" << W << "" << "/home/op" << "/opt/vx/bin" << FolderKind::BesideExecutable << "";
        QTest::newRow("portable, XDG_DATA_HOME set") << false << W << "" << W << "/xdg" << "/home/op" << "/opt/vx/bin" << FolderKind::BesideExecutable << "";
        // A portable copy in a read-only place falls back to the per-user folder instead of
        // failing.
        QTest::newRow("portable, folder not writable") << false << RO << "" << W << "" << "/home/op" << perUser << FolderKind::PerUser << "";
        QTest::newRow("installed, XDG_DATA_HOME unset") << true << RO << "" << W << "" << "/home/op" << perUser << FolderKind::PerUser << "";
        // Root can write /usr/bin: an installed copy is still not portable.
        QTest::newRow("installed, folder writable") << true << W << "" << W << "" << "/root" << "/root/.local/share/vx2810-console" << FolderKind::PerUser << "";
        QTest::newRow("installed, XDG_DATA_HOME set") << true << RO << "" << W << "/xdg/data" << "/home/op" << "/xdg/data/vx2810-console" << FolderKind::PerUser << "";
        // The trailing slash must not end up doubled in the joined path.
        QTest::newRow("installed, XDG_DATA_HOME with slash") << true << RO << "" << W << "/xdg/data/" << "/home/op" << "/xdg/data/vx2810-console" << FolderKind::PerUser << "";
        // A relative XDG_DATA_HOME is ignored, as if it were unset, so the path comes from the
        // home folder.
        QTest::newRow("installed, XDG_DATA_HOME relative") << true << RO << "" << W << "data" << "/home/op" << perUser << FolderKind::PerUser << "";
        // The kind in this row only fills the column: choice() doesn't compare it when an error is
        // expected.
        QTest::newRow("installed, no HOME") << true << RO << "" << W << "" << "" << "" << FolderKind::Chosen << FolderTexts::NoHomeFolder();
        // A missing home folder matters only when XDG_DATA_HOME can't supply the path.
        QTest::newRow("installed, no HOME but XDG_DATA_HOME") << true << RO << "" << W << "/xdg" << "" << "/xdg/vx2810-console" << FolderKind::PerUser << "";
        QTest::newRow("--folder, portable") << false << W << "/bench/a" << W << "" << "/home/op" << "/bench/a" << FolderKind::Chosen << "";
        // The given folder beats both the installed layout and XDG_DATA_HOME, and its trailing
        // slash is dropped.
        QTest::newRow("--folder, installed") << true << RO << "/bench/a/" << W << "/xdg" << "/home/op" << "/bench/a" << FolderKind::Chosen << "";
        QTest::newRow("--folder, no HOME") << true << RO << "/bench/a" << W << "" << "" << "/bench/a" << FolderKind::Chosen << "";
        // A given folder that can't be used is an error that names it. There is no fallback to the
        // per-user folder, although the home folder is known in this row and the next two.
        QTest::newRow("--folder missing") << true << RO << "/bench/gone" << FolderState::Missing << "" << "/home/op" << "" << FolderKind::Chosen << FolderTexts::ChosenFolderMissing("/bench/gone");
        QTest::newRow("--folder not a folder") << false << W << "/bench/comm.set" << FolderState::NotAFolder << "" << "/home/op" << "" << FolderKind::Chosen << FolderTexts::ChosenFolderNotAFolder("/bench/comm.set");
        QTest::newRow("--folder not writable") << false << W << "/bench/ro" << RO << "" << "/home/op" << "" << FolderKind::Chosen << FolderTexts::ChosenFolderNotWritable("/bench/ro");
        // clang-format on
    }
    void choice()
    {
        QFETCH(bool, installed);
        QFETCH(FolderState, executableFolder);
        QFETCH(QString, chosen);
        QFETCH(FolderState, chosenFolder);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, home);
        QFETCH(QString, path);
        QFETCH(FolderKind, kind);
        QFETCH(QString, error);
        const FolderFacts facts{"/opt/vx/bin", installed,
                                chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen), xdgDataHome,
                                home};
        // This stands in for the real probe, so the made-up paths need not exist. The executable's
        // folder gets its own answer and any other path gets chosenFolder.
        const FolderChoice choice = ChooseAppFolder(facts, [&](const QString& folder) {
            return folder == "/opt/vx/bin" ? executableFolder : chosenFolder;
        });
        // The error is compared first, so an unexpected refusal shows its text instead of a bare
        // path mismatch.
        QCOMPARE(choice.error.value_or(QString()), error);
        QCOMPARE(choice.path, path);
        if (error.isEmpty())
            QCOMPARE(choice.kind, kind);
    }

    void aRelativeFolderIsTakenFromTheWorkingFolder()
    {
        // bench need not exist: the path is made absolute and cleaned as text, so with /w as the
        // working folder, bench/../a becomes /w/a.
        const FolderFacts facts{"/opt/vx/bin", true, QString("bench/../a"), "", "/home/op"};
        const FolderChoice choice =
            ChooseAppFolder(facts, [](const QString&) { return FolderState::Writable; });
        QCOMPARE(choice.path, QDir::cleanPath(QDir::currentPath() + "/a"));
    }

    void probe_data()
    {
        QTest::addColumn<QString>("relative"); // inside a fresh temporary folder
        QTest::addColumn<FolderState>("state");
        QTest::newRow("folder") << "" << FolderState::Writable;
        QTest::newRow("missing") << "gone" << FolderState::Missing;
        QTest::newRow("ordinary file") << "comm.set" << FolderState::NotAFolder;
        // The link points back at the temporary folder itself. The answer must be that of the
        // target, which is also why the dangling link counts as missing though the link exists.
        QTest::newRow("link to a folder") << "link" << FolderState::Writable;
        QTest::newRow("dangling link") << "dangling" << FolderState::Missing;
    }
    void probe()
    {
        // An empty name stands for the temporary folder itself.
        QFETCH(QString, relative);
        QFETCH(FolderState, state);
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath("comm.set"), "1,9600\r\n"));
        QVERIFY(QFile::link(dir.path(), dir.filePath("link")));
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
        // Hidden and System widen the listing to dot files and broken links, so a leftover of that
        // sort would show up too. Only names are compared, not contents.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        QCOMPARE(ProbeFolder(relative.isEmpty() ? dir.path() : dir.filePath(relative)), state);
        // The probe leaves nothing behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    }

    void probeOfAFolderNobodyMayWrite()
    {
        // No file can be made in /proc, not even by root, which access() lets write anywhere.
        QCOMPARE(ProbeFolder("/proc"), FolderState::NotWritable);
    }

    void probeOfAFolderWithoutWritePermission()
    {
        // Permission bits don't stop root, so the probe would rightly find the folder writable and
        // the comparison below would fail.
        if (geteuid() == 0)
            QSKIP("root may write a folder of mode 555; /proc above stands in");
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        // The state is kept and the permissions are put back before the comparison, because a
        // failing QCOMPARE returns from the test at once. The folder is then writable again when
        // QTemporaryDir removes it.
        const FolderState state = ProbeFolder(dir.path());
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(state, FolderState::NotWritable);
    }

    void installedLayout_data()
    {
        // Several folders are separated by commas, without blanks.
        QTest::addColumn<QString>("make");       // folders made under the temporary folder
        QTest::addColumn<QString>("markFile");   // an ordinary file made instead, if any
        QTest::addColumn<QString>("executable"); // the executable's folder
        QTest::addColumn<bool>("installed");
        // clang-format off
        QTest::newRow("prefix/bin beside prefix/share/vx2810-console") << "usr/bin,usr/share/vx2810-console" << "" << "usr/bin" << true;
        QTest::newRow("bin without the share folder") << "usr/bin,usr/share" << "" << "usr/bin" << false;
        QTest::newRow("share folder of another program") << "usr/bin,usr/share/other" << "" << "usr/bin" << false;
        // The name alone is not enough: the mark must be a folder.
        QTest::newRow("mark is a file") << "usr/bin,usr/share" << "usr/share/vx2810-console" << "usr/bin" << false;
        QTest::newRow("build folder") << "build/src/app" << "" << "build/src/app" << false;
        // The marked share folder lies beside tools/vx, not beside tools/vx/bench, so a search
        // further up the tree would wrongly report an installed copy.
        QTest::newRow("copied into a folder of its own") << "tools/vx,tools/share/vx2810-console" << "" << "tools/vx/bench" << false;
        // clang-format on
    }
    void installedLayout()
    {
        QFETCH(QString, make);
        QFETCH(QString, markFile);
        QFETCH(QString, executable);
        QFETCH(bool, installed);
        QTemporaryDir dir;
        // The executable's folder exists only if a row lists it here; in the last row it is never
        // made.
        for (const QString& folder : make.split(','))
            QVERIFY(QDir().mkpath(dir.filePath(folder)));
        if (!markFile.isEmpty())
            QVERIFY(WriteFile(dir.filePath(markFile), "x"));
        QCOMPARE(IsInstalledLayout(dir.filePath(executable)), installed);
    }

    void installedCopyStartsItsPerUserFolder()
    {
        QTemporaryDir dir;
        QVERIFY(MakeInstalledLayout(dir.filePath("usr")));
        const QString home = dir.filePath("home");
        // Only the home folder is made. The .local/share levels below it have to come from
        // ResolveAppFolder.
        QVERIFY(QDir().mkpath(home));
        // The last argument holds XDG_DATA_HOME first and the home folder second. Swapping them
        // would still compile.
        const FolderChoice choice = ResolveAppFolder({}, dir.filePath("usr/bin"), {"", home});
        QCOMPARE(choice.error, std::nullopt);
        QCOMPARE(choice.kind, FolderKind::PerUser);
        QCOMPARE(choice.path, home + "/.local/share/vx2810-console");
        QCOMPARE(ReadBytes(choice.path + "/comm.set"), QByteArray("1,9600\r\n"));
        QCOMPARE(ReadBytes(choice.path + "/ModSet.set"), QByteArray("1,2,16,1\r\n"));
        // Reading the default back shows that the program's own reader accepts it: in 1,2,16,1 the
        // second number is the station address and the third the data length.
        const Loaded<ModSettings> modset = ReadModSet(choice.path);
        QVERIFY(modset.ok());
        QCOMPARE(modset.value->StationAddress, std::int16_t(2));
        QCOMPARE(modset.value->DataLength, std::int16_t(16));
        // Nothing is laid beside the executable.
        QVERIFY(QDir(dir.filePath("usr/bin")).isEmpty());
    }

    void aPortableCopyKeepsItsFolderAsItIs()
    {
        QTemporaryDir dir;
        // The bare temporary folder has no marked share folder beside it, so it counts as
        // portable. The home folder is passed but not made.
        const FolderChoice choice = ResolveAppFolder({}, dir.path(), {"", dir.filePath("home")});
        QCOMPARE(choice.error, std::nullopt);
        QCOMPARE(choice.kind, FolderKind::BesideExecutable);
        QCOMPARE(choice.path, dir.path());
        // The build supplies its defaults; the console adds nothing of its own.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void filesThatAreThereAreNeverReplaced()
    {
        QTemporaryDir dir;
        // Both contents differ from the defaults, and ModSet.set has no line ending, so even a
        // rewrite of the same numbers would be noticed.
        QVERIFY(WriteFile(dir.filePath("comm.set"), "7,38400\r\n"));
        QVERIFY(WriteFile(dir.filePath("ModSet.set"), "1,5,8,2"));
        // With --folder given, neither the executable's folder nor the two empty environment
        // values may matter, so none of them is usable here.
        const FolderChoice choice = ResolveAppFolder({"--folder", dir.path()}, "/nonexistent/bin", {"", ""});
        QCOMPARE(choice.error, std::nullopt);
        QCOMPARE(choice.kind, FolderKind::Chosen);
        QCOMPARE(ReadBytes(dir.filePath("comm.set")), QByteArray("7,38400\r\n"));
        QCOMPARE(ReadBytes(dir.filePath("ModSet.set")), QByteArray("1,5,8,2"));
    }

    // The defaults are filled in file by file: the comm.set already there stays, and only
    // ModSet.set is added.
    void aChosenFolderGetsTheMissingDefaults()
    {
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath("comm.set"), "7,38400\r\n"));
        const FolderChoice choice =
            ResolveAppFolder({"--folder=" + dir.path()}, "/nonexistent/bin", {"", ""});
        QCOMPARE(choice.error, std::nullopt);
        QCOMPARE(ReadBytes(dir.filePath("comm.set")), QByteArray("7,38400\r\n"));
        QCOMPARE(ReadBytes(dir.filePath("ModSet.set")), QByteArray("1,2,16,1\r\n"));
    }

    void aFolderThatCannotBeMadeIsNamed()
    {
        QTemporaryDir dir;
        QVERIFY(MakeInstalledLayout(dir.filePath("usr")));
        // XDG_DATA_HOME runs through an ordinary file.
        QVERIFY(WriteFile(dir.filePath("file"), "x"));
        const FolderChoice choice = ResolveAppFolder({}, dir.filePath("usr/bin"), {dir.filePath("file"), ""});
        // The error names the full folder that was wanted, not just the part of the path that
        // blocked it.
        QCOMPARE(choice.error, FolderTexts::DataFolderNotCreated(dir.filePath("file/vx2810-console")));
        QVERIFY(choice.path.isEmpty());
    }

    void aDefaultThatCannotBeWrittenIsNamed()
    {
        QTemporaryDir dir;
        // comm.set is a folder: no ordinary file of that name, and none can be made.
        QVERIFY(QDir().mkpath(dir.filePath("comm.set")));
        const FolderChoice choice = ResolveAppFolder({"--folder", dir.path()}, "/nonexistent/bin", {"", ""});
        QVERIFY(choice.error.has_value());
        // The second argument is left empty, so only the start of the message is compared and the
        // detail that follows may vary.
        QVERIFY2(choice.error->startsWith(FolderTexts::DefaultFileNotWritten("comm.set", "")),
                 qPrintable(*choice.error));
        QVERIFY(choice.path.isEmpty());
    }

    void aBadCommandLineStopsBeforeAnyFolderIsTouched_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("unknown") << QStringList{"--reset"} << FolderTexts::UnknownArgument("--reset");
        QTest::newRow("no value") << QStringList{"--folder"} << FolderTexts::FolderValueMissing();
        // From here on the arguments parse correctly and the refusal comes from probing real
        // paths. The /proc rows need a Linux system.
        QTest::newRow("missing folder") << QStringList{"--folder", "/nonexistent/vx"} << FolderTexts::ChosenFolderMissing("/nonexistent/vx");
        QTest::newRow("not a folder") << QStringList{"--folder", "/proc/self/status"} << FolderTexts::ChosenFolderNotAFolder("/proc/self/status");
        QTest::newRow("not writable") << QStringList{"--folder", "/proc"} << FolderTexts::ChosenFolderNotWritable("/proc");
        // clang-format on
    }
    void aBadCommandLineStopsBeforeAnyFolderIsTouched()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QVERIFY(MakeInstalledLayout(dir.filePath("usr")));
        // The home folder is deliberately not made. Without the bad arguments this installed copy
        // would create its per-user folder below it, so its absence at the end shows that nothing
        // was started.
        const QString home = dir.filePath("home");
        const FolderChoice choice = ResolveAppFolder(arguments, dir.filePath("usr/bin"), {"", home});
        QCOMPARE(choice.error.value_or(QString()), error);
        QVERIFY(choice.path.isEmpty());
        QVERIFY(!QFileInfo::exists(home));
    }
};

// The tests need no windows, so this main runs them without a display. The moc file is included
// below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestAppFolder)
#include "test_app_folder.moc"
