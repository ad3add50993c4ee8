#include "FakeSecretStore.h"
#include "LoginFolder.h"
#include "RecordingMessageBoxes.h"
#include "login/AccountTable.h"
#include "login/LoginCore.h"
#include "login/PasswordHash.h"

#include <QtTest>

namespace {

const QString Initial = QStringLiteral("tulpe");

QByteArray Rec(const QString& name, const QString& password)
{
    return (u'"' + name + QStringLiteral("\",\"") + password + QStringLiteral("\"\r\n")).toUtf8();
}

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
        int mainWindowOpened = 0;
        bool mainWindowStarts = true;
        DialogStartResult start;

        Run(const LoginFolder& folder, FakeSecretStore& store)
        {
            start = StartLoginDialog(module.Accounts, store, folder.path(), Initial, HashCost::Minimal);
        }
        bool Login(const LoginFolder& folder, FakeSecretStore& store, const QString& name,
                   const QString& password, bool remember = false)
        {
            return TryLogin(module.Accounts, module.CurrentUser, boxes, store, folder.path(),
                            {name, password, remember}, [this] {
                                ++mainWindowOpened;
                                return mainWindowStarts;
                            });
        }
    };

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
        QTest::newRow("empty name") << "" << "secret" << LoginText::EmptyName;
        QTest::newRow("empty name and password") << "" << "" << LoginText::EmptyName;
        QTest::newRow("name differs in case") << "Operator" << "secret" << LoginText::WrongCredentials;
        QTest::newRow("name of blanks is not empty") << "   " << "secret" << LoginText::WrongCredentials;
        QTest::newRow("trailing blank") << "operator " << "secret" << LoginText::WrongCredentials;
        QTest::newRow("wrong password against a hash") << "operator" << "Secret" << LoginText::WrongCredentials;
        QTest::newRow("wrong clear password") << "clear" << "PLAIN" << LoginText::WrongCredentials;
        QTest::newRow("password of another account") << "operator" << "plain" << LoginText::WrongCredentials;
        QTest::newRow("the hash itself as password") << "operator" << "<hash>" << LoginText::WrongCredentials;
        QTest::newRow("empty password") << "operator" << "" << LoginText::WrongCredentials;
        // clang-format on
    }
    void rejected()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, prompt);
        LoginFolder folder;
        FakeSecretStore store;
        const QString hash = MinHash("secret");
        QVERIFY(folder.Write(LoginSetFile, Rec("operator", hash) + Rec("clear", "plain")));
        Run run(folder, store);
        if (password == "<hash>")
            password = hash;
        QVERIFY(!run.Login(folder, store, name, password, true));
        QCOMPARE(run.boxes.shown,
                 (QList<RecordedMessage>{{prompt, LoginText::ErrorTitle, MessageIcon::Warning}}));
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
        QCOMPARE(folder.Read(StartLoginSetFile), Rec("", "") + Rec("op", "") + Rec("op", ""));
        QCOMPARE(store.writes, (QStringList{"op", "op"}));
        QCOMPARE(run.mainWindowOpened, 1);
    }

    void twoRememberedLoginsPrefillTheLater()
    {
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(folder.Write(LoginSetFile, Rec("alice", MinHash("a-pass")) + Rec("bob", "b-pass")));
        {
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
        QTest::newRow("older form wins over the store") << Rec("alice", "old") << "alice" << "old" << QStringList{};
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
        QVERIFY(run.Login(folder, store, "op", "pw-123", true));
        QCOMPARE(run.mainWindowOpened, 1);
        QCOMPARE(run.module.CurrentUser, QString("op"));
        QCOMPARE(run.boxes.shown,
                 (QList<RecordedMessage>{{"The password could not be remembered: No D-Bus session",
                                          LoginText::NoticeTitle, MessageIcon::Warning}}));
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
        run.mainWindowStarts = false;
        QVERIFY(!run.Login(folder, store, "op", "pw"));
        QCOMPARE(run.mainWindowOpened, 1);
        QCOMPARE(run.module.CurrentUser, QString());
        QCOMPARE(run.boxes.shown,
                 (QList<RecordedMessage>{
                     {" 登录失败，请检查您是否有此权限或与系统管理员联系！", "提示", MessageIcon::Warning}}));
        // A later attempt runs the start-up again.
        run.mainWindowStarts = true;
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
        QVERIFY(QFile::remove(folder.File(StartLoginSetFile)));
        QVERIFY(QDir(folder.path()).mkdir(StartLoginSetFile));
        QVERIFY(!run.Login(folder, store, "op", "pw", true));
        QCOMPARE(run.mainWindowOpened, 0);
        QCOMPARE(run.module.CurrentUser, QString());
        QCOMPARE(run.boxes.shown,
                 (QList<RecordedMessage>{{LoginText::Failed, LoginText::NoticeTitle, MessageIcon::Warning}}));
        QVERIFY(store.writes.isEmpty());
    }

    void moreRecordsThanSlots_data()
    {
        QTest::addColumn<int>("records");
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
            QCOMPARE(run.start.problems[0].Message(),
                     QStringLiteral("login.set: holds more than 101 accounts; the last %1 are not used")
                         .arg(records - 101));
        } else {
            QVERIFY(run.start.problems.isEmpty());
        }
        QVERIFY(run.Login(folder, store, "user100", "pw100"));
        QVERIFY(!run.Login(folder, store, "user101", "pw101"));
        QCOMPARE(run.boxes.shown.last().prompt, LoginText::WrongCredentials);
    }

    void faultyLoginSetKeepsEarlierAccounts()
    {
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(folder.Write(LoginSetFile, Rec("a", "1") + Rec("b", "2") + "\"c\"\r\n"));
        Run run(folder, store);
        QCOMPARE(run.start.problems.size(), 1);
        QCOMPARE(run.start.problems[0].Message(), QStringLiteral("login.set: record 3: ends before field 2"));
        QCOMPARE(run.module.Accounts.AccountCount, 2);
        QVERIFY(run.Login(folder, store, "b", "2"));
        QCOMPARE(folder.Read(LoginSetFile), Rec("a", "1") + Rec("b", "2") + "\"c\"\r\n");
    }

    void unusableFilesAreReportedOnce()
    {
        LoginFolder folder;
        FakeSecretStore store;
        QVERIFY(QDir(folder.path()).mkdir(LoginSetFile));
        QVERIFY(QDir(folder.path()).mkdir(StartLoginSetFile));
        Run run(folder, store);
        QCOMPARE(run.start.problems.size(), 2);
        QCOMPARE(run.start.problems[0].file, LoginSetFile);
        QCOMPARE(run.start.problems[1].file, StartLoginSetFile);
        QCOMPARE(run.module.Accounts.AccountCount, 0);
        QVERIFY(!run.Login(folder, store, Initial, Initial));
        QCOMPARE(run.boxes.shown.last().prompt, LoginText::WrongCredentials);
    }

    void reloadEmptiesOldSlots()
    {
        Module1 module;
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
        QVERIFY(PasswordMatches(*interactive, "secret"));
        QVERIFY(!PasswordMatches(*interactive, "secret "));
        QVERIFY(HashPassword("secret", HashCost::Minimal) !=
                HashPassword("secret", HashCost::Minimal)); // salted
        QVERIFY(!PasswordMatches("$argon2id$broken", "secret"));
    }
};

QTEST_GUILESS_MAIN(TestLoginCore)
#include "test_login_core.moc"
