// The window "报警设置": what the operator types is range-checked row by row,
// a bad row is named and nothing is written; good rows replace alarms.set.
#include "RecordingMessageBoxes.h"
#include "TestFiles.h"
#include "alarms/AlarmRules.h"
#include "texts/AlarmTexts.h"
#include "ui/alarms/AlarmSettingsWindow.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The rules each test starts from: table row 0 is channel 2's high limit, row 1 the stale rule.
// BadEntries also compares the file with these bytes to prove nothing was written.
const QByteArray Before = "2,\"high\",40.00,0.50,2\r\n0,\"stale\",5\r\n";

// An open settings window over a temporary folder, with the message boxes and the saved lists
// recorded. window is declared last and so destroyed first, while the boxes, the list and the
// folder it works with still exist.
struct Fixture {
    QTemporaryDir dir;
    RecordingMessageBoxes boxes;
    QList<QList<AlarmRule>> saved;
    std::unique_ptr<AlarmSettingsWindow> window;

    Fixture()
    {
        if (!WriteFile(Path(), Before))
            qFatal("cannot write alarms.set");
        // File and table start from the same text. The callback stores through this, so a Fixture
        // must stay where it was built.
        window = std::make_unique<AlarmSettingsWindow>(dir.path(), ParseAlarmRules(Before).rules, boxes,
                                                       [this](const QList<AlarmRule>& r) { saved << r; }, nullptr);
    }
    QString Path() const { return QDir(dir.path()).filePath(QStringLiteral("alarms.set")); }
    QTableWidget* Table() const { return window->findChild<QTableWidget*>(QStringLiteral("tblAlarmRules")); }
    // Finds the button by its object name, so renaming a widget in the window breaks these tests.
    void Click(const char* name) const { window->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
    // Row r as the operator fills it: channel, kind (index), limit, deadband, delay.
    void Fill(int r, const QStringList& cells) const
    {
        QTableWidget* table = Table();
        table->item(r, 0)->setText(cells[0]);
        // The combo's index is the kind: 0 high, 1 low, 2 stale.
        qobject_cast<QComboBox*>(table->cellWidget(r, 1))->setCurrentIndex(cells[1].toInt());
        for (int c = 2; c < 5; ++c)
            table->item(r, c)->setText(cells[c]);
    }
};

} // namespace

class TestAlarmSettings : public QObject {
    Q_OBJECT

private slots:
    void ShowsTheRules();
    void BadEntries_data();
    void BadEntries();
    void GoodEntriesReplaceTheFile();
    void RemovingEveryRuleLeavesAnEmptyFile();
};

void TestAlarmSettings::ShowsTheRules()
{
    Fixture f;
    QCOMPARE(f.Table()->rowCount(), 2);
    QCOMPARE(f.Table()->item(0, 2)->text(), QStringLiteral("40.00"));
    QCOMPARE(f.Table()->item(1, 0)->text(), QStringLiteral("0"));
    // A stale rule shows its seconds in the limit column, as a whole number.
    QCOMPARE(f.Table()->item(1, 2)->text(), QStringLiteral("5"));
    QCOMPARE(qobject_cast<QComboBox*>(f.Table()->cellWidget(1, 1))->currentText(), AlarmTexts::KindStale());
}

void TestAlarmSettings::BadEntries_data()
{
    // cells is what Fill takes: channel, kind index, limit, deadband, delay. Each row breaks one
    // rule, so the message expected is clear; stale rows leave the last two cells empty, which is
    // allowed.
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("why");
    QTest::newRow("channel empty") << QStringList{"", "0", "40", "0", "0"} << AlarmTexts::BadChannel();
    QTest::newRow("channel 5") << QStringList{"5", "0", "40", "0", "0"} << AlarmTexts::BadChannel();
    // 0 stands for every channel in a stale rule, but a limit needs one of 1 to 4.
    QTest::newRow("channel 0 for a limit") << QStringList{"0", "1", "40", "0", "0"} << AlarmTexts::BadChannel();
    QTest::newRow("channel a word") << QStringList{"two", "0", "40", "0", "0"} << AlarmTexts::BadChannel();
    QTest::newRow("channel 5 for staleness") << QStringList{"5", "2", "5", "", ""} << AlarmTexts::BadStaleChannel();
    QTest::newRow("limit empty") << QStringList{"1", "0", "", "0", "0"}
                                 << AlarmTexts::BadLimit(QStringLiteral("-655.35"), QStringLiteral("655.35"));
    // Limits are kept in hundredths, so a third decimal has no place and is refused, not rounded.
    QTest::newRow("limit three decimals") << QStringList{"1", "0", "40.001", "0", "0"}
                                          << AlarmTexts::BadLimit(QStringLiteral("-655.35"), QStringLiteral("655.35"));
    QTest::newRow("limit too high") << QStringList{"1", "0", "700", "0", "0"}
                                    << AlarmTexts::BadLimit(QStringLiteral("-655.35"), QStringLiteral("655.35"));
    QTest::newRow("deadband negative") << QStringList{"1", "0", "40", "-1", "0"}
                                       << AlarmTexts::BadDeadband(QStringLiteral("100.00"));
    QTest::newRow("deadband a word") << QStringList{"1", "0", "40", "half", "0"}
                                     << AlarmTexts::BadDeadband(QStringLiteral("100.00"));
    QTest::newRow("delay fractional") << QStringList{"1", "1", "40", "0", "1.5"} << AlarmTexts::BadDelay(3600);
    // 3600 s is the longest delay; this is one more.
    QTest::newRow("delay too long") << QStringList{"1", "1", "40", "0", "3601"} << AlarmTexts::BadDelay(3600);
    QTest::newRow("stale after 0 s") << QStringList{"0", "2", "0", "", ""} << AlarmTexts::BadStaleSeconds(86400);
    QTest::newRow("stale seconds fractional") << QStringList{"0", "2", "2.5", "", ""}
                                              << AlarmTexts::BadStaleSeconds(86400);
    // Rows that clash with a rule above them (row 1: channel 2 high at 40.00, row 2: stale after 5 s).
    QTest::newRow("the same high limit again")
        << QStringList{"2", "0", "40", "1", "3"} << AlarmTexts::SameAs(AlarmTexts::RuleRef(1));
    QTest::newRow("the same stale rule again")
        << QStringList{"0", "2", "5", "", ""} << AlarmTexts::SameAs(AlarmTexts::RuleRef(2));
    // Both numbers come back with two decimals, whatever was typed: 40.5 is shown as 40.50, next
    // to the 40.00 of rule 1 that it exceeds.
    QTest::newRow("a low limit above the high one")
        << QStringList{"2", "1", "40.5", "0", "0"}
        << AlarmTexts::LowAboveHigh(QStringLiteral("40.50"), QStringLiteral("40.00"), AlarmTexts::RuleRef(1));
}

void TestAlarmSettings::BadEntries()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, why);
    Fixture f;
    // The added rule is table row 2, below the two of Before. The message counts from 1 and so
    // speaks of row 3.
    f.Click("cmdAddRule");
    f.Fill(2, cells);
    f.Click("cmdSaveRules");
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].prompt, AlarmTexts::RowProblem(3, why));
    QCOMPARE(f.boxes.shown[0].icon, MessageIcon::Warning);
    // A single bad row holds back the whole save: the good rows above it are not written either,
    // and the callback is not run.
    QCOMPARE(ReadBytes(f.Path()), Before);
    QVERIFY(f.saved.isEmpty());
}

void TestAlarmSettings::GoodEntriesReplaceTheFile()
{
    Fixture f;
    f.Click("cmdAddRule");
    f.Fill(2, {"4", "1", "-5", "0.2", "10"});
    // Blanks around a number are dropped. Row 0 is edited after the new row was filled, yet the
    // file follows the table's order, not the order of editing.
    f.Fill(0, {"2", "0", " 41.5 ", "0.50", "2"});
    f.Click("cmdSaveRules");
    QCOMPARE(f.boxes.shown.size(), 0);
    // Numbers are written with two decimals: 41.5 becomes 41.50, -5 becomes -5.00.
    const QByteArray after = "2,\"high\",41.50,0.50,2\r\n0,\"stale\",5\r\n4,\"low\",-5.00,0.20,10\r\n";
    QCOMPARE(ReadBytes(f.Path()), after);
    QCOMPARE(f.saved.size(), 1);
    // The callback must receive the rules that reading the new file would give, so the running
    // alarms and the file agree.
    QCOMPARE(f.saved[0], ParseAlarmRules(after).rules);
}

void TestAlarmSettings::RemovingEveryRuleLeavesAnEmptyFile()
{
    Fixture f;
    for (int i = 0; i < 2; ++i) {
        // Removing acts on the current row, so it is chosen anew each time. After the first
        // removal the stale rule has moved up to row 0.
        f.Table()->setCurrentCell(0, 0);
        f.Click("cmdRemoveRule");
    }
    f.Click("cmdSaveRules");
    // An empty file means no rules, while a missing one brings back the default stale rule; so
    // saving an empty table must not be mistaken for having no file.
    QCOMPARE(ReadBytes(f.Path()), QByteArray());
    QCOMPARE(f.saved.size(), 1);
    QVERIFY(f.saved[0].isEmpty());
}

// The window's widgets need a QApplication, which QTEST_MAIN creates and QTEST_GUILESS_MAIN would
// not.
QTEST_MAIN(TestAlarmSettings)
#include "test_alarm_settings.moc"
