#!/usr/bin/env python3
"""Writes the seed corpus under fuzz/corpus/<target>/ from the example frames and files."""
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))


def crc16(frame: bytes) -> bytes:
    crc = 0xFFFF
    for byte in frame:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return struct.pack("<H", crc)


def framed(hex_text: str) -> bytes:
    body = bytes.fromhex(hex_text)
    return body + crc16(body)


def registers(*values: int) -> bytes:
    return b"".join(struct.pack(">H", v) for v in values)


def varint(v: int) -> bytes:
    out = b""
    while True:
        byte = v & 0x7F
        v >>= 7
        if v:
            out += bytes([byte | 0x80])
        else:
            return out + bytes([byte])


def sparkplug_metric(name: bytes, datatype, value: bytes) -> bytes:
    """A Sparkplug B payload of one metric: timestamp (1), metrics (2) of name (1), datatype (4), value."""
    metric = b"\x0a" + varint(len(name)) + name
    if datatype is not None:
        metric += b"\x20" + varint(datatype)
    metric += value
    return b"\x08" + varint(1700000000000) + b"\x12" + varint(len(metric)) + metric


poll4 = framed("02 03 08" + registers(5000, 5, 0xFFFF, 0x7FFF).hex())
poll16 = framed("02 03 20" + registers(*range(1000, 17000, 1000)).hex())
exception = bytes.fromhex("02 83 02 30 F1")
parameters = bytes.fromhex("02 03 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 C8 71")
negatives = framed("02 03 0E" + registers(0x8000, 32767, 0, 35000, 0xFFFF, 0xFFFE, 34999).hex())
read_request = framed("02 03 00 31 00 07")
write_request = framed("02 10 00 31 00 07 0E" + parameters[3:17].hex())
write_echo = framed("02 10 00 31 00 07")

readings_header = b"time,ch1,ch2,ch3,ch4,raw1,raw2,raw3,raw4,station,verdict,response_ms\n"


def reading_line(second: str) -> bytes:
    return (b"2026-12-31T10:15:" + second.encode() + b"+08:00,12.34,00.05,00.00,655.34,1234,5,65535,65534,2,"
            + "正常".encode() + b",38.2\n")


def mbap(transaction: int, pdu: bytes) -> bytes:
    """A Modbus TCP message: transaction, protocol 0, length, then unit, function and data."""
    return struct.pack(">HHH", transaction, 0, len(pdu)) + pdu


# fuzz_exchange: flags, stale length, request length or register count, reply length.
NO_REFUSAL = 6 << 3
VANISH = 7 << 3
REFUSE_OUTPUT = 4 << 3
REFUSE_INBUFFER = 1 << 3
POLL, READ, WRITE, ACQUISITION = range(4)
HALF, DURING_WAIT = 2 << 6, 1 << 6


def exchange(flags, request=b"", reply=b"", stale=b"", count=None, reply_length=0):
    third = len(request) if count is None else count
    return bytes([flags, len(stale), third, reply_length]) + stale + request + reply



def requests(flags, *frames):
    """fuzz_sim_requests: a flags byte, then each request after its length."""
    return bytes([flags]) + b"".join(bytes([len(f)]) + f for f in frames)


poll_request = framed("02 03 00 00 00 10")
write_last_four = framed("02 10 00 49 00 04 08" + registers(1, 2, 3, 4).hex())

def outbox_frame(seq: int, topic: str, payload: bytes, created: int = 1798853405120) -> bytes:
    """One frame of an outbox segment: magic, body length and CRC-32, then the body."""
    t = topic.encode()
    body = struct.pack("<QqBH", seq, created, 0, len(t)) + t + payload
    return b"VXO1" + struct.pack("<II", len(body), zlib.crc32(body)) + body


seeds = {
    "fuzz_measurement_reply": {
        "poll4": bytes([4]) + poll4,
        "poll16": bytes([16]) + poll16,
        "exception": bytes([4]) + exception,
        "truncated": bytes([4]) + poll4[:8],
        "count_zero": bytes([0]) + poll4,
    },
    "fuzz_parameter_reply": {
        "read": parameters,
        "negatives": negatives,
        "exception": exception,
        "truncated": parameters[:10],
    },
    "fuzz_record_reader": {
        # first byte: operation count; operations 0 begin, 1 text, 2 int16, 3 int32
        "comm": bytes([2, 2, 3]) + b"4,9600\r\n",
        "modset": bytes([5, 0, 2, 2, 2, 2]) + b"1,5,8,2\r\n",
        "login": bytes([3, 0, 1, 1]) + b'"admin","pa,ss"\r\n"op","x"',
        "odd_fields": bytes([3, 0, 1, 1]) + b'"a","b"\r\n"c"\r\n',
        "blank_lines": bytes([3, 0, 1, 1]) + b'"a","b"\r\n\r\n"c","d"\r\n',
        "wide_number": bytes([2, 2, 3]) + b"70000,9600\r\n",
        "loose_text": bytes([3, 0, 1, 1]) + b' ab"c , "d" \r\n"e",\r\n',
    },
    "fuzz_settings_files": {
        "comm": b"4,9600\r\n",
        "modset": b"1,5,8,2\r\n",
        "login": b'"admin","pa,ss"\r\n"op","x"\r\n',
        "last_line_open": b'"admin","secret"\r\n"op","x"',
        "odd_fields": b'"a","b"\r\n"c"\r\n',
        "blank_lines": b'"a","b"\r\n\r\n"c","d"\r\n',
        "wide_number": b"70000,9600\r\n",
        "ports": b'"COM1","/dev/ttyUSB0"\r\n"COM2","/dev/pts/3"\r\n',
        "bom": b"\xef\xbb\xbf4,9600\r\n",
        "not_text": b'"\xff\xfe","x"\r\n',
        "cut_character": b'"admin",secr\xd7',
        "loose_text": b' ab"c , "d" \r\n',
    },
    "fuzz_port_map": {
        "two_ports": bytes([2, 0, 7, 1, 1]) + b'"COM1","/dev/ttyUSB0"\r\n"COM2","/dev/pts/3"\r\n',
        "move_device": bytes([1, 2, 9]) + b'"COM3","/dev/a"\r\n"COM4","/dev/a"\r\n',
        "duplicates": bytes([1, 0, 7]) + b'" com7","/dev/a"\r\n"COM7","/dev/b"\r\n',
        "unlisted": bytes([2, 0, 26, 0, 0]) + b'"COM30","/dev/a"\r\n"LPT1","/dev/b"\r\n',
        "quote_inside": bytes([1, 0, 5]) + b'COM5,/dev/a"b\r\n',
        "broken": bytes([0]) + b'"COM1","/dev/a\r\n',
        "empty": b"",
    },
    "fuzz_verdict": {
        # flags: 1 copy station, 2 copy function, 4 exception bit, 8 mend the check value, high nibble discarded bytes
        "poll_good": bytes([0, 8]) + framed("02 03 00 00 00 04") + poll4,
        "poll_exception": bytes([0, 8]) + framed("02 03 00 00 00 04") + exception,
        "poll_short": bytes([0, 8]) + framed("02 03 00 00 00 04") + poll4[:7],
        "poll_stale": bytes([0x20, 8]) + framed("02 03 00 00 00 04") + poll4,
        "write_echo": bytes([0, len(write_request)]) + write_request + write_echo,
        "mended": bytes([15, 8]) + read_request + parameters[:5],
        "unknown_function": bytes([11, 8]) + framed("02 41 00 00 00 01") + bytes(6),
    },
    "fuzz_exchange": {
        "poll": exchange(ACQUISITION | NO_REFUSAL, reply=poll4, count=4),
        "poll_direct": exchange(POLL | NO_REFUSAL, request=framed("02 03 00 00 00 04"), reply=poll4,
                                reply_length=13),
        "poll_stale": exchange(ACQUISITION | NO_REFUSAL | HALF, reply=poll4, stale=b"\x02\x03\x08\x00", count=4),
        "poll_vanish": exchange(ACQUISITION | VANISH, reply=poll4, count=4),
        "poll_exception": exchange(ACQUISITION | NO_REFUSAL, reply=exception, count=4),
        "read": exchange(READ | NO_REFUSAL | DURING_WAIT, request=read_request, reply=parameters, reply_length=19),
        "read_kept_stale": exchange(READ | REFUSE_INBUFFER, request=read_request, reply=parameters,
                                    stale=b"\xff\x00", reply_length=19),
        "read_exception": exchange(READ | NO_REFUSAL, request=read_request, reply=exception, reply_length=19),
        "write": exchange(WRITE | NO_REFUSAL, request=write_request, reply=write_echo),
        "write_refused": exchange(WRITE | REFUSE_OUTPUT, request=write_request, reply=write_echo),
        "closed": exchange(ACQUISITION | NO_REFUSAL | 4, reply=poll4, count=4),
    },
    "fuzz_sim_requests": {
        "poll": requests(0, poll_request),
        "write_then_read": requests(0, write_request, read_request, write_last_four, framed("02 04 00 49 00 04")),
        "wrong_station": requests(1, read_request, write_request),
        "broadcast_write": requests(0, framed("00 10 00 38 00 01 02 00 2A"), framed("02 03 00 38 00 01")),
        "refused": requests(0, framed("02 03 00 10 00 01"), framed("02 03 00 00 00 00"),
                            framed("02 10 00 00 00 01 02 00 05"), framed("02 06 00 31 00 05")),
        "short": requests(0, framed("02 07"), framed("02 11"), bytes.fromhex("02 03 00 00"),
                          framed("02 10 00 31 00 01 00")),
        # flags: another device (bit 1), third on the line (bits 2..7)
        "other_device": requests(2 | (2 << 2), poll_request, read_request, write_request),
    },
    "fuzz_scan_replies": {
        # flags (1: mend the measurement reply, 2: the parameter reply, 4: an exception), station - 1, split
        "this_model": bytes([0, 1, 37]) + framed("02 03 20" + " 00 01" * 16)
        + framed("02 03 0E 27 10 00 00 00 00 13 88 00 00 03 E8 00 04"),
        "out_of_range": bytes([0, 1, 37]) + framed("02 03 20" + " 00 01" * 16)
        + framed("02 03 0E 07 CF 00 00 00 00 13 88 00 00 03 E8 00 04"),
        "other_device": bytes([0, 6, 37]) + framed("07 03 20" + " 10 00" * 16) + framed("07 83 02"),
        "mended": bytes([3, 8, 0]),
        "exception": bytes([4, 1, 0]),
    },
    "fuzz_sim_control": {
        "switches": b"silent\nlate 300\nshort 5\nbad-crc\nwrong-station\nalter-write\ndrop-read-back\n",
        "stations": b"silent-station 5\r\nsilent-station 247\n  silent-station\t9  \n",
        "refused": b"silent-station 0\nsilent-station 248\nlate 700000\nshort -1\nsilent 1\nloud\n",
        "registers": b"set 1 4800\nset 49 1\nset 76 65535\nset 30 1\nset 1\nset 1 65536\n",
    },
    "fuzz_recording_reader": {
        # first byte: the size of the pieces, mod 64, plus 1
        "two_polls": bytes([7]) + readings_header + reading_line("00.000") + reading_line("01.000"),
        "crlf": bytes([0]) + (readings_header + reading_line("00.000")).replace(b"\n", b"\r\n"),
        "gap_and_clock_back": bytes([12]) + readings_header + reading_line("05.000")
        + b"2026-12-31T10:15:06.000+08:00,,,,,,,,2,\xe6\x97\xa0\xe5\xba\x94\xe7\xad\x94,\n" + reading_line("01.000"),
        "quoted_verdict": bytes([3]) + readings_header
        + b"2026-12-31T10:15:00.000+08:00,00.00,,,,65535,,,,2,\"a,\"\"b\"\"\",1.5\n",
        "torn": bytes([63]) + readings_header + reading_line("00.000") + reading_line("01.000")[:33],
        "other_columns": bytes([1]) + b"time,direction,bytes,verdict,response_ms\n",
    },
    "fuzz_outbox_reader": {
        "two_frames": outbox_frame(1, "vx2810/B1/1/reading", b'{"seq":1}')
        + outbox_frame(2, "vx2810/B1/1/line", b"vx2810_line,bench=B1,station=1 seq=2i"),
        "torn_tail": outbox_frame(1, "vx2810/B1/1/reading", b'{"seq":1}')
        + outbox_frame(2, "vx2810/B1/1/line", b"vx2810_line,bench=B1,station=1 seq=2i")[:20],
        "bad_crc": outbox_frame(1, "vx2810/B1/1/reading", b'{"seq":1}')[:-1] + b"X"
        + outbox_frame(2, "vx2810/B1/1/line", b"vx2810_line,bench=B1,station=1 seq=2i"),
    },
    "fuzz_port_holders": {
        # first byte: how many of the bytes after it are the lock file's
        "qt_lock": bytes([23]) + b"1234\nvx2810-agent\nhost\nvx2810-agent\n",
        "padded_lock": bytes([11]) + b"      1234\nminicom\n",
        "other_pid": bytes([5]) + b"4321\nscreen\n",
        "binary_lock": bytes([4]) + b"\xd2\x04\x00\x00cat\n",
        "bad_comm": bytes([5]) + b"1234\nbad\x01name\n",
    },
    "fuzz_mbap_reader": {
        "reply": b"\x00\x01\x00" + mbap(1, poll4[:-2]),
        "two_and_stale": b"\x00\x02\x05" + mbap(1, poll4[:-2]) + mbap(2, exception[:-2]),
        "bad_protocol": b"\x00\x01\x03" + b"\x00\x01\x00\x05\x00\x06" + poll4[:6],
        "bad_count": b"\x00\x01\x00" + mbap(1, bytes.fromhex("02 03 08 00 01")),
    },
    "fuzz_alarm_rules": {
        "examples": b'2,"high",40.00,0.50,2\r\n1,"low",-5.00,0.20,0\r\n0,"stale",5\r\n',
        "bad_lines": b'1,"high",40.00,0.50,0\r\n1,high,x,0,0\r\n\r\n3,"low",7.5,0,10\n0,"stale",86401\n',
    },
    "fuzz_stations_set": {
        "three": b'2,"main"\r\n5,"furnace 5"\r\n9,"furnace 9"\r\n',
        "bad_lines": b'0,"a"\r\n248,"b"\r\nx,"c"\r\n2,"d"\r\n2,"again"\r\n',
        "loose": b' 7 ,"a"\n3,"b\r4\r\n5',
        "not_text": b'2,"\xff\xfe"\r\n3,"ok"\r\n',
        "empty": b"",
    },
    "fuzz_command_line": {
        # first byte: probe answers (bits 0-1 chosen folder, 2-3 executable folder, 4 installed)
        "nothing": bytes([0x1C]),
        "folder": bytes([3]) + b"--folder\0/data/vx",
        "folder_equals": bytes([0x13]) + b"--folder=bench/../vx",
        "missing_value": bytes([3]) + b"--folder",
        "twice": bytes([3]) + b"--folder\0/a\0--folder=/b",
        "unknown": bytes([3]) + b"--fast",
        "not_writable": bytes([2]) + b"--folder\0/ro",
        "lang": bytes([3]) + b"--lang\0en",
        "lang_and_folder": bytes([3]) + b"--folder\0/a\0--lang=zh",
        "lang_bad": bytes([3]) + b"--lang\0fr",
    },
    "fuzz_host_commands": {
        # first byte: 0 the NCMD reader, 1 the host's STATE; the rest the payload
        "rebirth": bytes([0]) + sparkplug_metric(b"Node Control/Rebirth", 11, bytes([0x70, 1])),
        "rebirth_no_type": bytes([0]) + sparkplug_metric(b"Node Control/Rebirth", None, bytes([0x70, 1])),
        "rebirth_as_string": bytes([0]) + sparkplug_metric(b"Node Control/Rebirth", 12, bytes([0x7A, 4]) + b"true"),
        "reboot": bytes([0]) + sparkplug_metric(b"Node Control/Reboot", 11, bytes([0x70, 1])),
        "empty": bytes([0]),
        "state_online": bytes([1]) + b'{"online":true,"timestamp":1700000000000}',
        "state_offline": bytes([1]) + b'{"online":false,"timestamp":5}',
        "state_old": bytes([1]) + b"ONLINE",
    },
    "fuzz_lang_set": {
        "en": b"en\n",
        "zh_crlf": b"zh\r\n",
        "bom": b"\xef\xbb\xbfen",
        "other": b"fr",
        "long": b"en" + b" " * 80,
    },
    "fuzz_mqtt_config": {
        "one": b"url=mqtt://127.0.0.1:1883\nbench=B1\n",
        "two_tls": b"url=mqtts://a:8883,mqtts://b:8883\nqos=1\nformat=influx\nprefix=plant/hall/b7\n",
        "ipv6": b"url=mqtt://[::1]:1883,mqtt://b:1\n",
        "bad_list": b"url=mqtt://a:1,,http://b:1\n",
        "latin1": b"url=mqtt://a:1\nbench=B\xe4\n",
        "files": b"url=mqtts://a:1\npassword_file=pw\nca_file=ca.pem\n# comment\r\n",
    },
}

for target, files in seeds.items():
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
