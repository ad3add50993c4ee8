/*
 * Checks the parts of a network line on plain values, without opening a socket: reading an
 * address, wording a failed connection, removing a line's echo, and translating bytes for a Modbus
 * TCP gateway or an RFC 2217 server. Addresses, refusals and echoes are tables of rows run through
 * one test function each. The echo filter, the gateway framing and the telnet port keep state from
 * call to call, so the steps inside their tests depend on the order in which they stand. Time is a
 * number handed to the filter, so no test waits.
 */
#include "WireBytes.h"
#include "codec/ModbusFrame.h"
#include "texts/TransportTexts.h"
#include "transport/EchoFilter.h"
#include "transport/LineAddress.h"
#include "transport/ModbusTcpFraming.h"
#include "transport/NetworkBackend.h"
#include "transport/TelnetComPort.h"

#include <QtTest>

// Makes Kind known to the meta-type system, through which addColumn and QFETCH pass the values of
// a row.
Q_DECLARE_METATYPE(LineAddress::Kind)

class TestLineBackends : public QObject {
    Q_OBJECT

private slots:
    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<LineAddress::Kind>("kind");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        using K = LineAddress::Kind;
        // Text without a scheme is a device path; host and port then stay empty and 0.
        QTest::newRow("device") << "/dev/ttyUSB0" << K::Serial << "" << 0;
        QTest::newRow("raw") << "tcp://10.0.0.5:4001" << K::RawTcp << "10.0.0.5" << 4001;
        QTest::newRow("telnet") << "rfc2217://moxa.local:950" << K::Rfc2217 << "moxa.local" << 950;
        QTest::newRow("gateway") << "mbtcp://127.0.0.1:502" << K::ModbusTcp << "127.0.0.1" << 502;
        QTest::newRow("scheme in capitals") << "MBTCP://gw:502" << K::ModbusTcp << "gw" << 502;
        QTest::newRow("blanks around") << "  tcp://gw:1  " << K::RawTcp << "gw" << 1;
        // The brackets only keep the address's own colons apart from the port's and are not part
        // of the host.
        QTest::newRow("IPv6") << "tcp://[::1]:4001" << K::RawTcp << "::1" << 4001;
        QTest::newRow("highest port") << "tcp://gw:65535" << K::RawTcp << "gw" << 65535;
    }
    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(LineAddress::Kind, kind);
        QFETCH(QString, host);
        QFETCH(int, port);
        const ParsedLineAddress parsed = ParseLineAddress(text);
        // The address is dereferenced below, so the test must stop here if there is none; the
        // parser's error then becomes the failure message.
        QVERIFY2(parsed.address, qPrintable(parsed.error));
        QCOMPARE(parsed.address->kind, kind);
        QCOMPARE(parsed.address->host, host);
        QCOMPARE(int(parsed.address->port), port);
        QCOMPARE(parsed.address->Network(), kind != LineAddress::Kind::Serial);
    }

    void badAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown scheme") << "udp://gw:502" << TransportTexts::UnknownScheme("udp://gw:502");
        // An empty scheme is an unknown one; the text is not taken for a device path.
        QTest::newRow("no scheme") << "://gw:502" << TransportTexts::UnknownScheme("://gw:502");
        // Without a colon the whole address is malformed and gets the NoHost text; with the colon
        // but no usable number after it, as in the next rows, the port is blamed.
        QTest::newRow("no port") << "tcp://gw" << TransportTexts::NoHost("tcp://gw");
        QTest::newRow("empty port") << "tcp://gw:" << TransportTexts::NoNetworkPort("tcp://gw:");
        QTest::newRow("port 0") << "tcp://gw:0" << TransportTexts::NoNetworkPort("tcp://gw:0");
        QTest::newRow("port too high") << "tcp://gw:65536" << TransportTexts::NoNetworkPort("tcp://gw:65536");
        QTest::newRow("port not a number") << "tcp://gw:ab" << TransportTexts::NoNetworkPort("tcp://gw:ab");
        QTest::newRow("negative port") << "tcp://gw:-1" << TransportTexts::NoNetworkPort("tcp://gw:-1");
        QTest::newRow("no host") << "mbtcp://:502" << TransportTexts::NoHost("mbtcp://:502");
        QTest::newRow("a path after") << "tcp://gw/x:502" << TransportTexts::NoHost("tcp://gw/x:502");
        QTest::newRow("nothing after") << "rfc2217://" << TransportTexts::NoHost("rfc2217://");
    }
    void badAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        const ParsedLineAddress parsed = ParseLineAddress(text);
        QVERIFY(!parsed.address);
        QCOMPARE(parsed.error, error);
    }

    // What the operator reads when a connection cannot be made.
    void connectRefusals_data()
    {
        QTest::addColumn<QAbstractSocket::SocketError>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << QAbstractSocket::ConnectionRefusedError
                                 << TransportTexts::ConnectionRefused("gw.plant:502");
        QTest::newRow("host unknown")
            << QAbstractSocket::HostNotFoundError << TransportTexts::HostUnknown("gw.plant");
        // The 3 is not among the arguments passed to ConnectRefusal below, so the function has to
        // supply it itself.
        QTest::newRow("no answer in time")
            << QAbstractSocket::SocketTimeoutError << TransportTexts::ConnectTimedOut("gw.plant:502", 3);
        // Only this row expects the socket's own wording; for the three errors above, the same "No
        // route to host" is passed in and must not show.
        QTest::newRow("no route") << QAbstractSocket::NetworkError
                                  << TransportTexts::ConnectFailed("gw.plant:502", "No route to host");
    }
    void connectRefusals()
    {
        QFETCH(QAbstractSocket::SocketError, error);
        QFETCH(QString, text);
        QCOMPARE(ConnectRefusal(error, "gw.plant", 502, "No route to host"), text);
    }

    // Bytes after a request, in the pieces they came in, with the gap
    // (1000 us) passed or not before the next piece.
    void echo_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("knownEchoing");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("echoing");
        // The poll and its reply share their first two bytes, 02 03, and differ at the third, 00
        // against 08. Up to there the filter cannot tell an echo from a reply. The normal reply to
        // the write, function 06, repeats the request byte for byte, so content alone never tells
        // its echo from its reply.
        const QByteArray poll = Hex("02 03 00 00 00 04 44 3A");
        const QByteArray reply = Hex("02 03 08 00 01 00 02 00 03 00 04 0D 15");
        const QByteArray write = Hex("02 06 00 31 00 07 D9 F5");
        using L = QList<QByteArray>;
        QTest::newRow("no echo") << poll << L{reply} << false << reply << false;
        QTest::newRow("no echo, reply byte by byte")
            << poll << L{reply.left(1), reply.mid(1, 1), reply.mid(2)} << false << reply << false;
        QTest::newRow("echo, then reply") << poll << L{poll + reply} << false << reply << true;
        QTest::newRow("echo in pieces")
            << poll << L{poll.left(3), poll.mid(3), reply} << false << reply << true;
        // One copy of a read request counts as its echo, so nothing is left over as a reply.
        QTest::newRow("echo alone: the station is silent")
            << poll << L{poll} << false << QByteArray() << true;
        // Two bytes that match the request are held until the line has been quiet longer than the
        // gap; then they are released as a reply.
        QTest::newRow("a short reply that begins as the request")
            << poll << L{poll.left(2), {}} << false << poll.left(2) << false;
        // One exchange without an echo is enough to take back what the filter had learned about
        // the line.
        QTest::newRow("echoing line answered without echo") << poll << L{reply} << true << reply << false;
        // With one copy on a line not known to echo, the copy is the reply. On an echoing line, in
        // the next row, the first copy is dropped and the second kept.
        QTest::newRow("write, its reply equals it") << write << L{write} << false << write << false;
        QTest::newRow("write on an echoing line") << write << L{write, write} << true << write << true;
    }
    void echo()
    {
        QFETCH(QByteArray, request);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, knownEchoing);
        QFETCH(QByteArray, reply);
        QFETCH(bool, echoing);
        constexpr std::int64_t gap = 1000;
        EchoFilter filter;
        std::int64_t now = 0;
        // An earlier exchange, request and reply in one piece, teaches the filter that this line
        // echoes; that knowledge must outlast the next Sent.
        if (knownEchoing) {
            const QByteArray poll = Hex("01 03 00 00 00 01 84 0A");
            filter.Sent(poll, gap);
            filter.Feed(poll + Hex("01 03 02 00 00 B8 44"), now);
            QVERIFY(filter.Echoing());
        }
        filter.Sent(request, gap);
        QByteArray got;
        for (const QByteArray& piece : pieces) {
            // An empty piece stands for the line falling quiet.
            now += piece.isEmpty() ? 2 * gap : 10;
            // Bytes can come out of Feed, when their content decides, or out of Settle, when the
            // elapsed time does, so both results are joined in that order. An ordinary piece moves
            // the time by 10 us, far below the gap.
            got += filter.Feed(piece, now).bytes;
            got += filter.Settle(now).bytes;
        }
        QCOMPARE(got, reply);
        QCOMPARE(filter.Echoing(), echoing);
    }

    void echoAtTheDiscard()
    {
        EchoFilter filter;
        const QByteArray poll = Hex("02 03 00 00 00 04 44 3A");
        filter.Sent(poll, 1000);
        QVERIFY(filter.Feed(poll.left(4), 0).bytes.isEmpty());
        // Reset hands back the half echo it was holding and forgets the request, so the same four
        // bytes fed again come straight through.
        QCOMPARE(filter.Reset(), poll.left(4));
        QCOMPARE(filter.Feed(poll.left(4), 10).bytes, poll.left(4));
    }

    // A gateway's replies: the frame of the request's own transaction comes
    // back as its RTU frame; what is wrong is noted.
    void gateway()
    {
        ModbusTcpFraming gateway;
        const QByteArray request = Hex("02 03 00 00 00 02 C4 38");
        // The CRC is dropped and a header put in front: transaction 1, protocol 0, and length 6
        // for the unit and the five bytes after it.
        QCOMPARE(gateway.Out(request), Hex("00 01 00 00 00 06 02 03 00 00 00 02"));
        // The last CRC byte is wrong, so nothing goes out. No transaction number is used up
        // either: the next request gets 2.
        QCOMPARE(gateway.Out(Hex("02 03 00 00 00 02 C4 39")), QByteArray());
        QByteArray answer;
        const QByteArray reply = Hex("02 03 04 00 0A 00 0B");
        // The header announces 7 bytes and 3 have come, so nothing is given out until the other 4
        // arrive.
        QCOMPARE(gateway.In(Hex("00 01 00 00 00 07") + reply.left(3), answer), QByteArray());
        QCOMPARE(gateway.In(reply.mid(3), answer), RtuOf({2, 3, Hex("04 00 0A 00 0B")}));
        QVERIFY(gateway.Note().isEmpty());

        gateway.Out(request);
        // Transaction 1 answers after request 2 has gone out; the late frame is dropped and noted.
        QCOMPARE(gateway.In(Hex("00 01 00 00 00 07") + reply, answer), QByteArray());
        QCOMPARE(gateway.Note(), TransportTexts::GatewayTransaction(1, 2));
        // The byte count says 4 but two data bytes follow. The frame is still passed on with a
        // CRC, and the note tells what was wrong.
        QCOMPARE(gateway.In(Hex("00 02 00 00 00 05 02 03 04 00 0A"), answer), RtuOf({2, 3, Hex("04 00 0A")}));
        QCOMPARE(gateway.Note(), TransportTexts::GatewayByteCount());
        // Bytes whose header cannot be right, here by protocol 7 and below by a length of 256,
        // come back as received, and the next call starts at a fresh header.
        QCOMPARE(gateway.In(Hex("00 02 00 07 00 07 02"), answer), Hex("00 02 00 07 00 07 02"));
        QCOMPARE(gateway.Note(), TransportTexts::GatewayProtocol(7));
        QCOMPARE(gateway.In(Hex("00 02 00 00 01 00 02"), answer), Hex("00 02 00 00 01 00 02"));
        QCOMPARE(gateway.Note(), TransportTexts::GatewayLength(256));
        QVERIFY(answer.isEmpty());
    }

    // RFC 2217: the greeting and settings go out; data is escaped both ways;
    // the server's confirmation of the speed is read back.
    void telnet()
    {
        TelnetComPort port;
        LineSettings settings;
        settings.baudRate = 19200;
        settings.parity = QSerialPort::EvenParity;
        const QByteArray out = port.SettingsOut(settings);
        QVERIFY(out.startsWith(Hex("FF FB 2C")));
        // The speed travels as four bytes, highest first: 00 00 4B 00 is 19200. Eight data bits
        // and one stop bit, expected below, come from the defaults of LineSettings.
        QVERIFY(out.contains(Hex("FF FA 2C 01 00 00 4B 00 FF F0")));
        QVERIFY(out.contains(Hex("FF FA 2C 02 08 FF F0")));
        QVERIFY(out.contains(Hex("FF FA 2C 03 03 FF F0")));
        QVERIFY(out.contains(Hex("FF FA 2C 04 01 FF F0")));
        // The greeting is sent once per connection object; later settings go without it.
        QVERIFY(!port.SettingsOut(settings).contains(Hex("FF FB 2C")));
        // FF opens a telnet command, so a data byte FF is doubled.
        QCOMPARE(port.Out(Hex("01 FF 02")), Hex("01 FF FF 02"));

        QByteArray answer;
        QCOMPARE(port.In(Hex("FF FD 2C FF FB 00 01 FF FF 02"), answer), Hex("01 FF 02"));
        QVERIFY(answer.isEmpty());
        // The server asks for option 18, which is not supported, and the answer FF FC 18 declines
        // it.
        QCOMPARE(port.In(Hex("FF FD 18"), answer), QByteArray());
        QCOMPARE(answer, Hex("FF FC 18"));
        // The speed confirmed, in a piece cut inside the subnegotiation.
        QCOMPARE(port.In(Hex("FF FA 2C 65 00 00"), answer), QByteArray());
        // The rest completes 00 00 4B 00; the 05 after the closing FF F0 is line data again.
        QCOMPARE(port.In(Hex("4B 00 FF F0 05"), answer), Hex("05"));
        QCOMPARE(port.FarSpeed(), 19200);
        QVERIFY(port.Note().isEmpty());
        // 00 00 25 80 is 9600, not the 19200 asked for; the note names the speed that was asked.
        port.In(Hex("FF FA 2C 65 00 00 25 80 FF F0"), answer);
        QCOMPARE(port.Note(), TransportTexts::FarPortRefusedSettings("19200"));
    }
};

QTEST_GUILESS_MAIN(TestLineBackends)
#include "test_line_backends.moc"
