// The settings files as read from disk: the input is written as each of
// comm.set, ModSet.set, login.set, startlogin.set and ports.set.

#include "Check.h"

#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// One folder per process, under TMPDIR or /tmp, removed at exit.
class Folder {
public:
    Folder()
    {
        const QByteArray base =
            qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
        QByteArray pattern = base + "/vx-fuzz-settings-XXXXXX";
        VX_CHECK(mkdtemp(pattern.data()) != nullptr);
        path_ = QString::fromLocal8Bit(pattern);
    }
    ~Folder() { QDir(path_).removeRecursively(); }
    const QString& path() const { return path_; }
    QString Sub(const QString& name) const
    {
        const QString sub = QDir(path_).filePath(name);
        VX_CHECK(QDir().mkpath(sub));
        return sub;
    }

private:
    QString path_;
};

const Folder& Root()
{
    static const Folder root;
    return root;
}

void Write(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(QDir(folder).filePath(name));
    VX_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    VX_CHECK(file.write(bytes) == bytes.size());
}

// The file is text only when it is well-formed UTF-8, the system encoding here.
bool IsUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

template <class T> void CheckLoaded(const Loaded<T>& loaded, const QString& name)
{
    VX_CHECK(loaded.ok() != loaded.error.has_value());
    if (loaded.error)
        VX_CHECK(loaded.error->file == name && !loaded.error->problem.isEmpty());
}

bool Storable(const QString& text)
{
    return !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n');
}

void CheckCommSet(const Loaded<CommSettings>& comm, const QString& saveFolder)
{
    CheckLoaded(comm, CommSetFile);
    if (!comm.ok())
        return;
    // The value read is stored as the two plain numbers and reads back the same.
    VX_CHECK(!SaveCommSet(saveFolder, *comm.value));
    QFile saved(QDir(saveFolder).filePath(CommSetFile));
    VX_CHECK(saved.open(QIODevice::ReadOnly));
    VX_CHECK(saved.readAll() == QByteArray::number(comm.value->PortNumber) + ',' +
                                    QByteArray::number(comm.value->BaudRate) + "\r\n");
    const Loaded<CommSettings> again = ReadCommSet(saveFolder);
    VX_CHECK(again.ok());
    VX_CHECK(again.value->PortNumber == comm.value->PortNumber &&
             again.value->BaudRate == comm.value->BaudRate);
}

// comm.set takes a 16-bit and a 32-bit number from the record that ModSet.set
// takes four 16-bit numbers from: where ModSet.set reads, so does comm.set.
void CheckModSet(const Loaded<ModSettings>& mod, const Loaded<CommSettings>& comm)
{
    CheckLoaded(mod, ModSetFile);
    if (!mod.ok())
        return;
    VX_CHECK(comm.ok());
    VX_CHECK(comm.value->PortNumber == mod.value->Leading &&
             comm.value->BaudRate == mod.value->StationAddress);
}

void CheckRecordList(const RecordList& list, const QString& name, bool text)
{
    if (list.error)
        VX_CHECK(list.error->file == name && !list.error->problem.isEmpty());
    // Never refused whole: a message only for records passed over, and a
    // byte outside the encoding costs the record of its line.
    VX_CHECK(list.error.has_value() == (list.skipped > 0));
    if (!text)
        VX_CHECK(list.skipped > 0);
    VX_CHECK(list.lines.size() == list.records.size());
    int previous = 1;
    for (const int line : list.lines) {
        VX_CHECK(line >= previous);
        previous = line;
    }
    for (const TextRecord& record : list.records) {
        for (const QString* field : {&record.first, &record.second})
            VX_CHECK(!field->contains(u'\r') && !field->contains(u'\n'));
    }
}

// Lines empty or of blanks are read as if they were not there: two of them
// put before the file change nothing but the line numbers.
void CheckBlankLinesIgnored(const RecordList& list, const QByteArray& bytes, const QString& folder)
{
    // After a byte order mark, which the decoder drops only at the very start.
    const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    Write(folder, LoginSetFile, bytes.left(bom) + QByteArray(" \t\r\n\r\n") + bytes.mid(bom));
    const RecordList shifted = ReadLoginSet(folder);
    VX_CHECK(shifted.records == list.records);
    VX_CHECK(shifted.skipped == list.skipped);
    VX_CHECK(shifted.error.has_value() == list.error.has_value());
    for (qsizetype i = 0; i < list.lines.size(); ++i)
        VX_CHECK(shifted.lines[i] == list.lines[i] + 2);
}

// Appending the records read to a new file and reading it gives them back;
// a record holding a quote or a line break is refused, never stored.
void CheckRoundTrip(const RecordList& list, const QString& folder)
{
    QFile::remove(QDir(folder).filePath(LoginSetFile));
    QList<TextRecord> stored;
    for (const TextRecord& record : list.records) {
        const bool storable = Storable(record.first) && Storable(record.second);
        const std::optional<SettingsError> error = AppendLoginSet(folder, record);
        VX_CHECK(error.has_value() == !storable);
        if (storable)
            stored.append(record);
    }
    const RecordList again = ReadLoginSet(folder);
    if (stored.isEmpty()) {
        VX_CHECK(again.records.isEmpty());
        return;
    }
    VX_CHECK(!again.error);
    VX_CHECK(again.records == stored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString input = Root().Sub(QStringLiteral("input"));
    static const QString save = Root().Sub(QStringLiteral("save"));
    static const QString append = Root().Sub(QStringLiteral("append"));
    static const QString blank = Root().Sub(QStringLiteral("blank"));

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& name : {CommSetFile, ModSetFile, LoginSetFile, StartLoginSetFile, PortsSetFile})
        Write(input, name, bytes);
    const bool text = IsUtf8(bytes);

    const Loaded<CommSettings> comm = ReadCommSet(input);
    CheckCommSet(comm, save);
    if (!text)
        VX_CHECK(!comm.ok());
    CheckModSet(ReadModSet(input), comm);

    const RecordList login = ReadLoginSet(input);
    CheckRecordList(login, LoginSetFile, text);
    CheckRoundTrip(login, append);
    CheckBlankLinesIgnored(login, bytes, blank);

    // The three record files share one reader: the same bytes give the same records and fault.
    for (const auto& [name, list] : {std::pair{StartLoginSetFile, ReadStartLoginSet(input)},
                                     std::pair{PortsSetFile, ReadPortsSet(input)}}) {
        CheckRecordList(list, name, text);
        VX_CHECK(list.records == login.records && list.lines == login.lines);
        VX_CHECK(list.skipped == login.skipped);
        VX_CHECK(list.error.has_value() == login.error.has_value());
        if (list.error)
            VX_CHECK(list.error->problem == login.error->problem);
    }
    return 0;
}
