/*
 * Drives the port mapping dialog through its widgets, found by object name, and checks both what
 * it shows and the exact bytes it leaves in the ports file. Two pseudo-terminals take the place of
 * serial adapters: links to their slave ends lie in a temporary by-id folder, and the dialog gets
 * that folder instead of the system's. Folder, links and terminals live for the whole run, so init
 * removes the ports file before each test. A test that needs a file writes it before it builds the
 * dialog. Message boxes go to a recorder, so that a test can tell whether one was raised.
 */
#include "CheckedWrite.h"
#include "Pty.h"
#include "RecordingMessageBoxes.h"
#include "TestFiles.h"

#include "settings/SettingsFiles.h"
#include "texts/DevicesTexts.h"
#include "texts/TransportTexts.h"
#include "ui/portmap/PortMapDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

} // namespace

// QTest runs initTestCase once, init before each test, and the other private slots as tests. The
// helpers above the slots are plain private functions and so are not run.
class TestPortMapDialog : public QObject {
    Q_OBJECT

private:
    // Holds whatever the tests create on disk and removes it when the fixture goes.
    QTemporaryDir dir_;
    // Kept as members for the whole run, since the links made in initTestCase point at their slave
    // paths.
    Pty a_, b_;
    QString app_, linkA_, linkB_;
    // The dev folder stays empty, so a device found in these folders can come from the by-id links
    // alone.
    DiscoveryFolders folders_;
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // For tests that need no reported details: their rows come from the folders and the ports
    // file.
    static QList<ReportedPort> NoPorts() { return {}; }

    // Gives null if no table has that name; the callers use the result unchecked.
    static QTableWidget* Table(PortMapDialog& dialog)
    {
        return dialog.findChild<QTableWidget*>(QStringLiteral("tblDevices"));
    }
    static QPushButton* Button(PortMapDialog& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Compares the start of the first column, because a device's cell goes on after the link with
    // an arrow and the link's target. Gives the first match, or -1 if there is none. Tests look a
    // row up again after a change instead of relying on the old number.
    static int RowOf(PortMapDialog& dialog, const QString& path)
    {
        QTableWidget* table = Table(dialog);
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text().startsWith(path))
                return row;
        }
        return -1;
    }

private slots:
    // A failure here stops the whole run, as QTest then skips the tests. The folders must exist
    // before the links are made in them.
    void initTestCase()
    {
        QVERIFY(a_.ok() && b_.ok());
        app_ = Path("app");
        QVERIFY(QDir().mkpath(app_) && QDir().mkpath(Path("dev")) && QDir().mkpath(Path("by-id")));
        linkA_ = Path("by-id/usb-Maker_Adapter_A1-if00-port0");
        linkB_ = Path("by-id/usb-Maker_Adapter_B2-if00-port0");
        QVERIFY(QFile::link(a_.slavePath(), linkA_));
        QVERIFY(QFile::link(b_.slavePath(), linkB_));
        folders_ = {Path("dev"), Path("by-id")};
    }
    // The result is ignored: having no file to remove is the usual case.
    void init() { QFile::remove(QDir(app_).filePath(PortsSetFile)); }

    void listsEveryColumn()
    {
        RecordingMessageBoxes boxes;
        // The report names the terminal's slave path, while the row is named by the link to it.
        // The details reach the row only if the dialog follows the link to its target.
        const auto ports = [this] {
            return QList<ReportedPort>{{a_.slavePath(), "USB Serial", "Maker", "A1", true, 0x1a86, 0x7523}};
        };
        PortMapDialog dialog(app_, folders_, ports, boxes);
        QCOMPARE(dialog.windowTitle(), QString("串口映射"));
        QTableWidget* table = Table(dialog);
        QCOMPARE(table->columnCount(), 7);
        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column)
            headers << table->horizontalHeaderItem(column)->text();
        QCOMPARE(headers, (QStringList{"设备", "描述", "制造商", "序列号", "厂商:产品号", "可否打开", "映射到"}));
        const int row = RowOf(dialog, linkA_);
        QVERIFY(row >= 0);
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->item(row, column)->text();
        // The two ids appear as four lower-case hex digits each, 0x1a86 and 0x7523 giving
        // 1a86:7523. The last cell is empty because nothing is mapped yet.
        QCOMPARE(cells, (QStringList{linkA_ + " → " + a_.slavePath(), "USB Serial", "Maker", "A1", "1a86:7523",
                                     "可以", ""}));
    }

    // The operator's steps: pick the device, pick COM7, map, OK.
    void assignAndOkWritesExactlyTheRecord()
    {
        RecordingMessageBoxes boxes;
        PortMapDialog dialog(app_, folders_, NoPorts, boxes);
        const int row = RowOf(dialog, linkB_);
        QVERIFY(row >= 0);
        Table(dialog)->selectRow(row);
        auto* com = dialog.findChild<QComboBox*>(QStringLiteral("cboComName"));
        com->setCurrentIndex(com->findText("COM7"));
        Button(dialog, "cmdAssign")->click();
        // Assigning changes the table alone; the next check shows that the file is not there
        // before OK.
        QCOMPARE(Table(dialog)->item(RowOf(dialog, linkB_), 6)->text(), QString("COM7"));
        QVERIFY(!QFile::exists(QDir(app_).filePath(PortsSetFile)));
        Button(dialog, "cmdOK")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The record holds the link and not the slave path behind it, both fields quoted and the
        // line ended by CR LF.
        QCOMPARE(ReadBytes(QDir(app_).filePath(PortsSetFile)),
                 QByteArray("\"COM7\",\"" + linkB_.toLocal8Bit() + "\"\r\n"));
        QVERIFY(boxes.shown.isEmpty());
    }

    // A COM name mapped to a serial server and to a gateway: listed beside
    // the devices, written as typed; an address that cannot be is refused.
    void mapsComNamesToNetworkLines()
    {
        RecordingMessageBoxes boxes;
        PortMapDialog dialog(app_, folders_, NoPorts, boxes);
        auto* com = dialog.findChild<QComboBox*>(QStringLiteral("cboComName"));
        auto* line = dialog.findChild<QLineEdit*>(QStringLiteral("txtNetworkLine"));
        auto* problem = dialog.findChild<QLabel*>(QStringLiteral("lblPortsSetProblem"));
        QVERIFY(com && line && problem);
        // Makes one attempt in the same dialog, so accepted mappings add up from call to call and
        // the problem label shows the outcome of the latest one.
        const auto map = [&](const char* name, const QString& address) {
            com->setCurrentIndex(com->findText(QString::fromLatin1(name)));
            line->setText(address);
            Button(dialog, "cmdAssignNetwork")->click();
        };
        map("COM3", "udp://10.0.0.5:4001");
        // The dialog is not shown in this test, so isVisible() would be false whatever the label
        // does; isVisibleTo() tells whether it would show with the dialog.
        QVERIFY(problem->isVisibleTo(&dialog));
        QCOMPARE(problem->text(), TransportTexts::UnknownScheme("udp://10.0.0.5:4001"));
        // The second refusal must replace the first text: the scheme passes now, but no port
        // follows the colon.
        map("COM3", "tcp://10.0.0.5:");
        QCOMPARE(problem->text(), TransportTexts::NoNetworkPort("tcp://10.0.0.5:"));
        // The spaces around the address are dropped, as the row and the file below show, and a
        // mapping that succeeds takes the problem text away.
        map("COM3", " rfc2217://10.0.0.5:4001 ");
        QVERIFY(!problem->isVisibleTo(&dialog));
        map("COM4", "mbtcp://gateway.plant:502");
        const int server = RowOf(dialog, "rfc2217://10.0.0.5:4001");
        const int gateway = RowOf(dialog, "mbtcp://gateway.plant:502");
        QVERIFY(server >= 0 && gateway >= 0);
        QCOMPARE(Table(dialog)->item(server, 1)->text(), DevicesTexts::SerialServerTelnet());
        QCOMPARE(Table(dialog)->item(server, 5)->text(), DevicesTexts::OnTheNetwork());
        QCOMPARE(Table(dialog)->item(server, 6)->text(), QString("COM3"));
        QCOMPARE(Table(dialog)->item(gateway, 1)->text(), DevicesTexts::ModbusTcpGateway());
        QCOMPARE(Table(dialog)->item(gateway, 6)->text(), QString("COM4"));
        // A refused address leaves no row behind.
        QVERIFY(RowOf(dialog, "udp://") < 0);
        Button(dialog, "cmdOK")->click();
        QCOMPARE(ReadBytes(QDir(app_).filePath(PortsSetFile)),
                 QByteArray("\"COM3\",\"rfc2217://10.0.0.5:4001\"\r\n\"COM4\",\"mbtcp://gateway.plant:502\"\r\n"));
        QVERIFY(boxes.shown.isEmpty());
    }

    // A mapping whose device is gone still has its row and can be removed.
    void removeAMappingOfAVanishedDevice()
    {
        // COM3 points to a link that does not exist and COM7 to one that does, so the removal can
        // be seen to spare the other record.
        WriteBytes(QDir(app_).filePath(PortsSetFile),
                   "\"COM3\",\"" + Path("by-id/usb-Gone-if00").toLocal8Bit() + "\"\r\n\"COM7\",\"" +
                       linkA_.toLocal8Bit() + "\"\r\n");
        RecordingMessageBoxes boxes;
        PortMapDialog dialog(app_, folders_, NoPorts, boxes);
        const int row = RowOf(dialog, Path("by-id/usb-Gone-if00"));
        QVERIFY(row >= 0);
        QCOMPARE(Table(dialog)->item(row, 5)->text(), QString("不存在"));
        QCOMPARE(Table(dialog)->item(row, 6)->text(), QString("COM3"));
        Table(dialog)->selectRow(row);
        Button(dialog, "cmdRemove")->click();
        // With neither a device nor a mapping to stand for, the row goes altogether.
        QCOMPARE(RowOf(dialog, Path("by-id/usb-Gone-if00")), -1);
        Button(dialog, "cmdOK")->click();
        QCOMPARE(ReadBytes(QDir(app_).filePath(PortsSetFile)),
                 QByteArray("\"COM7\",\"" + linkA_.toLocal8Bit() + "\"\r\n"));
    }

    void cancelWritesNothing()
    {
        RecordingMessageBoxes boxes;
        PortMapDialog dialog(app_, folders_, NoPorts, boxes);
        // A mapping is made first, so that Cancel has something to discard.
        Table(dialog)->selectRow(RowOf(dialog, linkA_));
        Button(dialog, "cmdAssign")->click();
        Button(dialog, "cmdCancel")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(QDir(app_).filePath(PortsSetFile)));
    }

    // Saving over a file read in part would drop the rest: it is named and left alone.
    void unreadablePortsSetIsNamedAndKept()
    {
        // The second record lacks its closing quote. A reader that skips it still gets COM1 and
        // COM3, and writing those back would lose COM2.
        const QByteArray broken("\"COM1\",\"/dev/a\"\r\n\"COM2\",\"/dev/b\r\n\"COM3\",\"/dev/c\"\r\n");
        WriteBytes(QDir(app_).filePath(PortsSetFile), broken);
        RecordingMessageBoxes boxes;
        PortMapDialog dialog(app_, folders_, NoPorts, boxes);
        auto* problem = dialog.findChild<QLabel*>(QStringLiteral("lblPortsSetProblem"));
        // isHidden() works on a dialog that is not shown: it reports whether the label itself was
        // hidden.
        QVERIFY(!problem->isHidden());
        QCOMPARE(problem->text(),
                 QString("ports.set 无法完整读取（第 2 行的记录无法读取，已跳过（第 2 行第 2 个字段缺少右引号）），"
                         "请先修正或删除该文件，再保存映射"));
        QVERIFY(!Button(dialog, "cmdOK")->isEnabled());
        Table(dialog)->selectRow(RowOf(dialog, linkA_));
        QVERIFY(!Button(dialog, "cmdAssign")->isEnabled());
        // Called directly, past the disabled OK button: accepting by another way must not write
        // either.
        dialog.accept();
        QCOMPARE(ReadBytes(QDir(app_).filePath(PortsSetFile)), broken);
    }

    // The application folder is placed below a regular file, so it can't be created or written to,
    // even by root.
    void failedSaveIsShownAndTheWindowStays()
    {
        RecordingMessageBoxes boxes;
        WriteBytes(Path("plain"), "x");
        PortMapDialog dialog(Path("plain/app"), folders_, NoPorts, boxes);
        Table(dialog)->selectRow(RowOf(dialog, linkA_));
        Button(dialog, "cmdAssign")->click();
        // Shown before OK, since the check that the window stays needs it to have been visible.
        dialog.show();
        Button(dialog, "cmdOK")->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].title, QString("串口映射"));
        QCOMPARE(boxes.shown[0].icon, MessageIcon::Warning);
        // The head of the message is enough here; what follows the colon is left open.
        QVERIFY2(boxes.shown[0].prompt.startsWith(QStringLiteral("ports.set 未能保存：无法写入：")),
                 qPrintable(boxes.shown[0].prompt));
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included below, or its meta-object
// is undefined at link time.
QTEST_MAIN(TestPortMapDialog)
#include "test_port_map_dialog.moc"
