/*
 * Measures whether texts fit their controls. The first tests try the checker, CutTexts, on small
 * windows built around one control of known size, where the table says whether something must be
 * found; these windows are shown and exposed before they are measured. Later ones install a
 * language, start the whole console against its virtual instrument, open the catalogue's windows
 * and either compare chosen captions with their English texts or run the same checker over them
 * all. Another walks the Tab order of the parameter grid.
 */
#include "ConsoleWindows.h"
#include "appfolder/Language.h"
#include "ui/Fonts.h"
#include "ui/MainWindowControls.h"
#include "widgets/ColumnsToContents.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cstddef>

// Lets Language be a column type: QTest stores row values through Qt's meta-type system.
Q_DECLARE_METATYPE(Language)

// Every text of every window fits its control in both languages, at the
// window's own geometry; run at QT_SCALE_FACTOR 1, 1.5 and 2.
class TestTextFit : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests: widths depend on the font, so the substitutes must be in place
    // before the first widget is measured.
    void initTestCase() { RegisterFontSubstitutes(); }
    void cleanup() { InstallLanguage(Language::Chinese); }

    // A table's caption or cell wider than its column is found, at once or
    // scrolled out of sight; one that fits or wraps within its row is not.
    void findsTableCuts_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<bool>("sized");
        QTest::addColumn<bool>("cut");
        // Three characters 37 times make 111, far too wide for one line of the 100 pixel column.
        const QString frame = QString(QStringLiteral(" 02")).repeated(37);
        QTest::newRow("both fit") << "Dir"
                                  << "Sent" << 20 << false << false;
        QTest::newRow("header cut") << "Measured turnaround (ms)"
                                    << "1" << 20 << false << true;
        QTest::newRow("cell cut") << "Bytes" << frame << 20 << false << true;
        // The same text and column as in the row above; only the height, 400 instead of 20, gives
        // the wrapped lines room. The row is taller than the 280 pixel table, which must not count
        // as a cut either.
        QTest::newRow("cell wraps within a tall row") << "Bytes" << frame << 400 << false << false;
        // Has both long texts at row height 20, so it passes only if the column is widened to hold
        // them on one line.
        QTest::newRow("sized to its contents") << "Measured turnaround (ms)" << frame << 20 << true << false;
    }
    void findsTableCuts()
    {
        QFETCH(QString, header);
        QFETCH(QString, cell);
        QFETCH(int, rowHeight);
        QFETCH(bool, sized);
        QFETCH(bool, cut);
        QWidget window;
        window.resize(300, 300);
        auto* table = new QTableWidget(1, 2, &window);
        table->setObjectName(QStringLiteral("table"));
        table->setHorizontalHeaderLabels({QStringLiteral("Time"), header});
        table->setItem(0, 1, new QTableWidgetItem(cell));
        // Set first, so that with sized on, SizeColumnsToContents replaces this width; it needs
        // the caption and the cell to be there already.
        table->setColumnWidth(1, 100);
        table->setRowHeight(0, rowHeight);
        if (sized)
            SizeColumnsToContents(table);
        table->setGeometry(4, 4, 280, 280);
        window.show();
        // Until the window is exposed its layout may not be settled, and CutTexts would measure
        // sizes the operator does not see.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList found = CutTexts(&window);
        // With cut true the list must hold something: false != true passes. With cut false it must
        // be empty: true != false passes. A failure prints what was found.
        QVERIFY2(found.isEmpty() != cut, qPrintable(found.join(u'\n')));
    }

    // The check itself: a caption wider than its control, or needing more lines
    // than its box holds, is found; one that fits is not.
    void findsCuts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("cut");
        const QString longText = QStringLiteral("Read all parameters of every channel");
        QTest::newRow("label fits") << "label"
                                    << "Read" << QSize(200, 17) << false;
        QTest::newRow("label too narrow") << "label" << longText << QSize(60, 17) << true;
        // Five pixels lower than the fitting label above and still no cut: the check must put up
        // with a box slightly lower than the line.
        QTest::newRow("label a little low") << "label"
                                            << "Read" << QSize(200, 12) << false;
        QTest::newRow("wrapped label fits in lines") << "wrapped" << longText << QSize(90, 200) << false;
        // Same width as the row above, 90; only the height differs, 17 against 200, so the lines
        // the wrapping makes must be counted.
        QTest::newRow("wrapped label needs more lines") << "wrapped" << longText << QSize(90, 17) << true;
        // The ampersand marks the shortcut letter and is not drawn as a character, so it needs no
        // room.
        QTest::newRow("button fits") << "button"
                                     << "&Read" << QSize(120, 23) << false;
        QTest::newRow("button too narrow") << "button" << longText << QSize(65, 17) << true;
        QTest::newRow("check box too narrow") << "check" << longText << QSize(60, 17) << true;
        QTest::newRow("check box fits") << "check"
                                        << "Once" << QSize(200, 17) << false;
        QTest::newRow("frame caption too wide") << "frame" << longText << QSize(60, 60) << true;
        QTest::newRow("frame caption fits") << "frame"
                                            << "Status" << QSize(200, 60) << false;
        // Fixed-size buttons in a row, as the status bar's: each caption fits
        // its button, the row does not fit its bar.
        QTest::newRow("row wider than its bar") << "row"
                                                << "Read" << QSize(150, 30) << true;
        // Three buttons of 80 take 240 pixels, which 150 cannot hold; 300 leaves 60 for margins
        // and gaps.
        QTest::newRow("row fits its bar") << "row"
                                          << "Read" << QSize(300, 30) << false;
    }
    void findsCuts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QFETCH(bool, cut);
        QWidget window;
        window.resize(400, 300);
        QWidget* control = nullptr;
        if (kind == u"label" || kind == u"wrapped") {
            auto* label = new QLabel(text, &window);
            label->setWordWrap(kind == u"wrapped");
            control = label;
        } else if (kind == u"button") {
            control = new QPushButton(text, &window);
        } else if (kind == u"check") {
            control = new QCheckBox(text, &window);
        } else if (kind == u"row") {
            control = new QWidget(&window);
            auto* row = new QHBoxLayout(control);
            for (int i = 0; i < 3; ++i) {
                auto* button = new QPushButton(text, control);
                // A fixed size keeps the layout from squeezing the buttons, so a narrow bar really
                // is too small for them.
                button->setFixedSize(80, 20);
                row->addWidget(button);
            }
        } else {
            // Reached for frame and for any other kind, so a misspelt kind would be tested as a
            // group box.
            control = new QGroupBox(text, &window);
        }
        control->setObjectName(QStringLiteral("control"));
        // The window has no layout, so the control keeps exactly this size even when its caption
        // asks for more.
        control->setGeometry(QRect(QPoint(4, 4), size));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList found = CutTexts(&window);
        QVERIFY2(found.isEmpty() != cut, qPrintable(found.join(u'\n')));
    }

    // With English chosen, the main window and the windows beside it speak
    // English, their specified English texts as they are.
    void english_data()
    {
        // window is a name from the catalogue, control an object name inside that window; where
        // control is empty the window's title is compared.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("main window title") << "main window"
                                           << ""
                                           << "VX2810-4 Multi-function Voltage Acquisition - Halvorix";
        QTest::newRow("save button") << "main window"
                                     << "cmdCom"
                                     << "Save";
        QTest::newRow("read button") << "main window"
                                     << "cmdRead(0)"
                                     << "Read";
        QTest::newRow("login button") << "login"
                                      << "cmdOK"
                                      << "Login";
        QTest::newRow("port map title") << "port map"
                                        << ""
                                        << "Port map";
        QTest::newRow("port map refresh") << "port map"
                                          << "cmdRefresh"
                                          << "Refresh";
        QTest::newRow("history title") << "history"
                                       << ""
                                       << "History";
        QTest::newRow("alarm pane") << "main window"
                                    << "cmdAlarms"
                                    << "Alarms 0";
        QTest::newRow("scan start") << "scan"
                                    << "cmdStartScan"
                                    << "Start";
        QTest::newRow("stations title") << "stations"
                                        << ""
                                        << "Stations";
        QTest::newRow("line timing title") << "line timing"
                                           << ""
                                           << "Line timing";
        QTest::newRow("alarm settings save") << "alarm settings"
                                             << "cmdSaveRules"
                                             << "Save";
    }
    void english()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, text);
        QVERIFY(InstallLanguage(Language::English));
        ConsoleWindows windows;
        QVERIFY(windows.Start());
        QVERIFY(windows.OpenAll().isEmpty());
        QWidget* found = nullptr;
        for (const auto& [name, w] : windows.Opened())
            if (name == window)
                found = w;
        QVERIFY(found);
        if (control.isEmpty()) {
            QCOMPARE(found->windowTitle(), text);
            return;
        }
        auto* button = found->findChild<QAbstractButton*>(control);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
    }

    // Tab reads the parameter grid as the operator does, a channel at a time:
    // the row's seven boxes, its read and its write button, then the next row.
    void parameterGridTabsByRow()
    {
        QWidget window;
        MainWindowControls c = BuildMainWindowControls(&window);
        QList<QWidget*> expected;
        // Four channels of nine controls make 36, and the three buttons for all channels bring the
        // list to 39.
        for (std::size_t k = 0; k < 4; ++k)
            expected << c.txtVoltageA[k] << c.txtVoltageB[k] << c.txtVoltageH[k] << c.txtVoltageL[k]
                     << c.txtDisplayH[k] << c.txtDisplayL[k] << c.txtUnit[k] << c.cmdRead[k] << c.CmdWrite[k];
        expected << c.cmdReadAll << c.cmdSetAsOne << c.cmdWriteAll;
        QList<QWidget*> tabbed;
        // The focus chain is a ring that also contains widgets Tab skips. The walk begins after
        // the last alarm value box, so the grid has to be next in Tab order; it ends with 39
        // widgets collected or back at the start, so a short chain cannot loop forever.
        for (QWidget* w = c.txtAlarmValue[3]->nextInFocusChain();
             tabbed.size() < expected.size() && w != c.txtAlarmValue[3]; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                tabbed << w;
        QCOMPARE(tabbed, expected);
    }

    void fits_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("zh") << Language::Chinese;
        QTest::newRow("en") << Language::English;
    }
    void fits()
    {
        QFETCH(Language, language);
        QVERIFY(InstallLanguage(language));
        ConsoleWindows windows;
        QVERIFY(windows.Start());
        // Rows in the tables: a poll (a 37-byte reply in the traffic log, a
        // station's state and counts) and a channel's write (a row of the history).
        windows.rig.c().comDoOnce->click();
        // The poll ends some time after the click, so this waits up to ten seconds for the counter
        // before the write is clicked.
        QTRY_COMPARE_WITH_TIMEOUT(windows.rig.c().lblCounter->text(), QStringLiteral("1"), 10000);
        windows.rig.c().CmdWrite[0]->click();
        const QStringList failed = windows.OpenAll();
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u", ")));
        QStringList cut;
        for (const auto& [name, window] : windows.Opened())
            for (const QString& problem : CutTexts(window))
                cut << name + QStringLiteral(": ") + problem;
        // Prints all of them as warnings before the single check fails, so one run shows the full
        // list for its language.
        for (const QString& problem : cut)
            qWarning("%s", qPrintable(problem));
        QVERIFY2(cut.isEmpty(), "texts above do not fit");
    }
};

QTEST_MAIN(TestTextFit)
#include "test_text_fit.moc"
