/*
 * Checks the history window against a real database of eight known writes: its filters, sorting,
 * live updates, CSV export and the calibration certificate. For each test, init fills a fresh
 * database, starts a writer on it, feeds the model witness two exchanges and builds the window on
 * top of these; cleanup takes them down in reverse. The tests work through the window's widgets
 * found by object name and compare table cells with the same sample writes. The certificate is
 * checked as HTML for its values and as text read back from the PDF.
 */
#include "HistoryTestKey.h"
#include "CertificateText.h"
#include "HistoryFixtures.h"
#include "ModelFrames.h"
#include "RecordingMessageBoxes.h"
#include "bus/ModelWitness.h"
#include "exchange/ExchangeGate.h"
#include "appfolder/Language.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryExport.h"
#include "history/HistoryHead.h"
#include "history/HistoryWriter.h"
#include "texts/HistoryTexts.h"
#include "ui/history/HistoryWindow.h"
#include "ui/history/ReferenceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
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
        // Channels run 1, 2, 3, 4, 1, 2, 3, 4 for n = 0 to 7, so each channel has two writes, n
        // and n + 4. Write 5, the later one of channel 2, is the only mismatch. The expected rows
        // of the tests below rest on this layout.
        WriteEntry entry = SampleWrite(1 + n % 4, n, n == 5 ? CheckVerdict::Mismatch : CheckVerdict::Verified);
        if (n >= 6)
            entry.operatorName = QStringLiteral("bob");
        entries << entry;
    }
    return entries;
}

// Reads through the table's own model, so row counts the rows as filtered and sorted, not the
// numbers of the writes.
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
        // The eight writes go in directly, before the writer exists, so they are in the file when
        // the window first reads it. Both calls return a problem or nothing, hence the negation.
        QVERIFY(!database.OpenForWriting(path_, TestHistorySecret()));
        QVERIFY(!database.Append(Writes(), {}));
        writer_ = std::make_unique<HistoryWriter>(path_, TestHistoryKey());
        // Station 2 polled and a parameter block read back: this model answered.
        witness_ = ModelWitness();
        // The witness is a member that lives across tests, so it was emptied first; these two
        // exchanges alone decide what the certificate says about station 2.
        for (const auto& [request, reply] : {std::pair(MeasurementProbe(2), ReadReply(2, Measurements())),
                                             std::pair(ParameterProbe(2), ReadReply(2, Parameters()))}) {
            ExchangeRecord record;
            record.station = 2;
            record.request = request;
            record.reply = reply;
            witness_.Take(record);
        }
        window_ = std::make_unique<HistoryWindow>(*writer_, boxes_, gate_, witness_, QStringLiteral("审核员甲"));
        window_->show();
        table_ = window_->findChild<QTableView*>("tblHistory");
        QVERIFY(table_);
    }
    void cleanup()
    {
        // The window was built on the writer and the writer on a file in the folder, so they go in
        // that order.
        window_.reset();
        writer_.reset();
        dir_.reset();
        // A test that expects a message box must clear the list itself, as
        // reportNotRecordedIsNotMade does; otherwise a box nobody expected fails the test here.
        QVERIFY(boxes_.shown.isEmpty());
    }

    void filters_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<int>("fromSecond"); // -1: no lower limit
        QTest::addColumn<QList<int>>("rows"); // the writes shown, by number
        QTest::newRow("all") << 0 << "" << -1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        // Channel 2 has the writes with n % 4 == 1, which are 1 and 5.
        QTest::newRow("channel 2") << 2 << "" << -1 << QList<int>{1, 5};
        QTest::newRow("operator bob") << 0 << "bob" << -1 << QList<int>{6, 7};
        QTest::newRow("from second 5") << 0 << "" << 5 << QList<int>{5, 6, 7};
        // Channel 3 has writes 2 and 6, and of these only 6 is bob's.
        QTest::newRow("channel 3 of bob") << 3 << "bob" << -1 << QList<int>{6};
        // Channel 4 has writes 3 and 7, both earlier than second 8.
        QTest::newRow("nothing") << 4 << "" << 8 << QList<int>{};
    }
    void filters()
    {
        QFETCH(int, channel);
        QFETCH(QString, operatorName);
        QFETCH(int, fromSecond);
        QFETCH(QList<int>, rows);
        // The channel number serves as the list index, because entry 0 stands for all channels.
        window_->findChild<QComboBox*>("cboChannel")->setCurrentIndex(channel);
        auto* operators = window_->findChild<QComboBox*>("cboOperator");
        QCOMPARE(operators->count(), 3); // all, bob, 张工
        // An empty name leaves the list on its first entry, which lets every operator through.
        if (!operatorName.isEmpty())
            operators->setCurrentIndex(operators->findText(operatorName));
        // The lower limit counts only while its box is ticked, and it is inclusive: from second 5
        // still shows write 5. The editor works in local time, so the sample's time is converted
        // before it is set.
        if (fromSecond >= 0) {
            window_->findChild<QCheckBox*>("chkFrom")->setChecked(true);
            window_->findChild<QDateTimeEdit*>("dtFrom")->setDateTime(SampleWrite(1, fromSecond).time.toLocalTime());
        }
        // There is no waiting here, so a changed filter must have reached the model by the time
        // the setters return.
        QCOMPARE(table_->model()->rowCount(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(Cell(table_, i, 0), StoredTime(Writes()[rows[i]].time));
    }

    void sortsByValue()
    {
        // Column 7: the written value of the first parameter; numbers as numbers.
        table_->sortByColumn(7, Qt::DescendingOrder);
        // Write n has 1000 + n as its first value, so descending order puts write 7 on top and
        // write 0 at the bottom.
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
        // Channel 1 holds writes 0 and 4 before anything is added.
        QCOMPARE(table_->model()->rowCount(), 2);
        // The spy has to exist before the entries are added, or a signal sent early would be
        // missed.
        QSignalSpy written(writer_.get(), &HistoryWriter::Written);
        WriteEntry newcomer = SampleWrite(1, 100);
        newcomer.operatorName = QStringLiteral("carol");
        writer_->Add(newcomer);
        writer_->Add(SampleWrite(2, 101));
        // The two entries may be written in one batch or in two, so one signal is enough to ask
        // for. The count settles at 3, not 4, because the entry for channel 2 stays behind the
        // filter.
        QTRY_VERIFY_WITH_TIMEOUT(written.size() >= 1 && table_->model()->rowCount() == 3, 10000);
        QCOMPARE(Cell(table_, 2, 1), QStringLiteral("carol"));
        // Index 0 is the entry for all operators and -1 means not found, so a new name must come
        // out above 0.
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
        // Splitting at line ends leaves an empty piece after the last one, so three lines of text
        // give four pieces.
        QCOMPARE(lines.size(), 4); // header, writes 0 and 4, the last line end
        QVERIFY(lines[1].startsWith(StoredTime(Writes()[0].time).toUtf8()));
        QVERIFY(lines[2].startsWith(StoredTime(Writes()[4].time).toUtf8()));
        // A file that cannot be made is reported by the return value alone; a message box would
        // fail cleanup.
        QVERIFY(window_->SaveCsv(dir_->filePath("no/such/folder/out.csv")));
    }

    // pdftotext reads the certificate back: every parameter's name, the
    // values and the verdicts are text in the file, and the certificate's
    // fields stand in it in the operator's language.
    void reportIsExtractableText_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Chinese") << false;
        QTest::newRow("English") << true;
    }
    void reportIsExtractableText()
    {
        QFETCH(bool, english);
        // The window is built anew after the language changes, so that its texts are made in
        // English. The table found in init belonged to the window replaced here, and this test
        // does not use it.
        if (english) {
            InstallLanguage(Language::English);
            window_ = std::make_unique<HistoryWindow>(*writer_, boxes_, gate_, witness_, QStringLiteral("审核员甲"));
            window_->show();
        }
        // Runs on an early return from a failed check too, so English does not leak into the tests
        // that follow.
        const auto back = qScopeGuard([] { InstallLanguage(Language::Chinese); });
        const QString pdf = dir_->filePath("report.pdf");
        const QDate due = QDate::currentDate().addYears(1);
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils): scripts/deps installs it");
        const QString text = Certificate(*window_, pdf, {QStringLiteral("Fluke 5522A SN 1234567"), due});
        QVERIFY(!text.isEmpty());
        // The latest write of each channel is one of writes 4 to 7, hence the values 1004 to 1007
        // and the one-based rows 5, 6, 7, 8. Write 5 among them is the mismatch, which is why both
        // verdicts and both pass and fail are expected. The texts are looked up after the language
        // was installed, so they follow the language of the certificate.
        for (const QString& expected :
             {HistoryTexts::ReportTitle(), QCoreApplication::translate("MainWindow", "电压校正系数"),
              QCoreApplication::translate("MainWindow", "显示单位"), QStringLiteral("张工"), QStringLiteral("bob"),
              HistoryTexts::Mismatch(), HistoryTexts::Verified(), QStringLiteral("1007"), QStringLiteral("1006"),
              QStringLiteral("1005"), QStringLiteral("1004"), QStringLiteral("1064"), StoredTime(Writes()[7].time),
              HistoryTexts::ChannelNames()[3],
              // The certificate's own fields.
              HistoryTexts::ReportNumber(), QStringLiteral("1"), HistoryTexts::ReportSoftware(),
              QStringLiteral("vx2810-console 1.0"), HistoryTexts::ReportMadeBy(), QStringLiteral("审核员甲"),
              HistoryTexts::ReportReference(), QStringLiteral("Fluke 5522A SN 1234567"),
              HistoryTexts::ReportReferenceDue(), due.toString(Qt::ISODate), HistoryTexts::ReportRows(),
              QStringLiteral("5, 6, 7, 8"), HistoryTexts::ReportInstrument(),
              HistoryTexts::ReportInstrumentLine().arg(2).arg("COM3", "/dev/ttyUSB0"), HistoryTexts::ReportModel(),
              HistoryTexts::ModelAnswered(), HistoryTexts::ReportRange(),
              HistoryTexts::ReportRangeText().arg(2000).arg(20000), HistoryTexts::ReportResult(),
              HistoryTexts::ReportPass(), HistoryTexts::ReportFail(), HistoryTexts::ReportOperatorSignature(),
              HistoryTexts::ReportSignature(), HistoryTexts::ReportSignatureDate(), HistoryTexts::ReportHead()})
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
        // A literal is needed here: the texts above come from the same lookups as the
        // certificate's and would match even if both had stayed in Chinese.
        if (english)
            QVERIFY2(text.contains(QStringLiteral("answered as VX2810-4")), qPrintable(text));
        // Only the last write of each channel: write 0 wrote 1000 and 1060.
        QVERIFY(!text.contains(QStringLiteral("1060")));
        // Page x of y on every page.
        const qsizetype pages = text.count(u'\f');
        // pdftotext ends each page with a form feed, so counting them gives the number of pages.
        QVERIFY(pages >= 1);
        for (qsizetype page = 1; page <= pages; ++page)
            QVERIFY2(text.contains(HistoryTexts::ReportPage().arg(page).arg(pages)), qPrintable(text));
        // The head printed is the one beside the file, and --head takes it as printed.
        const qsizetype at = text.indexOf(QStringLiteral("history-head 1"));
        QVERIFY(at >= 0);
        // The head takes two lines plus one for each history table; whatever the page prints after
        // it is cut off before parsing.
        const QStringList lines = text.mid(at).split(u'\n').mid(0, 2 + int(HistoryHeads::TableCount));
        const HistoryHeads::ParsedHead printed = HistoryHeads::ParseHead(lines.join(u'\n').toLatin1());
        QVERIFY2(printed.head, qPrintable(printed.problem + "\n" + lines.join(u'\n')));
        QFile beside(HistoryHeads::HeadPathOf(path_));
        QVERIFY(beside.open(QIODevice::ReadOnly));
        QCOMPARE(*printed.head, *HistoryHeads::ParseHead(beside.readAll()).head);
        // The certificate itself is already counted in the head it carries, as the first row of
        // the reports table.
        QCOMPARE(printed.head->tables[HistoryHeads::ReportsAt].rows, 1);
        QCOMPARE(VerifyHistoryFile(path_, TestHistorySecret(), {}, lines.join(u'\n').toLatin1()).outcome,
                 HistoryCheck::Outcome::Intact);
    }

    // Engineering units where the unit code gives one, the coefficient's
    // factor, and pass or fail against each parameter's range.
    void certificateValues()
    {
        WriteEntry entry = SampleWrite(1);
        // The last value is the unit code and applies to its own block only: 2000 with code 5
        // reads 2000 mA, while 1000 with code 4 in the block before reads 1000 V. The first value
        // is a factor in ten-thousandths, so 10000 reads 1.0000.
        entry.written = {10000, 500, 100, 50000, 65435, 2000, 5};
        entry.readBack = entry.written;
        entry.readBack[1] = 501; // read back otherwise than written
        entry.before = {9000, 400, 100, 50000, 65435, 1000, 4};
        const QString html = CalibrationReportHtml({}, {entry});
        for (const QString& expected :
             {HistoryTexts::ReportFactor().arg("10000", "1.0000"), QStringLiteral("-100 mA"), QStringLiteral("2000 mA"),
              QStringLiteral("1000 V"), HistoryTexts::ReportUnitCode().arg("5", "mA"),
              HistoryTexts::ReportUnitCode().arg("4", "V"), HistoryTexts::ReportNoRange()})
            QVERIFY2(html.contains(expected), qPrintable(expected));
        QVERIFY(ParameterPasses(entry, 0));
        QVERIFY(!ParameterPasses(entry, 1)); // differs
        QVERIFY(ParameterPasses(entry, 6));
        // Both sides are set together, here and for the coefficient below, so that they still
        // agree and only the range can fail the parameter.
        entry.readBack[6] = entry.written[6] = 6; // no such unit
        QVERIFY(!ParameterPasses(entry, 6));
        // One below the lower limit of 2000 that the certificate prints.
        entry.readBack[0] = entry.written[0] = 1999; // below the coefficient's range
        QVERIFY(!ParameterPasses(entry, 0));
        // A value that never came back must fail, however good the written one is.
        entry.readBack[2].reset(); // nothing read back
        QVERIFY(!ParameterPasses(entry, 2));
    }

    // Each channel's section says what answered at its station; not known
    // where the console had not seen enough.
    void certificateSaysWhatAnswered()
    {
        QList<WriteEntry> entries;
        for (int channel = 1; channel <= 3; ++channel)
            entries << SampleWrite(channel);
        ReportHeading heading;
        heading.models = {FoundModel::ThisModel, FoundModel::OtherDevice}; // the third: none
        const QString html = CalibrationReportHtml(heading, entries);
        // Each search starts where the last text was found, so the three answers must come in the
        // order of their channels. A text that is missing gives -1 and fails the check.
        qsizetype at = 0;
        for (const QString& expected : {HistoryTexts::ModelAnswered(), HistoryTexts::ModelOther(), HistoryTexts::ModelUnknown()}) {
            at = html.indexOf(expected, at);
            QVERIFY2(at > 0, qPrintable(expected + "\n" + html));
        }
    }

    // Entries the certificate refuses for its reference standard.
    void badReferences_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<int>("dueInDays"); // from today; 99999: no date
        QTest::addColumn<QString>("problem");
        const QString identity = HistoryTexts::ReferenceIdentityBad();
        QTest::newRow("empty") << "" << 10 << identity;
        QTest::newRow("blanks only") << "   " << 10 << identity;
        QTest::newRow("blank around") << " Fluke" << 10 << identity;
        QTest::newRow("a line end") << "Fluke\n5522A" << 10 << identity;
        QTest::newRow("a tab") << "Fluke\t5522A" << 10 << identity;
        // One character over the limit; the row with 200 further down is the longest that passes.
        QTest::newRow("too long") << QString(201, u'x') << 10 << identity;
        QTest::newRow("no date") << "Fluke" << 99999 << HistoryTexts::ReferenceDueBad();
        // A standard is good through its due date: one day past it is refused with the date in the
        // message, and the due day itself still passes.
        QTest::newRow("overdue") << "Fluke" << -1
                                 << HistoryTexts::ReferenceOverdue().arg(QDate::currentDate().addDays(-1).toString(Qt::ISODate));
        QTest::newRow("due today") << "Fluke" << 0 << QString();
        QTest::newRow("longest") << QString(200, u'x') << 10 << QString();
    }
    void badReferences()
    {
        QFETCH(QString, identity);
        QFETCH(int, dueInDays);
        QFETCH(QString, problem);
        const QDate today = QDate::currentDate();
        const ReferenceStandard reference{identity, dueInDays == 99999 ? QDate() : today.addDays(dueInDays)};
        // No problem is turned into an empty string, so that it can be compared with the empty
        // problem column.
        QCOMPARE(ReferenceProblem(reference, today).value_or(QString()), problem);
        ReferenceDialog dialog;
        dialog.findChild<QLineEdit*>("txtReference")->setText(identity);
        // Without a date the dialog keeps the one it started with, which the check below expects
        // to be accepted.
        if (dueInDays != 99999)
            dialog.findChild<QDateEdit*>("dtReferenceDue")->setDate(reference.due);
        // The box takes no 201st character, and always holds a date.
        QCOMPARE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled(),
                 problem.isEmpty() || dueInDays == 99999 || identity.size() > 200);
    }

    // A certificate the history cannot record is not made.
    void reportNotRecordedIsNotMade()
    {
        // With the head file gone the writer can no longer record the certificate, which is the
        // failure this test needs.
        QVERIFY(QFile::remove(HistoryHeads::HeadPathOf(path_)));
        const QString pdf = dir_->filePath("report.pdf");
        QSignalSpy done(window_.get(), &HistoryWindow::ReportDone);
        // The reference is a good one, due today, so the refusal cannot come from it.
        window_->SaveReport(pdf, {QStringLiteral("Fluke"), QDate::currentDate()});
        QVERIFY(done.wait(20000));
        // The second argument of the signal carries the problem and would be empty after success.
        QVERIFY(!done.first().at(1).toString().isEmpty());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(boxes_.shown.size(), 1);
        // The one box was expected; cleanup would count it as a failure.
        boxes_.shown.clear();
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    RecordingMessageBoxes boxes_;
    ExchangeGate gate_;
    std::unique_ptr<HistoryWriter> writer_;
    ModelWitness witness_;
    // Declared after everything it was built with, so it is destroyed first even when cleanup has
    // not run.
    std::unique_ptr<HistoryWindow> window_;
    // Owned by the window and found anew in init; it is valid only as long as that window lives.
    QTableView* table_ = nullptr;
};

QTEST_MAIN(TestHistoryWindow)
#include "test_history_window.moc"
