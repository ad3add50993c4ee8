/*
 * Checks the pure conversions between register words and the text of parameter boxes, with no port
 * or page involved. One group fixes where each channel's registers start, one turns words into
 * text, one turns text into words, and a round trip ties the last two together for negative
 * numbers. The range checks are tested on their own, since they judge the typed text and not the
 * encoded word.
 */
#include "parameters/RangeChecks.h"
#include "parameters/RegisterMap.h"

#include <QtTest>

#include <cstddef>

// Qt Test runs the private slots as tests and calls each slot once per row of the slot with the
// same name plus _data.
class TestRegisterMap : public QObject {
    Q_OBJECT

private slots:
    void blocks()
    {
        // Blocks follow each other without a gap, seven registers apart: channel 2 starts at 49 +
        // 2 x 7 = 63.
        QCOMPARE((QList<int>{ChannelFirstRegister(0), ChannelFirstRegister(1), ChannelFirstRegister(2),
                             ChannelFirstRegister(3)}),
                 (QList<int>{49, 56, 63, 70}));
    }

    void read_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("v");
        QTest::addColumn<QString>("text"); // "-": the box keeps its text
        QTest::newRow("coefficient 10000") << 0 << 10000 << "10000";
        QTest::newRow("offset 0: 0x7FFF") << 0 << 0x7FFF << "32767";
        // At offsets 0 and 1 a word with the top bit set gives no text at all, rather than a
        // negative number.
        QTest::newRow("offset 0: 0x8000 keeps") << 0 << 0x8000 << "-";
        QTest::newRow("offset 1: 0xFFFF keeps") << 1 << 0xFFFF << "-";
        QTest::newRow("offset 2: 0") << 2 << 0 << "0";
        QTest::newRow("offset 3: 0xFFFF") << 3 << 0xFFFF << "0";
        QTest::newRow("offset 3: 0xFFFE") << 3 << 0xFFFE << "-1";
        // From 35000 up, a word at offset 3 stands for itself minus 65535, so 35000 - 65535 =
        // -30535; 34999 is the last one read as it is.
        QTest::newRow("offset 3: 35000") << 3 << 35000 << "-30535";
        QTest::newRow("offset 3: 34999") << 3 << 34999 << "34999";
        QTest::newRow("offset 4: 0xFF9B") << 4 << 0xFF9B << "-100";
        QTest::newRow("offset 5: 500") << 5 << 500 << "500";
        QTest::newRow("offset 6: 0xFFFF") << 6 << 0xFFFF << "0";
        QTest::newRow("offset 6: 4") << 6 << 4 << "4";
    }
    void read()
    {
        QFETCH(int, offset);
        QFETCH(int, v);
        QFETCH(QString, text);
        // The dash can stand for "no text" because no number is written that way.
        QCOMPARE(RegisterText(offset, static_cast<std::uint16_t>(v)).value_or(QStringLiteral("-")), text);
    }

    void encode_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("w"); // -1: cannot be encoded
        // clang-format off
        QTest::newRow("coefficient 1999") << 0 << "1999" << "C" << 0x07CF;
        QTest::newRow("offset 0: 65535") << 0 << "65535" << "C" << 65535;
        // Range is judged after rounding: 65535.5 goes to the even 65536, one more than 16 bits
        // hold.
        QTest::newRow("offset 0: 65535.5 rounds to 65536") << 0 << "65535.5" << "C" << -1;
        QTest::newRow("offset 0: -0.4 rounds to 0") << 0 << "-0.4" << "C" << 0;
        QTest::newRow("offset 0: -1") << 0 << "-1" << "C" << -1;
        QTest::newRow("offset 1: -5") << 1 << "-5" << "C" << -1;
        QTest::newRow("offset 2: letters") << 2 << "abc" << "C" << -1;
        QTest::newRow("offset 2: empty") << 2 << "" << "C" << -1;
        // Positive text is stored unshifted, so 60000 would read back as 60000 - 65535 = -5535.
        // Only negatives are promised a round trip.
        QTest::newRow("offset 3: 60000") << 3 << "60000" << "C" << 0xEA60;
        QTest::newRow("offset 3: -1") << 3 << "-1" << "C" << 0xFFFE;
        QTest::newRow("offset 3: -65535") << 3 << "-65535" << "C" << 0;
        QTest::newRow("offset 3: -65536") << 3 << "-65536" << "C" << -1;
        QTest::newRow("offset 4: 35000 - 65535") << 4 << "-30535" << "C" << 35000;
        QTest::newRow("offset 4: -100") << 4 << "-100" << "C" << 0xFF9B;
        QTest::newRow("offset 5: 70000") << 5 << "70000" << "C" << -1;
        // 65535 is added before rounding, and halves go to the even neighbour. Rounding -0.5 first
        // would lose the sign and give a different word.
        QTest::newRow("offset 5: -0.5 is 65534.5, even 65534") << 5 << "-0.5" << "C" << 65534;
        QTest::newRow("unit 2.5") << 6 << "2.5" << "C" << 2;
        QTest::newRow("unit 3.5") << 6 << "3.5" << "C" << 4;
        QTest::newRow("unit -1: no offset") << 6 << "-1" << "C" << -1;
        QTest::newRow("decimal comma") << 6 << "3,5" << "de_DE" << 4;
        // clang-format on
    }
    void encode()
    {
        QFETCH(int, offset);
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(int, w);
        const EncodedRegister encoded = EncodeRegister(offset, text, QLocale(locale));
        // The word is widened to int so that -1 cannot be confused with the valid word 65535.
        QCOMPARE(encoded.value ? int(*encoded.value) : -1, w);
        // A reason is present exactly when there is no value.
        QCOMPARE(encoded.reason.isEmpty(), w >= 0);
    }

    // Every negative number that the write stores with the offset reads back as typed.
    void negativeRoundTrip()
    {
        // The loop starts at -30535, stored as 35000. One lower, -30536 is stored as 34999 and
        // would read back as positive.
        for (int x = 35000 - 65535; x < 0; ++x) {
            for (int offset : {3, 4, 5}) {
                const EncodedRegister encoded = EncodeRegister(offset, QString::number(x), QLocale::c());
                // QVERIFY leaves the function on failure, so the dereference below never meets an
                // empty optional.
                QVERIFY(encoded.value);
                QCOMPARE(RegisterText(offset, *encoded.value), std::optional<QString>(QString::number(x)));
            }
        }
    }

    void rangeCheck_data()
    {
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fails");
        QTest::newRow("coefficient 1999") << 0 << "1999" << true;
        // The typed number is compared unrounded: 1999.5 fails although it would encode as 2000.
        QTest::newRow("coefficient 1999.5") << 0 << "1999.5" << true;
        QTest::newRow("coefficient 2000") << 0 << "2000" << false;
        QTest::newRow("coefficient 20000") << 0 << "20000" << false;
        QTest::newRow("coefficient 20001") << 0 << "20001" << true;
        // Text that is no number passes here; refusing it is left to EncodeRegister.
        QTest::newRow("coefficient letters: not checked") << 0 << "abc" << false;
        QTest::newRow("calibration 1000") << 1 << "1000" << false;
        QTest::newRow("calibration 1001") << 1 << "1001" << true;
        QTest::newRow("calibration -5: no lower bound") << 1 << "-5" << false;
        QTest::newRow("minimum 2000") << 2 << "2000" << false;
        QTest::newRow("minimum 2001") << 2 << "2001" << true;
        QTest::newRow("maximum 60000") << 3 << "60000" << false;
        QTest::newRow("maximum 60001") << 3 << "60001" << true;
        QTest::newRow("maximum empty: not checked") << 3 << "" << false;
    }
    void rangeCheck()
    {
        QFETCH(int, check);
        QFETCH(QString, text);
        QFETCH(bool, fails);
        // The check column is an index into RangeChecks, so reordering that table changes what
        // these rows test.
        QCOMPARE(FailsRangeCheck(RangeChecks.at(static_cast<std::size_t>(check)), text, QLocale::c()), fails);
    }
};

// Supplies a main without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRegisterMap)
#include "test_register_map.moc"
