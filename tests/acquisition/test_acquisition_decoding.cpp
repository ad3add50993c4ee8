/*
 * Checks both ends of a poll without a port: TakePollSettings turns box texts into settings,
 * DoData turns reply bytes into tile texts, and ShowData writes those onto an AcquisitionPage.
 * Each data function fills a table that the test of the same name fetches by column, so column
 * names and types must agree on both sides. Replies are written as hex text, with the check value
 * added by WithCrc or the whole frame spelled out in the row. Expected tiles are given as one line
 * of text, which List splits for comparison.
 */
#include "WireBytes.h"
#include "acquisition/AcquisitionView.h"
#include "acquisition/DoData.h"
#include "acquisition/PollSettings.h"
#include "codec/Crc16.h"

#include "AcquisitionPage.h"

#include <QtTest>

namespace {

// A reply with its check value appended, as the instrument sends it.
QByteArray WithCrc(const char* payload)
{
    QByteArray frame = Hex(payload);
    // The size less one is the index of the last payload byte, so it is taken before the appends
    // lengthen the frame. The check value then goes out low byte first.
    const std::uint16_t crc = Crc16Value(frame, static_cast<std::int16_t>(frame.size() - 1));
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));
    return frame;
}

// Readings as a list, "-" where a tile keeps its text.
QStringList Shown(const Readings& readings)
{
    QStringList list;
    for (const auto& reading : readings)
        list << reading.value_or(QStringLiteral("-"));
    return list;
}

// One word per tile: a doubled space in a row would add an empty entry and fail the comparison.
QStringList List(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

// The control behind each box, as the window names it.
QString BoxName(AcquisitionBox box)
{
    switch (box) {
    case AcquisitionBox::StationID:
        return QStringLiteral("txtStationID");
    case AcquisitionBox::FunID:
        return QStringLiteral("txtFunID");
    case AcquisitionBox::StartID:
        return QStringLiteral("txtStartID");
    case AcquisitionBox::DataLength:
        return QStringLiteral("txtDataLength");
    case AcquisitionBox::TimerSet:
        // Leaves by the return below the switch, which also gives the function a value on every
        // path.
        break;
    }
    return QStringLiteral("txtTimerSet(0)");
}

} // namespace

class TestAcquisitionDecoding : public QObject {
    Q_OBJECT

private slots:
    void pollSettings_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<int>>("settings"); // station, function, start, count; empty: refused
        QTest::addColumn<QString>("badBox");
        // clang-format off
        QTest::newRow("presets") << "2" << "3" << "1" << "16" << "C" << QList<int>{2, 3, 1, 16} << "";
        // Settings are rounded down, not to the nearest: 2.9 gives 2 and 16.7 gives 16.
        QTest::newRow("rounded down") << "2.9" << "3.1" << "1.9" << "16.7" << "C" << QList<int>{2, 3, 1, 16} << "";
        // The upper limit applies after rounding: 255.99 becomes 255 and passes, while 256 is
        // refused.
        QTest::newRow("all 255") << "255" << "255" << "255" << "255.99" << "C" << QList<int>{255, 255, 255, 255} << "";
        QTest::newRow("decimal comma") << "2" << "3" << "1,9" << "4,5" << "de_DE" << QList<int>{2, 3, 1, 4} << "";
        // Rounding down differs from cutting the fraction off, which would turn -0.5 into 0
        // instead of -1.
        QTest::newRow("station -0.5 is -1") << "-0.5" << "3" << "1" << "16" << "C" << QList<int>{} << "txtStationID";
        QTest::newRow("station 256") << "256" << "3" << "1" << "16" << "C" << QList<int>{} << "txtStationID";
        QTest::newRow("function letters") << "2" << "abc" << "1" << "16" << "C" << QList<int>{} << "txtFunID";
        QTest::newRow("start 0") << "2" << "3" << "0" << "16" << "C" << QList<int>{} << "txtStartID";
        // Start counts from 1, and 0.9 rounds down to 0, so it is refused just as 0 is.
        QTest::newRow("start 0.9 is 0") << "2" << "3" << "0.9" << "16" << "C" << QList<int>{} << "txtStartID";
        QTest::newRow("start 256") << "2" << "3" << "256" << "16" << "C" << QList<int>{} << "txtStartID";
        QTest::newRow("count empty") << "2" << "3" << "1" << "" << "C" << QList<int>{} << "txtDataLength";
        QTest::newRow("count inf") << "2" << "3" << "1" << "inf" << "C" << QList<int>{} << "txtDataLength";
        // All four texts are bad; the box reported is the first in the order station, function,
        // start, count.
        QTest::newRow("first bad box named") << "x" << "y" << "0" << "" << "C" << QList<int>{} << "txtStationID";
        // clang-format on
    }
    void pollSettings()
    {
        QFETCH(QString, station);
        QFETCH(QString, function);
        QFETCH(QString, start);
        QFETCH(QString, count);
        QFETCH(QString, locale);
        QFETCH(QList<int>, settings);
        QFETCH(QString, badBox);
        const PollSettingsResult result =
            TakePollSettings({station, function, start, count}, QLocale(locale));
        // A refusal leaves the settings empty, so the test returns before the checks below read
        // through them.
        if (settings.isEmpty()) {
            QVERIFY(!result.settings);
            QCOMPARE(BoxName(result.problem.box), badBox);
            QVERIFY(!result.problem.reason.isEmpty());
            return;
        }
        QVERIFY(result.settings);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<int>{result.settings->PollStation, result.settings->PollFunction,
                             result.settings->PollStart, result.settings->PollCount}),
                 settings);
    }

    // Registers follow three header bytes, high byte first, and are shown in hundredths with at
    // least two digits before the separator: 04 D2 is 1234, shown as 12.34, and 00 05 is shown as
    // 00.05.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("readings");
        // clang-format off
        QTest::newRow("no reply") << QByteArray() << 16 << "C" << List("- - - -");
        // The two check bytes lie where the first register would, yet a reply of 5 bytes must fill
        // no tile.
        QTest::newRow("exception reply, 5 bytes") << WithCrc("02 83 02") << 16 << "C" << List("- - - -");
        QTest::newRow("0x0001") << WithCrc("02 03 02 00 01") << 1 << "C" << List("00.01 - - -");
        QTest::newRow("0x03E8") << WithCrc("02 03 02 03 E8") << 1 << "C" << List("10.00 - - -");
        // Registers are unsigned: 0xFFFE is 65534 and shows 655.34, not -00.02. Only the next
        // value up, 0xFFFF, is singled out and shown as zero.
        QTest::newRow("0xFFFE") << WithCrc("02 03 02 FF FE") << 1 << "C" << List("655.34 - - -");
        QTest::newRow("0xFFFF is no value") << WithCrc("02 03 02 FF FF") << 1 << "C" << List("00.00 - - -");
        QTest::newRow("four registers") << WithCrc("02 03 08 04 D2 00 05 FF FF 00 00") << 4 << "C" << List("12.34 00.05 00.00 00.00");
        QTest::newRow("count 2, 9 bytes") << WithCrc("02 03 04 00 01 00 02") << 2 << "C" << List("00.01 00.02 - -");
        // Sixteen registers arrive, but there are four tiles, so the first four values are all
        // that is shown.
        QTest::newRow("count 16, 37 bytes") << WithCrc("02 03 20 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00 0A 00 0B 00 0C 00 0D 00 0E 00 0F 00 10") << 16 << "C" << List("00.01 00.02 00.03 00.04");
        QTest::newRow("wrong check value") << Hex("02 03 04 00 64 00 C8 00 00") << 2 << "C" << List("01.00 02.00 - -");
        // The header is not compared with the request: station 7 and function 4 decode like any
        // other, 0x2A being 42 hundredths.
        QTest::newRow("other station and function") << WithCrc("07 04 02 00 2A") << 1 << "C" << List("00.42 - - -");
        // Eight bytes hold registers 0 and 1 and half of register 2, counted from 0. The half is
        // dropped, and its tile keeps its text.
        QTest::newRow("ends inside register 2") << Hex("02 03 08 00 01 00 02 00") << 4 << "C" << List("00.01 00.02 - -");
        QTest::newRow("one byte of register 1") << Hex("02 03 08 00 01 00") << 4 << "C" << List("00.01 - - -");
        // The count limits the decoding even when the reply holds more.
        QTest::newRow("count 0") << WithCrc("02 03 04 00 01 00 02") << 0 << "C" << List("- - - -");
        QTest::newRow("decimal comma") << WithCrc("02 03 04 04 D2 FF FE") << 2 << "de_DE" << List("12,34 655,34 - -");
        // clang-format on
    }
    void decode()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, count);
        QFETCH(QString, locale);
        QFETCH(QStringList, readings);
        QCOMPARE(Shown(DoData(reply, static_cast<std::uint8_t>(count), QLocale(locale))), readings);
    }

    void showData_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("readings");
        // clang-format off
        QTest::newRow("short reply changes nothing") << Hex("02 83 02 C0 F1") << List("0 0 0 0");
        // Four registers are asked of a reply carrying two, so the check bytes 00 00 are read as
        // the third and show 00.00. Nothing is left for the fourth tile, which keeps its 0.
        QTest::newRow("decoded reply shown") << Hex("02 03 04 04 D2 00 05 00 00") << List("12.34 00.05 00.00 0");
        // clang-format on
    }
    void showData()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, readings);
        // A new page starts with "0" in each tile, which tells an untouched tile from a decoded
        // zero, "00.00".
        AcquisitionPage page;
        ShowData(reply, 4, QLocale::c(), page);
        // The reply's text is the exchange's to show, never the decoder's.
        QVERIFY(page.stateTexts.isEmpty());
        QCOMPARE(QStringList(page.readings.begin(), page.readings.end()), readings);
    }
};

// No display is needed, as the page keeps its texts in plain members.
QTEST_GUILESS_MAIN(TestAcquisitionDecoding)
#include "test_acquisition_decoding.moc"
