/*
 * Fills a SimOptions from the command line with getopt_long and holds the usage text. The helpers
 * turn one option's text into checked numbers, and ParseOptions stores them option by option, so
 * after a failure the options still hold what came before the bad one. Late, short and
 * silent-station are rebuilt as control-file lines and handed to ApplyFaultSwitch, which sets
 * their limits. Clashing station addresses are looked for after the loop, since the two lists may
 * come in either order.
 */
#include "Options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

// getopt_long returns these values as its codes. Starting at 1000 keeps them above the character
// codes, so none can equal the '?' it returns for an error.
enum Option {
    Station = 1000,
    Baud,
    NoWireDelay,
    Link,
    Log,
    Control,
    Measure,
    NoDrift,
    Silent,
    Late,
    Short,
    BadCrc,
    WrongStation,
    SilentStation,
    OtherDevice,
    Help,
};

// The all-null entry ends getopt_long's search, so new options go before it. alter-write,
// drop-read-back and set have no entry here and are reached through the control file.
const option longOptions[] = {
    {"station", required_argument, nullptr, Station},
    {"baud", required_argument, nullptr, Baud},
    {"no-wire-delay", no_argument, nullptr, NoWireDelay},
    {"link", required_argument, nullptr, Link},
    {"log", required_argument, nullptr, Log},
    {"control", required_argument, nullptr, Control},
    {"measure", required_argument, nullptr, Measure},
    {"no-drift", no_argument, nullptr, NoDrift},
    {"silent", no_argument, nullptr, Silent},
    {"late", required_argument, nullptr, Late},
    {"short", required_argument, nullptr, Short},
    {"bad-crc", no_argument, nullptr, BadCrc},
    {"wrong-station", no_argument, nullptr, WrongStation},
    {"silent-station", required_argument, nullptr, SilentStation},
    {"other-device", required_argument, nullptr, OtherDevice},
    {"help", no_argument, nullptr, Help},
    {nullptr, 0, nullptr, 0},
};

// The whole text must be the number: from_chars skips no leading blanks and stops at the first
// foreign character, so " 5" and "5x" both fail. Unlike ParseCount, this can leave an out-of-range
// number in value, so use value only after success.
bool ParseInt(std::string_view text, long min, long max, long& value)
{
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && value >= min && value <= max;
}

// Cuts off one value per pass, up to the next comma. "1200,1300" yields 1200 and then 1300, where
// no comma is left and the loop ends. An empty piece fails in ParseInt, so "1200," and "1200,,5"
// are refused.
bool ParseMeasure(std::string_view text, std::vector<std::uint16_t>& values, std::string& error)
{
    values.clear();
    while (true) {
        const auto comma = text.find(',');
        long value = 0;
        if (!ParseInt(text.substr(0, comma), 0, 65535, value)) {
            error = "--measure takes register values 0..65535 separated by commas";
            return false;
        }
        values.push_back(static_cast<std::uint16_t>(value));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    if (values.size() > 16) {
        error = "--measure takes at most 16 values (registers 0..15)";
        return false;
    }
    return true;
}

// Station addresses separated by commas. libmodbus serves the RTU unit
// addresses 1..247.
bool ParseStations(std::string_view text, std::vector<int>& stations)
{
    // Drops the default station or an earlier list. Success means at least one address was added,
    // which Slave relies on when it takes stations_.front().
    stations.clear();
    while (true) {
        const auto comma = text.find(',');
        long value = 0;
        if (!ParseInt(text.substr(0, comma), 1, 247, value))
            return false;
        stations.push_back(static_cast<int>(value));
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

// Works on a copy, so the caller's order survives. Sorting puts equal addresses side by side: 5,
// 2, 5 becomes 2, 5, 5 and the pair is found.
bool Unique(std::vector<int> stations)
{
    std::sort(stations.begin(), stations.end());
    return std::adjacent_find(stations.begin(), stations.end()) == stations.end();
}

} // namespace

bool ParseOptions(int argc, char** argv, SimOptions& options, std::string& error)
{
    opterr = 0;
    optind = 1;
    int code = 0;
    while ((code = getopt_long(argc, argv, "", longOptions, nullptr)) != -1) {
        // optarg is null for an option without a value, and a string_view must not be built from a
        // null pointer.
        const std::string_view argument = optarg ? optarg : "";
        long value = 0;
        switch (code) {
        case Station:
            if (!ParseStations(argument, options.stations)) {
                error = "--station takes station addresses 1..247 separated by commas";
                return false;
            }
            break;
        case OtherDevice:
            if (!ParseStations(argument, options.otherDevices)) {
                error = "--other-device takes station addresses 1..247 separated by commas";
                return false;
            }
            break;
        case Baud:
            // The lower bound also keeps zero out, since WireMicros divides by the speed; the
            // upper one fits an int, so the cast below loses nothing.
            if (!ParseInt(argument, 50, 4000000, value)) {
                error = "--baud takes a line speed 50..4000000";
                return false;
            }
            options.baud = static_cast<int>(value);
            break;
        case NoWireDelay:
            options.wireDelay = false;
            break;
        case Link:
            options.link = argument;
            break;
        case Log:
            options.log = argument;
            break;
        case Control:
            options.control = argument;
            break;
        case Measure:
            if (!ParseMeasure(argument, options.measure, error))
                return false;
            break;
        case NoDrift:
            options.drift = false;
            break;
        case Silent:
            options.faults.silent = true;
            break;
        case BadCrc:
            options.faults.badCrc = true;
            break;
        case WrongStation:
            options.faults.wrongStation = true;
            break;
        case Late:
        case Short:
        case SilentStation: {
            const char* name = code == Late ? "late " : code == Short ? "short " : "silent-station ";
            std::string switchError;
            // "--late 300" becomes the line "late 300"; the blank that ends each name separates it
            // from the value. These refusals begin with the switch's name, so the dashes added
            // below give "--late needs milliseconds 0..600000".
            if (!ApplyFaultSwitch(name + std::string(argument), options.faults, switchError)) {
                error = "--" + switchError;
                return false;
            }
            break;
        }
        case Help:
            options.help = true;
            // Ends the parse at once: arguments after --help are not looked at and the duplicate
            // check is skipped, but a bad option before it has already failed.
            return true;
        default:
            error = std::string("unknown option or missing value: ") + argv[optind - 1];
            return false;
        }
    }
    if (optind < argc) {
        error = std::string("unexpected argument ") + argv[optind];
        return false;
    }
    // Both lists are checked as one because they share a line: Slave::Find returns the first
    // station with an address, so a second one there would never be found. Joining them in a copy
    // keeps the order of options.stations, which sets each instrument's position.
    std::vector<int> all = options.stations;
    all.insert(all.end(), options.otherDevices.begin(), options.otherDevices.end());
    if (!Unique(all)) {
        error = "a station address is given twice in --station and --other-device";
        return false;
    }
    return true;
}

// The numbers in this text are typed in, not taken from the code: a change to the defaults in
// SimOptions or to the map and values in Registers has to be repeated here.
const char* HelpText()
{
    return R"(Usage: vx2810-sim [options]
The virtual VX2810-4 instrument: a Modbus RTU slave on a new pseudo-terminal.
Prints "vx2810-sim listening on <device>" once it serves; stops on SIGINT, SIGTERM or
SIGHUP, and when the process that started it ends.

  --station N,..    station addresses, 1..247 (default 2), each an instrument with registers
                    of its own: the second and later read 0.1 V a place higher and drift
                    out of phase; requests to other stations get no reply, nor does a
                    broadcast (station 0), whose write is still carried out
  --other-device N,..
                    another Modbus device at these stations: registers 0..15 read
                    (4096, 4097, ..), anything else gets exception 2
  --baud N          line speed whose wire time delays each reply, about 10 bits a byte of
                    request and reply (default 9600)
  --no-wire-delay   reply at once
  --link PATH       keep a symbolic link PATH to the device (a stale link is replaced);
                    removed on exit
  --log FILE        one line per event, flushed: "<monotonic us> RX <hex>" when a request
                    has arrived, "<us> TX <hex>" when the reply is written, "<us> ERR <text>"
  --measure V0,..   initial values of the measurement registers 0.. (at most 16), at every
                    instrument station
  --no-drift        measurement registers keep their values
Faults (also read, one per line, from the control file before every reply):
  --silent          never answer
  --late MS         answer MS milliseconds later than the wire time
  --short N         send only the first N bytes of each reply
  --bad-crc         invert both check bytes of each reply
  --wrong-station   answer as station + 1 (with a good check value)
  --silent-station N
                    never answer at station N (repeat for more stations)
  --control FILE    file re-read before each reply; its lines ("silent", "late 300",
                    "short 5", "bad-crc", "wrong-station", "silent-station 5", and "alter-write": keep the first
                    register of a write one higher, "drop-read-back": leave the read after
                    a write unanswered, "set R V": hold register R at V, e.g. "set 1 4800"
                    moves channel 2's reading to 48.00 V) replace the fault options above,
                    an empty file means no fault, a missing file keeps the options
  --help            this text

Register map (functions 3 and 4 read the same registers, function 16 writes):
  0..3    channel readings in hundredths of a volt (drifting about 1234, 2345, 3456, 4567)
  4..7    channel full scale in hundredths of a volt (10000)
  8..11   channel status (0: good)
  12      instrument status (0), 13 firmware version (210),
  14      board temperature in hundredths of a degree (2530), 15 supply in hundredths of a volt (2400)
  49..76  seven parameters per channel from 49 + 7 x channel: voltage correction coefficient
          (10000), voltage calibration (0), voltage minimum (0), voltage maximum (5000),
          display minimum (0), display maximum (1000), unit code (4); writable with function 16
  Any other address (16..48, 77 and above), a write to 0..15 and any other function get a
  Modbus exception reply.
)";
}
