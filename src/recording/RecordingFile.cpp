/*
 * Reads a readings file back into trend stores and refuses it at the first line that does not fit.
 * ReadRecordingFile hands pieces of the file to Feed, which joins them into lines; Line checks the
 * header or the encoding, DataLine splits and checks the cells, and Add puts the poll into the
 * current run. The first problem is kept in problem_ and stops further feeding. Finish must come
 * after the last piece, since only then is a line without its end known to be torn, and Take
 * follows a Finish without a problem.
 */
#include "recording/RecordingFile.h"

#include "codec/ReadingText.h"
#include "recording/CsvLine.h"
#include "texts/RecordingTexts.h"

#include <QFile>

#include <array>
#include <cstring>
#include <limits>

namespace {

// A line of this program is about a hundred bytes; anything far longer is
// not one, and is refused before it is held in memory.
constexpr std::size_t MaxLine = 4096;
constexpr std::size_t Cells = 13;
// Files recorded before the alarms column end with response_ms.
constexpr std::size_t CellsBeforeAlarms = 12;
// Bytes read at a time, which also sets how often progress is told and a stop can take effect.
constexpr qint64 Piece = 1 << 20;
// Runs are never cut by age or count: the file is shown whole. Far beyond
// any time a recording can hold, and far from overflowing.
constexpr std::int64_t WholeFile = std::int64_t{1} << 50;
// A clock set back now and then makes a few runs; a file whose time goes back
// at every other line is no recording, and would cost a store and a line each.
constexpr std::size_t MaxRuns = 64;

// Lines reach the parser without their line end, so the header is compared without its last byte.
const QByteArray& Header()
{
    static const QByteArray header = CsvHeader().chopped(1);
    return header;
}

const QByteArray& HeaderBeforeAlarms()
{
    // sizeof counts the closing zero of the literal, so 8 - 1 = 7 bytes are cut.
    static const QByteArray header = Header().chopped(int(sizeof(",alarms")) - 1);
    return header;
}

// The order is that of the cells in DataLine: 0 the time, 1 to 4 the shown values, 5 to 8 the raw
// ones, 9 the station, 11 the response time. A message takes its column name from here by the same
// index.
const std::array<const char*, Cells> ColumnNames = {
    "time", "ch1",     "ch2",    "ch3",         "ch4",   "raw1", "raw2",
    "raw3", "raw4", "station", "verdict", "response_ms", "alarms"};

QString Shown(const char* data, std::size_t size)
{
    constexpr std::size_t MaxShown = 40;
    const QString text = QString::fromUtf8(data, static_cast<qsizetype>(std::min(size, MaxShown)));
    return size > MaxShown ? text + QStringLiteral("...") : text;
}

// Decodes each sequence to its code point, because the bit patterns of the bytes alone would let
// through overlong forms, surrogates and values past the Unicode range. E2 82 AC, for example,
// gives 2, then 130, then 8364, which is above the least value 0x800 of a three-byte form and is
// accepted.
bool IsUtf8(const unsigned char* p, std::size_t size)
{
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        std::uint32_t code = 0;
        std::uint32_t least = 0;
        if ((c & 0xE0) == 0xC0) {
            n = 1, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + n and must lie inside the data.
        if (i + n >= size)
            return false;
        for (std::size_t j = 1; j <= n; ++j) {
            if ((p[i + j] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + j] & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 a two-byte form must reach, and is refused here.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

struct Cell {
    const char* data = nullptr;
    std::size_t size = 0;
};

// Takes plain digits only: no sign, no space, not empty. Callers allow at most 9 digits, so the
// value stays at or below 999999999 and cannot overflow 32 bits.
std::optional<std::uint32_t> Digits(const char* p, std::size_t size, std::size_t maxDigits)
{
    if (size == 0 || size > maxDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(p[i] - '0');
    }
    return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February count as the end of the year before, so that a leap day is the last day
    // of a year starting in March.
    y -= m <= 2;
    // Division rounds toward zero, so a negative year is shifted first to round down; January of
    // year 0 gets here as -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year is 1969, the era 4, the year of the era 369 and the day of the year
    // 306. That makes 135080 days in the era, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// 2026-12-31T10:15:00.250+08:00, as the recorder writes it, in milliseconds since the epoch.
std::optional<std::int64_t> TimeOf(const Cell& cell)
{
    const char* p = cell.data;
    // The size is tested first, because the fixed positions after it are read without further
    // checks.
    if (cell.size != 29 || p[4] != '-' || p[7] != '-' || p[10] != 'T' || p[13] != ':' || p[16] != ':' ||
        p[19] != '.' || (p[23] != '+' && p[23] != '-') || p[26] != ':')
        return std::nullopt;
    const auto year = Digits(p, 4, 4);
    const auto month = Digits(p + 5, 2, 2);
    const auto day = Digits(p + 8, 2, 2);
    const auto hour = Digits(p + 11, 2, 2);
    const auto minute = Digits(p + 14, 2, 2);
    const auto second = Digits(p + 17, 2, 2);
    const auto milli = Digits(p + 20, 3, 3);
    const auto offsetHours = Digits(p + 24, 2, 2);
    const auto offsetMinutes = Digits(p + 27, 2, 2);
    if (!year || !month || !day || !hour || !minute || !second || !milli || !offsetHours || !offsetMinutes)
        return std::nullopt;
    static constexpr std::array<unsigned, 12> MonthDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    // The month is checked before it indexes the table. The table gives February 29 days, so the
    // 29th of a common year needs a test of its own.
    if (*month < 1 || *month > 12 || *day < 1 || *day > MonthDays[*month - 1] ||
        (*month == 2 && *day == 29 && !leap) || *hour > 23 || *minute > 59 || *second > 59 ||
        *offsetHours > 18 || *offsetMinutes > 59)
        return std::nullopt;
    const std::int64_t offset =
        (std::int64_t{*offsetHours} * 60 + *offsetMinutes) * 60'000 * (p[23] == '-' ? -1 : 1);
    const std::int64_t days = DaysFromCivil(*year, *month, *day);
    // The offset is taken away to get from local time to UTC: 10:15 at +08:00 loses 28800000 ms
    // and becomes 02:15.
    return ((days * 24 + *hour) * 60 + *minute) * 60'000 + std::int64_t{*second} * 1000 + *milli - offset;
}

// A reading as written: at least one digit, a dot, two digits; in hundredths.
std::optional<std::uint32_t> HundredthsOf(const Cell& cell)
{
    // The dot must be third from the end, which fixes two decimals; one to three digits may stand
    // before it. 12.34 gives 12 * 100 + 34 = 1234.
    if (cell.size < 4 || cell.data[cell.size - 3] != '.')
        return std::nullopt;
    const auto whole = Digits(cell.data, cell.size - 3, 3);
    const auto fraction = Digits(cell.data + cell.size - 2, 2, 2);
    if (!whole || !fraction)
        return std::nullopt;
    return *whole * 100 + *fraction;
}

// Accepts up to nine digits, alone or followed by a dot and one to three more: 12 and 12.5 pass,
// while 12. and .5 do not.
bool IsResponseTime(const Cell& cell)
{
    const char* dot = static_cast<const char*>(std::memchr(cell.data, '.', cell.size));
    if (!dot)
        return Digits(cell.data, cell.size, 9).has_value();
    const auto whole = static_cast<std::size_t>(dot - cell.data);
    return Digits(cell.data, whole, 9) && Digits(dot + 1, cell.size - whole - 1, 3);
}

} // namespace

// Cuts the bytes into lines whatever the piece borders are. With "ab" and then "c\nd", the first
// call only keeps ab, the second completes the line abc and keeps d for later.
bool RecordingParser::Feed(const char* data, std::size_t size)
{
    while (!problem_ && size > 0) {
        const char* end = static_cast<const char*>(std::memchr(data, '\n', size));
        const std::size_t taken = end ? static_cast<std::size_t>(end - data) : size;
        // Checked before anything is appended, so pending_ never holds more than MaxLine bytes,
        // even for a file without line ends.
        if (static_cast<std::size_t>(pending_.size()) + taken > MaxLine) {
            problem_ = line_ == 0 ? RecordingTexts::NoHeader()
                                  : RecordingTexts::LineTooLong().arg(line_ + 1).arg(MaxLine);
            break;
        }
        if (!end) {
            pending_.append(data, static_cast<qsizetype>(taken));
            break;
        }
        if (pending_.isEmpty()) {
            // A line that lies whole in the piece is parsed in place, without a copy.
            Line(data, taken);
        } else {
            pending_.append(data, static_cast<qsizetype>(taken));
            const QByteArray line = std::move(pending_);
            pending_.clear();
            Line(line.constData(), static_cast<std::size_t>(line.size()));
        }
        data += taken + 1;
        size -= taken + 1;
    }
    return !problem_;
}

std::optional<QString> RecordingParser::Finish()
{
    // A problem found by Feed outlasts the end of the file, so a caller may stop feeding and come
    // straight here for the message.
    if (problem_)
        return problem_;
    if (!pending_.isEmpty()) {
        // The writer ends every line; one without its end was cut short. A header cut short leaves no
        // readings.
        if (line_ == 0 && !Header().startsWith(pending_) &&
            !Line(pending_.constData(), std::size_t(pending_.size())))
            return problem_;
        readings_.note = RecordingTexts::TornLastLine().arg(line_ + 1);
        pending_.clear();
    } else if (readings_.polls == 0) {
        // An empty file or one with only its header is not refused; it gives no runs and this
        // note.
        readings_.note = RecordingTexts::NoReadings();
    }
    return std::nullopt;
}

// Takes one line without its line feed and returns false with problem_ set when it is refused. A
// carriage return at the end is dropped, so a file saved again with CRLF line ends still reads.
bool RecordingParser::Line(const char* data, std::size_t size)
{
    ++line_;
    if (size > 0 && data[size - 1] == '\r')
        --size;
    if (line_ == 1) {
        // A byte order mark, which some editors put in front when saving, is passed over on the
        // first line only.
        static const char Bom[] = "\xEF\xBB\xBF";
        if (size >= 3 && std::memcmp(data, Bom, 3) == 0)
            data += 3, size -= 3;
        for (const QByteArray* header : {&Header(), &HeaderBeforeAlarms()}) {
            if (size == std::size_t(header->size()) && std::memcmp(data, header->constData(), size) == 0) {
                // The header found decides how many cells every later line must have.
                columns_ = header == &Header() ? Cells : CellsBeforeAlarms;
                return true;
            }
        }
        problem_ = size > 5 && std::memcmp(data, "time,", 5) == 0
                       ? RecordingTexts::OtherColumns().arg(Shown(data, size))
                       : RecordingTexts::NoHeader();
        return false;
    }
    // A zero byte is valid UTF-8 and would pass the next check, so it is looked for separately.
    if (std::memchr(data, '\0', size)) {
        problem_ = RecordingTexts::Binary().arg(line_);
        return false;
    }
    if (!IsUtf8(reinterpret_cast<const unsigned char*>(data), size)) {
        problem_ = RecordingTexts::NotUtf8().arg(line_);
        return false;
    }
    problem_ = DataLine(data, size);
    return !problem_;
}

// Splits the line first and checks the cells after, so nothing is stored from a line that is
// refused. Quoted cells keep their quotes: a,,"x,y" gives a, an empty cell and "x,y", three in
// all. An empty line counts as one cell and fails the count.
std::optional<QString> RecordingParser::DataLine(const char* data, std::size_t size)
{
    std::array<Cell, Cells> cells;
    std::size_t count = 0;
    std::size_t i = 0;
    for (;;) {
        Cell cell{data + i, 0};
        if (i < size && data[i] == '"') {
            // A quoted cell: its quotes doubled inside, and a separator or the line end after it.
            std::size_t j = i + 1;
            for (;; ++j) {
                if (j >= size)
                    return RecordingTexts::BadQuote().arg(line_);
                if (data[j] == '"') {
                    if (j + 1 < size && data[j + 1] == '"') {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            cell.size = j + 1 - i;
            i = j + 1;
            if (i < size && data[i] != ',')
                return RecordingTexts::BadQuote().arg(line_);
        } else {
            const char* comma = static_cast<const char*>(std::memchr(data + i, ',', size - i));
            const std::size_t end = comma ? static_cast<std::size_t>(comma - data) : size;
            cell.size = end - i;
            i = end;
        }
        // Cells beyond the array are counted but not kept, so the message can name the true
        // number.
        if (count < Cells)
            cells[count] = cell;
        ++count;
        if (i >= size)
            break;
        ++i; // the separator
        if (i == size) {
            // A separator at the line end leaves one empty cell after it.
            ++count;
            break;
        }
    }
    // Both layouts have at least 12 cells, so the indexes up to 11 used below are filled or empty,
    // never left over. The verdict and the alarms are counted but their content is not checked.
    if (count != columns_)
        return RecordingTexts::CellCount().arg(line_).arg(count);

    const auto bad = [this, &cells](std::size_t k) {
        return RecordingTexts::BadCell().arg(line_).arg(QLatin1String(ColumnNames[k]),
                                                      Shown(cells[k].data, cells[k].size));
    };
    const std::optional<std::int64_t> ms = TimeOf(cells[0]);
    if (!ms)
        return bad(0);
    // A channel keeps a value only when both its shown and its raw cell are filled and agree.
    TileRegisters registers;
    for (std::size_t k = 0; k < registers.size(); ++k) {
        const Cell& shown = cells[1 + k];
        const Cell& raw = cells[5 + k];
        if (raw.size == 0) {
            if (shown.size != 0)
                return RecordingTexts::NoRaw().arg(line_).arg(QLatin1String(ColumnNames[1 + k]));
            continue;
        }
        const auto value = Digits(raw.data, raw.size, 5);
        if (!value || *value > NoValueRegister)
            return bad(5 + k);
        // What a frame that was not a good reply carried: kept, not a reading.
        if (shown.size == 0)
            continue;
        const auto hundredths = HundredthsOf(shown);
        if (!hundredths)
            return bad(1 + k);
        const auto v = static_cast<std::uint16_t>(*value);
        // The two cells state the same reading, so a difference means the line was changed: 12.34
        // reads as 1234 and must equal what ShownRegister makes of the raw value.
        if (*hundredths != ShownRegister(v))
            return RecordingTexts::Mismatch().arg(line_).arg(QLatin1String(ColumnNames[1 + k]),
                                                           QString::number(v));
        registers[k] = v;
    }
    // The station may not be empty, and three digits could reach 999, so the range of one byte is
    // checked as well.
    const auto station = Digits(cells[9].data, cells[9].size, 3);
    if (!station || *station > std::numeric_limits<std::uint8_t>::max())
        return bad(9);
    // The size goes first because an empty last cell has no data pointer to search.
    if (cells[11].size != 0 && !IsResponseTime(cells[11]))
        return bad(11);
    // Only a step back opens a run, so with MaxRuns reached later times are still taken and the
    // next step back is refused.
    if (!readings_.runs.empty() && *ms < lastMs_ && readings_.runs.size() >= MaxRuns)
        return RecordingTexts::TooManyClockSteps().arg(line_).arg(MaxRuns);
    Add(*ms, registers);
    return std::nullopt;
}

// A store would move an earlier time up to its newest one, so a step back gets a store of its own.
// Times 100, 200, 150, 160 make the runs 100, 200 and 150, 160; an equal time stays in its run.
void RecordingParser::Add(std::int64_t ms, const TileRegisters& registers)
{
    if (readings_.runs.empty() || ms < lastMs_)
        readings_.runs.emplace_back(WholeFile, std::numeric_limits<std::size_t>::max());
    readings_.runs.back().Add(ms, registers);
    lastMs_ = ms;
    ++readings_.polls;
}

RecordingRead ReadRecordingFile(const QString& path,
                                const std::function<bool(std::int64_t done, std::int64_t total)>& progress)
{
    RecordingRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.problem = RecordingTexts::CannotReadFile().arg(file.errorString());
        return read;
    }
    // The size is taken once; a file still being written can grow, so done may pass total.
    const std::int64_t total = file.size();
    std::int64_t done = 0;
    RecordingParser parser;
    QByteArray piece(Piece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(piece.data(), Piece);
        if (n < 0) {
            read.problem = RecordingTexts::CannotReadFile().arg(file.errorString());
            return read;
        }
        if (n == 0)
            break;
        done += n;
        if (!parser.Feed(piece.constData(), static_cast<std::size_t>(n)))
            break;
        // A stop returns with neither a problem nor readings, so the caller has to remember that
        // it asked for it.
        if (progress && !progress(done, total))
            return read;
    }
    read.problem = parser.Finish();
    if (!read.problem)
        read.readings = parser.Take();
    return read;
}
