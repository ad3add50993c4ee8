#include "CertificateText.h"
#include "HistoryTestKey.h"
#include "WindowRig.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "texts/HistoryTexts.h"

#include <QDate>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// A write made through the window to the virtual instrument, then its
// certificate, read back with pdftotext.
class TestE2eCertificate : public QObject {
    Q_OBJECT

private slots:
    // What answered as the certificate says it: the console's poll and the
    // write's read-back tell this model; a read-back alone is not enough.
    void certificateSaysWhatAnswered_data()
    {
        QTest::addColumn<bool>("pollFirst");
        QTest::addColumn<QString>("said");
        QTest::newRow("polled, then written") << true << HistoryTexts::ModelAnswered();
        QTest::newRow("written without a poll") << false << HistoryTexts::ModelUnknown();
    }
    void certificateSaysWhatAnswered()
    {
        QFETCH(bool, pollFirst);
        QFETCH(QString, said);
        WindowRig rig;
        QVERIFY(rig.Start());
        HistoryWriter history(QDir(rig.app.path()).filePath(HistoryFileName), TestHistoryKey());
        rig.window->AttachHistory(history, QStringLiteral("e2e"));
        // A busy machine may hold the instrument's reply past the window's
        // wait: the exchanges are made again until both were answered in time.
        QSignalSpy ended(&rig.probe().Records(), &ExchangeRecords::Ended);
        const auto answered = [&ended](ExchangeKind kind) {
            for (const QList<QVariant>& told : ended) {
                const ExchangeRecord record = told.first().value<ExchangeRecord>();
                if (record.kind == kind)
                    return record.verdict.kind == VerdictKind::Good;
            }
            return false;
        };
        bool done = false;
        for (int attempt = 0; attempt < 5 && !done; ++attempt) {
            if (pollFirst) {
                ended.clear();
                rig.c().comDoOnce->click();
                QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 10000);
                if (!answered(ExchangeKind::MeasurementPoll))
                    continue;
            }
            ended.clear();
            QSignalSpy written(&history, &HistoryWriter::Written);
            SetParameterRow(rig.c(), 1, {"10000", "0", "0", "5000", "0", "1000", "4"});
            rig.c().CmdWrite[1]->click();
            QVERIFY(written.wait(10000));
            done = answered(ExchangeKind::ParameterReadBack);
        }
        QVERIFY(done);
        rig.boxes.shown.clear();

        auto* open = rig.window->findChild<QPushButton*>(QStringLiteral("cmdHistory"));
        QVERIFY(open);
        open->click();
        auto* window = rig.window->findChild<HistoryWindow*>();
        QVERIFY(window);
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils): scripts/deps installs it");
        const QString text = Certificate(*window, rig.app.filePath("report.pdf"),
                                         {QStringLiteral("Ref 1"), QDate::currentDate().addYears(1)});
        QVERIFY(!text.isEmpty());
        QVERIFY2(text.contains(HistoryTexts::ReportModel()) && text.contains(said), qPrintable(text));
        QVERIFY(rig.boxes.shown.isEmpty());
    }
};

QTEST_MAIN(TestE2eCertificate)
#include "test_e2e_certificate.moc"
