#include "HistoryTestKey.h"
#include "HistoryFixtures.h"
#include "RecordingMessageBoxes.h"
#include "exchange/ExchangeGate.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "texts/HistoryTexts.h"
#include "ui/history/HistoryWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes of two operators over the four channels, a second apart.
QList<WriteEntry> Writes()
{
    QList<WriteEntry> entries;
    for (int n = 0; n < 8; ++n) {
        WriteEntry entry = SampleWrite(1 + n % 4, n, n == 5 ? CheckVerdict::Mismatch : CheckVerdict::Verified);
        if (n >= 6)
            entry.operatorName = QStringLiteral("bob");
        entries << entry;
    }
    return entries;
}

QString Cell(const QTableView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

} // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        path_ = dir_->filePath(HistoryFileName);
        HistoryDatabase database;
        QVERIFY(!database.OpenForWriting(path_, TestHistorySecret()));
        QVERIFY(!database.Append(Writes(), {}));
        writer_ = std::make_unique<HistoryWriter>(path_, TestHistoryKey());
        window_ = std::make_unique<HistoryWindow>(*writer_, boxes_, gate_);
        window_->show();
        table_ = window_->findChild<QTableView*>("tblHistory");
        QVERIFY(table_);
    }
    void cleanup()
    {
        window_.reset();
        writer_.reset();
        dir_.reset();
        QVERIFY(boxes_.shown.isEmpty());
    }

    void filters_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<int>("fromSecond"); // -1: no lower limit
        QTest::addColumn<QList<int>>("rows"); // the writes shown, by number
        QTest::newRow("all") << 0 << "" << -1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("channel 2") << 2 << "" << -1 << QList<int>{1, 5};
        QTest::newRow("operator bob") << 0 << "bob" << -1 << QList<int>{6, 7};
        QTest::newRow("from second 5") << 0 << "" << 5 << QList<int>{5, 6, 7};
        QTest::newRow("channel 3 of bob") << 3 << "bob" << -1 << QList<int>{6};
        QTest::newRow("nothing") << 4 << "" << 8 << QList<int>{};
    }
    void filters()
    {
        QFETCH(int, channel);
        QFETCH(QString, operatorName);
        QFETCH(int, fromSecond);
        QFETCH(QList<int>, rows);
        window_->findChild<QComboBox*>("cboChannel")->setCurrentIndex(channel);
        auto* operators = window_->findChild<QComboBox*>("cboOperator");
        QCOMPARE(operators->count(), 3); // all, bob, 张工
        if (!operatorName.isEmpty())
            operators->setCurrentIndex(operators->findText(operatorName));
        if (fromSecond >= 0) {
            window_->findChild<QCheckBox*>("chkFrom")->setChecked(true);
            window_->findChild<QDateTimeEdit*>("dtFrom")->setDateTime(SampleWrite(1, fromSecond).time.toLocalTime());
        }
        QCOMPARE(table_->model()->rowCount(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(Cell(table_, i, 0), StoredTime(Writes()[rows[i]].time));
    }

    void sortsByValue()
    {
        // Column 7: the written value of the first parameter; numbers as numbers.
        table_->sortByColumn(7, Qt::DescendingOrder);
        QCOMPARE(Cell(table_, 0, 7), QStringLiteral("1007"));
        QCOMPARE(Cell(table_, 7, 7), QStringLiteral("1000"));
        table_->sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(Cell(table_, 0, 0), StoredTime(Writes()[0].time));
        QCOMPARE(table_->model()->headerData(7, Qt::Horizontal).toString(),
                 HistoryTexts::ColumnWritten().arg(QStringLiteral("电压校正系数")));
    }

    // Rows written while the window is open come in under the filter in force.
    void newRowsShowOnceWritten()
    {
        window_->findChild<QComboBox*>("cboChannel")->setCurrentIndex(1);
        QCOMPARE(table_->model()->rowCount(), 2);
        QSignalSpy written(writer_.get(), &HistoryWriter::Written);
        WriteEntry newcomer = SampleWrite(1, 100);
        newcomer.operatorName = QStringLiteral("carol");
        writer_->Add(newcomer);
        writer_->Add(SampleWrite(2, 101));
        QTRY_VERIFY_WITH_TIMEOUT(written.size() >= 1 && table_->model()->rowCount() == 3, 10000);
        QCOMPARE(Cell(table_, 2, 1), QStringLiteral("carol"));
        QVERIFY(window_->findChild<QComboBox*>("cboOperator")->findText("carol") > 0);
    }

    void csvOfTheRowsShown()
    {
        window_->findChild<QComboBox*>("cboChannel")->setCurrentIndex(1);
        const QString csv = dir_->filePath("out.csv");
        QVERIFY(!window_->SaveCsv(csv));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 4); // header, writes 0 and 4, the last line end
        QVERIFY(lines[1].startsWith(StoredTime(Writes()[0].time).toUtf8()));
        QVERIFY(lines[2].startsWith(StoredTime(Writes()[4].time).toUtf8()));
        QVERIFY(window_->SaveCsv(dir_->filePath("no/such/folder/out.csv")));
    }

    // pdftotext reads the certificate back: every parameter's name, the
    // values and the verdicts are text in the file.
    void reportIsExtractableText()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/deps installs it");
        const QString pdf = dir_->filePath("report.pdf");
        QVERIFY(!window_->SaveReport(pdf));
        QProcess process;
        process.start(pdftotext, {"-layout", pdf, "-"});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY(QFile(pdf).size() > 0);
        for (const QString& expected :
             {HistoryTexts::ReportTitle(), QStringLiteral("电压校正系数"), QStringLiteral("显示单位"),
              QStringLiteral("张工"), QStringLiteral("bob"), HistoryTexts::Mismatch(), HistoryTexts::Verified(),
              QStringLiteral("1007"), QStringLiteral("1006"), QStringLiteral("1005"), QStringLiteral("1004"),
              QStringLiteral("1064"), StoredTime(Writes()[7].time), HistoryTexts::ChannelNames()[3]})
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
        // Only the last write of each channel: write 0 wrote 1000 and 1060.
        QVERIFY(!text.contains(QStringLiteral("1060")));
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    RecordingMessageBoxes boxes_;
    ExchangeGate gate_;
    std::unique_ptr<HistoryWriter> writer_;
    std::unique_ptr<HistoryWindow> window_;
    QTableView* table_ = nullptr;
};

QTEST_MAIN(TestHistoryWindow)
#include "test_history_window.moc"
