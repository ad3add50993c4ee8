/*
 * Runs the login logic without a window or a real keyring. StartLoginDialog reads the accounts and
 * the remembered logins from a temporary folder; TryLogin then checks a name and password, notes
 * the login if asked to, has a callback open the main window and hands the password to the secret
 * store. Tests compare the recorded message boxes, the bytes of both files and the store's reads
 * and writes. Files must be written before a Run is built, because its constructor reads them, and
 * a second Run on the same folder and store stands for the next program start.
 */
#include "FakeSecretStore.h"
#include "LoginFolder.h"
#include "RecordingMessageBoxes.h"
#include "TestFiles.h"
#include "login/AccountTable.h"
#include "login/LoginCore.h"
#include "login/PasswordHash.h"
#include "texts/LoginTexts.h"
#include "texts/SettingsTexts.h"

#include <QElapsedTimer>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Serves as both the name and the password of the account that the first start creates.
const QString Initial = QStringLiteral("tulpe");

// Builds one record of either login file: Rec("a", "1") gives "a","1" followed by CR LF, in UTF-8.
// Quotes inside a value are not escaped, and the tests that need a damaged line write its raw
// bytes instead.
QByteArray Rec(const QString& name, const QString& password)
{
    return (u'"' + name + QStringLiteral("\",\"") + password + QStringLiteral("\"\r\n")).toUtf8();
}

// Hashes at the lowest cost, so the many logins stay quick. The salt differs from call to call, so
// two results for one password are not equal, and a test that needs the same hash again has to
// keep it. A failed hash gives a null string.
QString MinHash(const QString& password)
{
    const auto hash = HashPassword(password, HashCost::Minimal);
    return hash.value_or(QString());
}

} // namespace

class TestLoginCore : public QObject {
    Q_OBJECT

private:
    // One run of the dialog's start and login action against a folder.
    struct Run {
        Module1 module;
        RecordingMessageBoxes boxes;
        // Counts the calls of the start-up callback, including those that end with stopReason.
        int mainWindowOpened = 0;
        std::optional<QString> stopReason; // start-up stops with this reason when set
        DialogStartResult start;

        Run(const LoginFolder& folder, FakeSecretStore& store)
        {
            start = StartLoginDialog(module.Accounts, store, folder.path(), Initial, HashCost::Minimal);
        }
        bool Login(const LoginFolder& folder, FakeSecretStore& store, const QString& name,
                   const QString& password, bool remember = false)
        {
            // Only a password that came from the file in clear is passed on, so TryLogin can tell
            // whether the one typed is the one to move into the store.
            const std::optional<RememberedLogin> inClear =
                start.rememberedInClear ? std::optional<RememberedLogin>(start.remembered) : std::nullopt;
            // The callback's result decides the login: nullopt means the main window is up, a text
            // stops the login and gives its reason.
            return TryLogin(module.Accounts, module.CurrentUser, boxes, store, folder.path(),
                            {name, password, remember, inClear}, [this]() -> std::optional<QString> {
                                ++mainWindowOpened;
                                return stopReason;
                            });
        }
    };

    // Puts the given cost into a hash text that is otherwise fixed, so the cost alone decides a
    // row. Nothing is hashed here, which lets the tests name costs far too high to compute.
    static QString CostlyHash(const QString& cost)
    {
        return QStringLiteral(
                   "$argon2id$v=19$%1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaA")
            .arg(cost);
    }

private slots:
    void firstRunCreatesFilesAndInitialAccountLogsIn()
    {
        LoginFolder folder;
        FakeSecretStore store;
        Run run(folder, store);
        QVERIFY(run.start.problems.isEmpty());
        QCOMPARE(folder.Read(StartLoginSetFile), QByteArray("\"\",\"\"\r\n"));
        const RecordList accounts = ReadLoginSet(folder.path());
        QVERIFY(!accounts.error);
        QCOMPARE(accounts.records.size(), 1);
        QCOMPARE(accounts.records[0].first, Initial);
        QVERIFY2(accounts.records[0].second.startsWith("$argon2id$"), qPrintable(accounts.records[0].second));
        // The closing quote and CR LF match the password field only; the name, the same word, is
        // followed by a comma.
        QVERIFY(!folder.Read(LoginSetFile).contains("\"tulpe\"\r\n"));
        QCOMPARE(run.start.remembered.userName, QString());
        QCOMPARE(run.start.remembered.password, QString());
        QVERIFY(store.reads.isEmpty()); // nothing to look up for the empty record
        QCOMPARE(run.module.Accounts.AccountCount, 1);

        QVERIFY(run.Login(folder, store, Initial, Initial));
        QCOMPARE(run.mainWindowOpened, 1);
        QCOMPARE(run.module.CurrentUser, Initial);
        QVERIFY(run.boxes.shown.isEmpty());
        QCOMPARE(folder.Read(StartLoginSetFile), QByteArray("\"\",\"\"\r\n")); // remembering was off
    }

    void existingFilesAreLeftAlone()
    {
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(folder.Write(LoginSetFile, Rec("a", "1")));
        QVERIFY(folder.Write(StartLoginSetFile, Rec("a", "")));
        Run run(folder, store);
        QCOMPARE(folder.Read(LoginSetFile), Rec("a", "1"));
        QCOMPARE(folder.Read(StartLoginSetFile), Rec("a", ""));
    }

    void rejected_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("prompt");
        // clang-format off
        QTest::newRow("empty name") << "" << "secret" << LoginText::EmptyName();
        QTest::newRow("empty name and password") << "" << "" << LoginText::EmptyName();
        QTest::newRow("name differs in case") << "Operator" << "secret" << LoginText::WrongCredentials();
        // Names are compared as typed: blanks are not trimmed, so three of them get the
        // wrong-credentials message rather than the empty-name one.
        QTest::newRow("name of blanks is not empty") << "   " << "secret" << LoginText::WrongCredentials();
        QTest::newRow("trailing blank") << "operator " << "secret" << LoginText::WrongCredentials();
        QTest::newRow("wrong password against a hash") << "operator" << "Secret" << LoginText::WrongCredentials();
        QTest::newRow("wrong clear password") << "clear" << "PLAIN" << LoginText::WrongCredentials();
        QTest::newRow("password of another account") << "operator" << "plain" << LoginText::WrongCredentials();
        // A marker only; rejected swaps in the stored hash. The text found in the file must not
        // open the account by itself.
        QTest::newRow("the hash itself as password") << "operator" << "<hash>" << LoginText::WrongCredentials();
        QTest::newRow("empty password") << "operator" << "" << LoginText::WrongCredentials();
        // clang-format on
    }
    void rejected()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, prompt);
        LoginFolder folder;
        FakeSecretStore store;
        // Kept in a variable because a second MinHash call would give another salt and so another
        // text than the one in the file.
        const QString hash = MinHash("secret");
        QVERIFY(folder.Write(LoginSetFile, Rec("operator", hash) + Rec("clear", "plain")));
        Run run(folder, store);
        if (password == "<hash>")
            password = hash;
        // Remembering is asked for, so the empty list of store writes below shows that a refused
        // login hands nothing over.
        QVERIFY(!run.Login(folder, store, name, password, true));
        QCOMPARE(run.boxes.shown,
                 (QList<RecordedMessage>{{prompt, LoginText::ErrorTitle(), MessageIcon::Warning}}));
        QCOMPARE(run.mainWindowOpened, 0);
        QCOMPARE(run.module.CurrentUser, QString());
        QVERIFY(store.writes.isEmpty());
    }

    void accepted_data()
    {
        QTest::addColumn<QByteArray>("loginSet");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // clang-format off
        QTest::newRow("hashed password") << Rec("operator", MinHash("secret")) << "operator" << "secret";
        QTest::newRow("clear password") << Rec("operator", "secret") << "operator" << "secret";
        QTest::newRow("name of blanks") << Rec("  ", "x") << "  " << "x";
        QTest::newRow("empty clear password") << Rec("guest", "") << "guest" << "";
        QTest::newRow("hashed Chinese password") << Rec("操作员", MinHash("密码")) << "操作员" << "密码";
        // The first slot has the right name and the wrong password; the search must go on to the
        // second slot instead of stopping there.
        QTest::newRow("match after a wrong slot") << Rec("operator", "other") + Rec("operator", "secret") << "operator" << "secret";
        // clang-format on
    }
    void accepted()
    {
        QFETCH(QByteArray, loginSet);
        QFETCH(QString, name);
        QFETCH(QString, password);
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(folder.Write(LoginSetFile, loginSet));
        Run run(folder, store);
        QVERIFY(run.start.problems.isEmpty());
        QVERIFY(run.Login(folder, store, name, password));
        QCOMPARE(run.module.CurrentUser, name);
        QCOMPARE(run.mainWindowOpened, 1);
        QVERIFY(run.boxes.shown.isEmpty());
    }

    void accountListedTwiceAppendsTwoRecords()
    {
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(
            folder.Write(LoginSetFile, Rec("a", "1") + Rec("op", "pw") + Rec("b", "2") + Rec("op", "pw")));
        Run run(folder, store);
        QVERIFY(run.Login(folder, store, "op", "pw", true));
        // Slots 1 and 3, counted from 0, both match, and each adds its record after the one the
        // first start wrote.
        QCOMPARE(folder.Read(StartLoginSetFile), Rec("", "") + Rec("op", "") + Rec("op", ""));
        QCOMPARE(store.writes, QStringList{"op"}); // one name, one password to store
        QCOMPARE(run.mainWindowOpened, 1);
    }

    void twoRememberedLoginsPrefillTheLater()
    {
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(folder.Write(LoginSetFile, Rec("alice", MinHash("a-pass")) + Rec("bob", "b-pass")));
        {
            // The braces end this start before the next begins, so the prefill below can come only
            // from the files and the store.
            Run run(folder, store);
            QVERIFY(run.Login(folder, store, "alice", "a-pass", true));
        }
        {
            Run run(folder, store);
            QCOMPARE(run.start.remembered.userName, QString("alice"));
            QCOMPARE(run.start.remembered.password, QString("a-pass"));
            QVERIFY(run.Login(folder, store, "bob", "b-pass", true));
        }
        QCOMPARE(folder.Read(StartLoginSetFile), Rec("", "") + Rec("alice", "") + Rec("bob", ""));
        Run next(folder, store);
        QCOMPARE(next.start.remembered.userName, QString("bob"));
        QCOMPARE(next.start.remembered.password, QString("b-pass"));
        // alice's account holds a hash, so her password may stand in no file at all. bob's is in
        // clear in login.set, so the next line looks only at the remembered logins, where pass
        // would match either password.
        QVERIFY(!folder.AnyFileHolds("a-pass"));
        QVERIFY(!folder.Read(StartLoginSetFile).contains("pass"));
    }

    void rememberingOffLeavesThePreviousPrefill()
    {
        LoginFolder folder;
        FakeSecretStore store;
        store.entries.insert("alice", "a-pass");
        QVERIFY(folder.Write(LoginSetFile, Rec("alice", "a-pass") + Rec("bob", "b-pass")));
        QVERIFY(folder.Write(StartLoginSetFile, Rec("", "") + Rec("alice", "")));
        {
            Run run(folder, store);
            QVERIFY(run.Login(folder, store, "bob", "b-pass", false));
        }
        // The earlier record for alice stays last, and so the next start still offers her login.
        QCOMPARE(folder.Read(StartLoginSetFile), Rec("", "") + Rec("alice", ""));
        QVERIFY(store.writes.isEmpty());
        Run next(folder, store);
        QCOMPARE(next.start.remembered.userName, QString("alice"));
        QCOMPARE(next.start.remembered.password, QString("a-pass"));
    }

    void prefill_data()
    {
        QTest::addColumn<QByteArray>("startLogin");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("reads");
        // clang-format off
        QTest::newRow("older form gives both from the file") << Rec("", "") + Rec("alice", "") + Rec("carol", "c-old") << "carol" << "c-old" << QStringList{};
        // The store holds a-stored for alice, but a password in the last record wins and the store
        // is not even asked.
        QTest::newRow("older form wins over the store") << Rec("alice", "old") << "alice" << "old" << QStringList{};
        // Only the last record counts: carol's x before it is ignored, and alice has no password
        // in the file, so the store is read once.
        QTest::newRow("name from file, password from store") << Rec("carol", "x") + Rec("alice", "") << "alice" << "a-stored" << QStringList{"alice"};
        QTest::newRow("nothing stored for the name") << Rec("dave", "") << "dave" << "" << QStringList{"dave"};
        QTest::newRow("last record without CR LF") << Rec("", "") + QByteArray("\"carol\",\"c-old\"") << "carol" << "c-old" << QStringList{};
        QTest::newRow("empty record asks nothing") << Rec("alice", "") + Rec("", "") << "" << "" << QStringList{};
        // clang-format on
    }
    void prefill()
    {
        QFETCH(QByteArray, startLogin);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QStringList, reads);
        LoginFolder folder;
        FakeSecretStore store;
        // Differs from the passwords in the table's files, so the prefilled text shows where it
        // came from.
        store.entries.insert("alice", "a-stored");
        QVERIFY(folder.Write(StartLoginSetFile, startLogin));
        Run run(folder, store);
        QVERIFY(run.start.problems.isEmpty());
        QCOMPARE(run.start.remembered.userName, name);
        QCOMPARE(run.start.remembered.password, password);
        QCOMPARE(store.reads, reads);
    }

    void storeFailureStillLogsIn()
    {
        LoginFolder folder;
        FakeSecretStore store;
        store.writeProblem = "No D-Bus session";
        QVERIFY(folder.Write(LoginSetFile, Rec("op", "pw-123") + Rec("op", "pw-123")));
        Run run(folder, store);
        // Stays at -1 if the store is not asked at all, so the check below also proves the call.
        int windowsWhenAsked = -1;
        // Set after the start because it captures run. Write calls it at once, inside Login, so it
        // sees how many windows were open at the moment of the handover.
        store.onWrite = [&] { windowsWhenAsked = run.mainWindowOpened; };
        QVERIFY(run.Login(folder, store, "op", "pw-123", true));
        QCOMPARE(windowsWhenAsked, 1); // handed over once the main window is up
        QCOMPARE(run.mainWindowOpened, 1);
        QCOMPARE(run.module.CurrentUser, QString("op"));
        QCOMPARE(run.boxes.shown, (QList<RecordedMessage>{{LoginTexts::NotRemembered("No D-Bus session"),
                                                           LoginText::NoticeTitle(), MessageIcon::Warning}}));
        // Asked once, not once per match; the name is still remembered.
        QCOMPARE(store.writes, QStringList{"op"});
        QCOMPARE(folder.Read(StartLoginSetFile), Rec("", "") + Rec("op", "") + Rec("op", ""));
        QVERIFY(!folder.Read(StartLoginSetFile).contains("pw-123"));
        Run next(folder, store);
        QCOMPARE(next.start.remembered.userName, QString("op"));
        QCOMPARE(next.start.remembered.password, QString());
    }

    void mainWindowStartUpFailing()
    {
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(folder.Write(LoginSetFile, Rec("op", "pw")));
        Run run(folder, store);
        run.stopReason = QStringLiteral("comm.set：文件不存在");
        QVERIFY(!run.Login(folder, store, "op", "pw", true));
        // The callback ran and refused, so the count is 1 although no login came about;
        // CurrentUser must not keep op.
        QCOMPARE(run.mainWindowOpened, 1);
        QCOMPARE(run.module.CurrentUser, QString());
        // One box: the failure message, then the reason on a line of its own.
        QCOMPARE(run.boxes.shown,
                 (QList<RecordedMessage>{
                     {" 登录失败，请检查您是否有此权限或与系统管理员联系！\ncomm.set：文件不存在", "提示",
                      MessageIcon::Warning}}));
        QVERIFY(store.writes.isEmpty()); // nothing remembered for a login that did not happen
        // A later attempt runs the start-up again.
        run.stopReason.reset();
        QVERIFY(run.Login(folder, store, "op", "pw"));
        QCOMPARE(run.mainWindowOpened, 2);
        QCOMPARE(run.module.CurrentUser, QString("op"));
    }

    void startLoginSetUnwritable()
    {
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(folder.Write(LoginSetFile, Rec("op", "pw")));
        Run run(folder, store);
        // The start has just created this file; a directory in its place makes adding a record
        // fail.
        QVERIFY(QFile::remove(folder.File(StartLoginSetFile)));
        QVERIFY(QDir(folder.path()).mkdir(StartLoginSetFile));
        QVERIFY(!run.Login(folder, store, "op", "pw", true));
        // The record is written before the main window opens: when that fails, the window is not
        // opened and the store is not asked.
        QCOMPARE(run.mainWindowOpened, 0);
        QCOMPARE(run.module.CurrentUser, QString());
        QCOMPARE(run.boxes.shown, (QList<RecordedMessage>{{LoginText::Failed(), LoginText::NoticeTitle(),
                                                           MessageIcon::Warning}}));
        QVERIFY(store.writes.isEmpty());
    }

    void moreRecordsThanSlots_data()
    {
        QTest::addColumn<int>("records");
        // The table has 101 slots, 0 to 100; the rows fill it exactly, go one record over and go
        // far over.
        QTest::newRow("101") << 101;
        QTest::newRow("102") << 102;
        QTest::newRow("500") << 500;
    }
    void moreRecordsThanSlots()
    {
        QFETCH(int, records);
        LoginFolder folder;
        FakeSecretStore store;
        QByteArray loginSet;
        for (int i = 0; i < records; ++i)
            loginSet += Rec(QStringLiteral("user%1").arg(i), QStringLiteral("pw%1").arg(i));
        QVERIFY(folder.Write(LoginSetFile, loginSet));
        Run run(folder, store);
        QCOMPARE(run.module.Accounts.AccountCount, 101);
        QCOMPARE(run.module.Accounts.AccountNames[100], QString("user100"));
        QCOMPARE(run.module.Accounts.AccountPasswords[100], QString("pw100"));
        if (records > 101) {
            QCOMPARE(run.start.problems.size(), 1);
            // The excess is named by its count: 102 records leave 1 unused, 500 leave 399.
            QCOMPARE(run.start.problems[0].Message(),
                     QStringLiteral("login.set：账户超过 101 个，最后 %1 个账户未被使用").arg(records - 101));
        } else {
            QVERIFY(run.start.problems.isEmpty());
        }
        QVERIFY(run.Login(folder, store, "user100", "pw100"));
        // With 101 records user101 is not listed at all; with more it is listed but was dropped.
        // The operator gets the same message in both cases.
        QVERIFY(!run.Login(folder, store, "user101", "pw101"));
        QCOMPARE(run.boxes.shown.last().prompt, LoginText::WrongCredentials());
    }

    void faultyLoginSetKeepsEarlierAccounts()
    {
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(folder.Write(LoginSetFile, Rec("a", "1") + Rec("b", "2") + "\"c\"\r\n"));
        Run run(folder, store);
        QCOMPARE(run.start.problems.size(), 1);
        QCOMPARE(run.start.problems[0].Message(),
                 QStringLiteral("login.set：第 3 行的记录无法读取，已跳过（只有 1 个字段，应有 2 个）"));
        QCOMPARE(run.module.Accounts.AccountCount, 2);
        QVERIFY(run.Login(folder, store, "b", "2"));
        QCOMPARE(folder.Read(LoginSetFile), Rec("a", "1") + Rec("b", "2") + "\"c\"\r\n");
    }

    // A hand edit gone wrong in one line costs that line only.
    void strayQuoteSkipsItsLineOnly()
    {
        LoginFolder folder;
        FakeSecretStore store;
        const QByteArray loginSet = Rec("a", "1") + "\"b,\"2\"\r\n" + Rec("c", "3") + "\r\n" + Rec("d", "4");
        QVERIFY(folder.Write(LoginSetFile, loginSet));
        Run run(folder, store);
        QCOMPARE(run.start.problems.size(), 1);
        QCOMPARE(run.start.problems[0].file, LoginSetFile);
        QVERIFY2(run.start.problems[0].problem.startsWith(QStringLiteral("第 2 行的记录无法读取")),
                 qPrintable(run.start.problems[0].problem));
        QCOMPARE(run.module.Accounts.AccountCount, 3);
        QVERIFY(run.Login(folder, store, "c", "3"));
        QVERIFY(run.Login(folder, store, "d", "4"));
        QVERIFY(run.Login(folder, store, "a", "1"));
        QCOMPARE(run.boxes.shown, QList<RecordedMessage>{});
        QCOMPARE(folder.Read(LoginSetFile), loginSet); // never rewritten
    }

    void threeRememberedLoginsAroundBlankLinesPrefillTheLast()
    {
        LoginFolder folder;
        FakeSecretStore store;
        store.entries.insert("carol", "c-stored");
        // Mixes lines that are empty, hold blanks or hold a tab, also after the last record. If a
        // trailing one counted as a record, carol would no longer be the last and the prefill
        // would fail.
        QVERIFY(folder.Write(StartLoginSetFile, Rec("", "") + "\r\n" + Rec("alice", "") + "   \r\n" +
                                                    Rec("bob", "") + "\r\n\t\r\n" + Rec("carol", "") +
                                                    "\r\n\r\n"));
        Run run(folder, store);
        QVERIFY(run.start.problems.isEmpty());
        QCOMPARE(run.start.remembered.userName, QString("carol"));
        QCOMPARE(run.start.remembered.password, QString("c-stored"));
    }

    void hashCostBound_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<bool>("acceptable");
        // clang-format off
        QTest::newRow("what vx2810-passwd writes") << HashPassword("x").value_or(QString()) << true;
        QTest::newRow("minimal") << MinHash("x") << true;
        // The bound itself is allowed: 262144 KiB, or 256 MiB, and 8 passes. The two rows below go
        // one over in memory and in passes.
        QTest::newRow("at the bound") << CostlyHash("m=262144,t=8,p=1") << true;
        QTest::newRow("memory one KiB over") << CostlyHash("m=262145,t=8,p=1") << false;
        QTest::newRow("one pass over") << CostlyHash("m=65536,t=9,p=1") << false;
        QTest::newRow("4 GiB, 100 passes") << CostlyHash("m=4194304,t=100,p=1") << false;
        QTest::newRow("passes never ending") << CostlyHash("m=65536,t=4294967295,p=1") << false;
        // Does not fit 64 bits, so reading the number has to fail rather than wrap round to a
        // small, acceptable cost.
        QTest::newRow("memory past 64 bits") << CostlyHash("m=99999999999999999999,t=2,p=1") << false;
        QTest::newRow("no passes") << CostlyHash("m=65536,t=0,p=1") << false;
        QTest::newRow("two lanes") << CostlyHash("m=65536,t=2,p=2") << false;
        QTest::newRow("fields out of order") << CostlyHash("t=2,m=65536,p=1") << false;
        QTest::newRow("other version") << QStringLiteral("$argon2id$v=16$m=65536,t=2,p=1$c2FsdA$aGFzaA") << false;
        QTest::newRow("no parameters") << QStringLiteral("$argon2id$broken") << false;
        // clang-format on
    }
    void hashCostBound()
    {
        QFETCH(QString, hash);
        QFETCH(bool, acceptable);
        // Refused strings still have to be recognised as hashes, so that their text is not taken
        // for a clear password.
        QVERIFY(IsPasswordHash(hash));
        QCOMPARE(HashCostAcceptable(hash), acceptable);
        // Matching has to refuse by itself without starting the computation; for the row with
        // 4294967295 passes it would hardly return.
        if (!acceptable)
            QVERIFY(!PasswordMatches(hash, "x"));
        QCOMPARE(MaxHashMemoryKiB, 262144ull);
        QCOMPARE(MaxHashPasses, 8ull);
    }

    void costlyHashIsRefusedBeforeVerifying_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::newRow("4 GiB, 100 passes") << "m=4194304,t=100,p=1";
        QTest::newRow("passes never ending") << "m=65536,t=4294967295,p=1";
    }
    void costlyHashIsRefusedBeforeVerifying()
    {
        QFETCH(QString, cost);
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(folder.Write(LoginSetFile, Rec("op", CostlyHash(cost)) + Rec("good", MinHash("good-pw"))));
        QElapsedTimer clock;
        // Started before the Run, so the limit of one second below covers loading and both logins;
        // a hundred passes over 4 GiB would break it.
        clock.start();
        Run run(folder, store);
        QCOMPARE(run.start.problems.size(), 1);
        QCOMPARE(run.start.problems[0].Message(),
                 QStringLiteral("login.set：第 1 行的密码散列所需的内存或计算次数超过上限，该记录已跳过"));
        QVERIFY(!run.Login(folder, store, "op", "x"));
        QCOMPARE(run.boxes.shown.last().prompt, LoginText::WrongCredentials());
        QVERIFY(run.Login(folder, store, "good", "good-pw"));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(run.module.Accounts.AccountCount, 1);
    }

    // A keyring that first asks its owner to unlock it answers late: the
    // login does not wait for it, and nothing is reported as failed.
    void slowStoreDoesNotHoldTheLogin()
    {
        LoginFolder folder;
        FakeSecretStore store;
        // Far beyond the one second allowed below. The answer is still due when the test ends; the
        // store's context object goes with the store and drops it, so nothing calls back into a
        // finished Run.
        store.answerAfterMs = 10000;
        QVERIFY(folder.Write(LoginSetFile, Rec("op", MinHash("pw"))));
        Run run(folder, store);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(run.Login(folder, store, "op", "pw", true));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(store.writes, QStringList{"op"});
        QCOMPARE(store.answered, 0);
        // Runs the event loop for a while, so that a wrongly raised message box would have time to
        // appear.
        QTest::qWait(200);
        QCOMPARE(run.boxes.shown, QList<RecordedMessage>{});
        QCOMPARE(folder.Read(StartLoginSetFile), Rec("", "") + Rec("op", ""));
    }

    void failingStoreReportsOnceAfterTheMainWindow()
    {
        LoginFolder folder;
        FakeSecretStore store;
        // With a delay the failure arrives after Login has returned, through the event loop, and
        // run must still exist then because the box is added to run.boxes.
        store.answerAfterMs = 50;
        store.writeProblem = QStringLiteral("密钥环已锁定");
        QVERIFY(folder.Write(LoginSetFile, Rec("op", "pw")));
        Run run(folder, store);
        QVERIFY(run.Login(folder, store, "op", "pw", true));
        QCOMPARE(run.mainWindowOpened, 1);
        QCOMPARE(run.boxes.shown, QList<RecordedMessage>{});
        // Spins the event loop until the answer is in. The store counts and reports within one
        // callback, so the box is already there when the count is seen.
        QTRY_COMPARE(store.answered, 1);
        QCOMPARE(run.boxes.shown, (QList<RecordedMessage>{{LoginTexts::NotRemembered(store.writeProblem),
                                                           LoginText::NoticeTitle(), MessageIcon::Warning}}));
    }

    void clearRememberedPasswordMovesToTheStore_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QByteArray>("after");
        // clang-format off
        QTest::newRow("remembering off") << false << Rec("", "") + Rec("carol", "") + "\r\n\"bad\r\n" + Rec("dave", "") + Rec("carol", "");
        QTest::newRow("remembering on") << true << Rec("", "") + Rec("carol", "") + "\r\n\"bad\r\n" + Rec("dave", "") + Rec("carol", "") + Rec("carol", "");
        // clang-format on
    }
    void clearRememberedPasswordMovesToTheStore()
    {
        QFETCH(bool, remember);
        QFETCH(QByteArray, after);
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(folder.Write(LoginSetFile, Rec("carol", MinHash("c-old"))));
        // Holds carol's clear password twice, with a blank line, a damaged line and another user
        // between. Only the password in carol's two records may vanish; the rest has to stay byte
        // for byte and in order.
        QVERIFY(folder.Write(StartLoginSetFile, Rec("", "") + Rec("carol", "c-old") + "\r\n\"bad\r\n" +
                                                    Rec("dave", "") + Rec("carol", "c-old")));
        Run run(folder, store);
        QVERIFY(run.start.rememberedInClear);
        QCOMPARE(run.start.remembered.password, QString("c-old"));
        QVERIFY(
            run.Login(folder, store, run.start.remembered.userName, run.start.remembered.password, remember));
        QCOMPARE(store.entries.value("carol"), QString("c-old"));
        QCOMPARE(folder.Read(StartLoginSetFile), after);
        QVERIFY(!folder.AnyFileHolds("c-old"));
        // The test's own Write creates the file with the ordinary umask, so mode 0600 has to come
        // from the rewriting.
        QCOMPARE(ModeOf(folder.File(StartLoginSetFile)), mode_t(0600));
        Run next(folder, store);
        QVERIFY(!next.start.rememberedInClear);
        QCOMPARE(next.start.remembered.userName, QString("carol"));
        QCOMPARE(next.start.remembered.password, QString("c-old"));
    }

    void clearRememberedPasswordKeptWhenTheStoreFails()
    {
        LoginFolder folder;
        FakeSecretStore store;
        store.writeProblem = QStringLiteral("没有密码保管服务");
        const QByteArray before = Rec("", "") + Rec("carol", "c-old");
        QVERIFY(folder.Write(LoginSetFile, Rec("carol", "c-old")));
        QVERIFY(folder.Write(StartLoginSetFile, before));
        Run run(folder, store);
        QVERIFY(run.Login(folder, store, "carol", "c-old"));
        QCOMPARE(run.boxes.shown.size(), 1);
        QCOMPARE(run.boxes.shown[0].prompt, LoginTexts::NotRemembered(store.writeProblem));
        // The store did not take the password, so the copy in this file has to stay, or the next
        // start could not prefill it.
        QCOMPARE(folder.Read(StartLoginSetFile), before);
    }

    void otherPasswordThanTheClearOneMovesNothing()
    {
        LoginFolder folder;
        FakeSecretStore store;
        const QByteArray before = Rec("", "") + Rec("carol", "c-old");
        QVERIFY(folder.Write(LoginSetFile, Rec("carol", "c-new")));
        QVERIFY(folder.Write(StartLoginSetFile, before));
        Run run(folder, store);
        // The typed c-new opens the account but is not the remembered c-old, so there is nothing
        // to move: file and store both stay as they were.
        QVERIFY(run.Login(folder, store, "carol", "c-new"));
        QVERIFY(store.writes.isEmpty());
        QCOMPARE(folder.Read(StartLoginSetFile), before);
    }

    void createdFilesAreTheOwnersOnly()
    {
        // With umask 022 an ordinary new file would be 0644, so 0600 shows that the mode is set
        // explicitly. umask belongs to the whole process and is restored before the checks, as a
        // failing QCOMPARE leaves the function.
        const mode_t saved = umask(022);
        LoginFolder folder;
        FakeSecretStore store;
        Run run(folder, store);
        umask(saved);
        for (const QString& name : {LoginSetFile, StartLoginSetFile})
            QCOMPARE(ModeOf(folder.File(name)), mode_t(0600));
    }

    void unusableFilesAreReportedOnce()
    {
        LoginFolder folder;
        FakeSecretStore store;
        // Directories in place of both files can be neither read as files nor replaced by new
        // ones.
        QVERIFY(QDir(folder.path()).mkdir(LoginSetFile));
        QVERIFY(QDir(folder.path()).mkdir(StartLoginSetFile));
        Run run(folder, store);
        QCOMPARE(run.start.problems.size(), 2);
        QCOMPARE(run.start.problems[0].file, LoginSetFile);
        QCOMPARE(run.start.problems[1].file, StartLoginSetFile);
        QCOMPARE(run.module.Accounts.AccountCount, 0);
        // The first account could not be created either, so not even that one can log in.
        QVERIFY(!run.Login(folder, store, Initial, Initial));
        QCOMPARE(run.boxes.shown.last().prompt, LoginText::WrongCredentials());
    }

    void reloadEmptiesOldSlots()
    {
        Module1 module;
        // Fills all slots, so the checks on slot 1 and on the last slot show that a load clears
        // what lies beyond its records.
        module.Accounts.AccountNames.fill("stale");
        module.Accounts.AccountPasswords.fill("stale");
        QCOMPARE(LoadAccountTable(module.Accounts, {{"a", "1"}}), 0);
        QCOMPARE(module.Accounts.AccountCount, 1);
        QCOMPARE(module.Accounts.AccountNames[0], QString("a"));
        QCOMPARE(module.Accounts.AccountNames[1], QString());
        QCOMPARE(module.Accounts.AccountPasswords[100], QString());
    }

    void hashStrings()
    {
        const auto interactive = HashPassword("secret");
        QVERIFY(interactive);
        QVERIFY(interactive->startsWith("$argon2id$"));
        QVERIFY(interactive->contains("m=65536"));
        QVERIFY(HashCostAcceptable(*interactive));
        QVERIFY(PasswordMatches(*interactive, "secret"));
        QVERIFY(!PasswordMatches(*interactive, "secret "));
        // Compares the optionals: if both hashes failed they would be equal, and this check would
        // fail too.
        QVERIFY(HashPassword("secret", HashCost::Minimal) !=
                HashPassword("secret", HashCost::Minimal)); // salted
        QVERIFY(!PasswordMatches("$argon2id$broken", "secret"));
    }
};

// A QCoreApplication is enough: the store's delayed answers need an event loop, but nothing here
// needs a display.
QTEST_GUILESS_MAIN(TestLoginCore)
#include "test_login_core.moc"
