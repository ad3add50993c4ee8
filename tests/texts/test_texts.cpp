/*
 * Reads the program's sources as text and fails when a literal on its way to the operator is
 * English or names an object of the forms. SplitSource turns each literal into a numbered
 * placeholder, a regular expression picks places in the remaining code, and the number leads back
 * to the literal's text and line. The first three tests try the predicates, the splitter and
 * MessageSeam on small samples; the last two apply them to the files under SourceDir. These two
 * gather their faults first and fail at the end, so one run lists them all.
 */
#include "SourceText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

namespace {

// The build must define VX_SOURCE_DIR as a quoted string, since QStringLiteral accepts nothing but
// a literal.
const QString SourceDir = QStringLiteral(VX_SOURCE_DIR);

// Gives an empty string when the file cannot be opened, which SplitSource turns into a result
// without literals.
QString ReadSource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The window's own English texts, shown exactly as they stand.
const QStringList WindowTexts{
    QStringLiteral("Save successfully"),
    QStringLiteral("System Prompted"),
    QStringLiteral("Selected serial port has been used by other devices!"),
    QStringLiteral("System Information"),
};

// Where a message leaves the code: the message-box seam, and the calls and
// returns that carry a reason up to it.
const QRegularExpression MessageSeam(
    QStringLiteral("\\b(Show|Warn|Refused|Fail|ErrorOf|return)\\b[^;{}]*|\\b(problem|reason)\\s*=[^;{}=]*"));

} // namespace

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    // The checks themselves: they must catch what they are there for.
    void checks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<bool>("object");
        QTest::addColumn<bool>("english");
        QTest::newRow("caption and row") << "通道2 的 电压校准值" << true << false << false;
        QTest::newRow("object with index") << "txtVoltageB(0) 不是数字" << true << true << false;
        QTest::newRow("box name") << "txtStationID 无法编码" << true << true << false;
        QTest::newRow("button") << "请按 cmdOK" << true << true << false;
        QTest::newRow("list") << "Combo1" << false << true << false;
        QTest::newRow("timer") << "Timer2 已停" << true << true << false;
        QTest::newRow("form") << "frmMain" << false << true << false;
        QTest::newRow("label with index") << "lblLabels(1)" << false << true << false;
        QTest::newRow("picture") << "imgLamp 灯" << true << true << false;
        QTest::newRow("frame") << "Frame3 中" << true << true << false;
        // The look-behind in NamesObject rejects the txt inside ctxt, and Label must be followed
        // by a capital, digit or underscore, so Labels is no name either.
        QTest::newRow("a word holding a prefix") << "ctxt Labels" << false << false << true;
        QTest::newRow("English reason") << "comm.set could not be saved: %1" << false << false << true;
        QTest::newRow("English word alone") << "missing" << false << false << true;
        // The colon is U+FF1A, inside the range FF00 to FFEF, so the text counts as Chinese
        // without a single ideograph.
        QTest::newRow("full-width colon only") << "%1：%2" << true << false << false;
        QTest::newRow("Chinese with a file name") << "comm.set：文件不存在" << true << false << false;
        QTest::newRow("a port name") << "COM%1" << false << false << false;
        // IsEnglish wants small letters after a word's first one, so the HH in "dd HH" does not
        // make a second word.
        QTest::newRow("a date format") << "yyyy-MM-dd HH:mm:ss.zzz" << false << false << false;
        QTest::newRow("capitalised prose") << "Save successfully" << false << false << true;
    }
    void checks()
    {
        QFETCH(QString, text);
        QFETCH(bool, chinese);
        QFETCH(bool, object);
        QFETCH(bool, english);
        QCOMPARE(HasChinese(text), chinese);
        QCOMPARE(NamesObject(text), object);
        QCOMPARE(IsEnglish(text), english);
    }

    void splitSkipsCommentsAndCharacters()
    {
        const SourceText split = SplitSource(QStringLiteral(
            "// \"not one\"\nx = u'\"'; /* \"nor\" */ Show(QStringLiteral(\"a \\\" b\"), \"t\");\n"
            "y = \"joined \"\n    \"text\";\n"));
        QCOMPARE(split.literals, (QList<QString>{"a \\\" b", "t", "joined text"}));
        QCOMPARE(split.lines, (QList<int>{2, 2, 3}));
        QVERIFY(split.code.contains("Show(QStringLiteral(@0@), @1@)"));
    }

    // The seams find the literals that become messages, and only those.
    void seamsFindMessages()
    {
        // The six literals get the numbers 0 to 5, and the seam should reach 0 to 3. setObjectName
        // is no seam word, which leaves out 4. In the comparison the match ends at the first
        // equals sign, because its tail may not hold another, so 5 falls outside. The return line
        // is one match up to the semicolon, so the Refused inside it does not report the literal
        // twice.
        const SourceText split =
            SplitSource(QStringLiteral("boxes.Show(QStringLiteral(\"shown\"), Title);\n"
                                       "return CommStatus::Refused(QStringLiteral(\"refused\"));\n"
                                       "problem = QStringLiteral(\"assigned\") + reason;\n"
                                       "Warn(Texts::NotSent, \"warned\");\n"
                                       "widget->setObjectName(QStringLiteral(\"txtName\"));\n"
                                       "if (problem == QStringLiteral(\"compared\")) {}\n"));
        QStringList found;
        static const QRegularExpression placeholder(QStringLiteral("@(\\d+)@"));
        for (auto seam = MessageSeam.globalMatch(split.code); seam.hasNext();) {
            const QString statement = seam.next().captured(0);
            for (auto literal = placeholder.globalMatch(statement); literal.hasNext();)
                found << split.literals[literal.next().captured(1).toInt()];
        }
        QCOMPARE(found, (QStringList{"shown", "refused", "assigned", "warned"}));
    }

    // Every literal of every header in src/texts is Chinese and names no object,
    // but for the translation context, which is the header's namespace: the
    // English of a text is looked up by it.
    void addedTextsAreChineseAndNameNoObject()
    {
        const QStringList headers =
            QDir(SourceDir + QStringLiteral("/texts")).entryList({QStringLiteral("*.h")}, QDir::Files);
        // With a wrong folder the list would be empty and the loop below would pass without
        // looking at anything.
        QVERIFY(!headers.isEmpty());
        static const QRegularExpression context(QStringLiteral("translate\\(\\s*@(\\d+)@"));
        QStringList faults;
        int checked = 0;
        for (const QString& header : headers) {
            const SourceText split = SplitSource(ReadSource(SourceDir + QStringLiteral("/texts/") + header));
            QList<qsizetype> contexts;
            for (auto found = context.globalMatch(split.code); found.hasNext();)
                contexts.append(found.next().captured(1).toInt());
            // For TransportTexts.h this is TransportTexts, which the context literal must equal.
            const QString space = header.chopped(2);
            for (qsizetype i = 0; i < split.literals.size(); ++i) {
                const QString& text = split.literals[i];
                ++checked;
                // The file name of a quoted include is a literal to SplitSource as well, so in
                // these headers it would fall under the rule for texts and be reported.
                const bool fault =
                    contexts.contains(i) ? text != space : !HasChinese(text) || NamesObject(text);
                if (fault)
                    faults.append(QStringLiteral("%1:%2: %3").arg(header).arg(split.lines[i]).arg(text));
            }
        }
        QVERIFY(checked > 0);
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), "texts above are not Chinese or name an object");
    }

    // No message that reaches the operator is written in English in the
    // sources, nor names an object; the window's own texts stand as they are.
    void noEnglishMessageInTheSources()
    {
        QStringList faults;
        // Subfolders are included, but only .cpp files are read here; of the headers, just those
        // in texts are checked, by the test above.
        QDirIterator files(SourceDir, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        int filesSeen = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            ++filesSeen;
            const SourceText split = SplitSource(ReadSource(path));
            static const QRegularExpression placeholder(QStringLiteral("@(\\d+)@"));
            for (auto seam = MessageSeam.globalMatch(split.code); seam.hasNext();) {
                const QString statement = seam.next().captured(0);
                for (auto literal = placeholder.globalMatch(statement); literal.hasNext();) {
                    const int index = literal.next().captured(1).toInt();
                    const QString& text = split.literals[index];
                    // The whole joined literal must equal a window text; a longer message that
                    // merely contains one is still checked.
                    if (WindowTexts.contains(text))
                        continue;
                    // Chinese is not demanded here as it is in the headers: a text such as COM%1,
                    // neither prose nor an object's name, passes.
                    if (IsEnglish(text) || NamesObject(text))
                        faults.append(QStringLiteral("%1:%2: %3")
                                          .arg(QDir(SourceDir).relativeFilePath(path))
                                          .arg(split.lines[index])
                                          .arg(text));
                }
            }
        }
        QVERIFY(filesSeen > 0);
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), "messages above are English or name an object");
    }
};

QTEST_GUILESS_MAIN(TestTexts)
#include "test_texts.moc"
