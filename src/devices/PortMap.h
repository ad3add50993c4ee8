#pragma once

#include "settings/SettingsFiles.h"

#include <QList>
#include <QString>

#include <optional>

// The names of the port list, COM1..COM25.
inline constexpr int FirstComNumber = 1;
inline constexpr int LastComNumber = 25;

// n of a port-list name "COM<n>" as ports.set is matched (blanks around it and
// the case of the letters do not count), none for any other text.
std::optional<int> ComNumberOf(const QString& name);

// The COM names and their devices as ports.set holds them. Records that name
// no port of the list are kept as they stand, so saving loses nothing.
class PortMap {
public:
    PortMap() = default;
    explicit PortMap(QList<TextRecord> records) : records_(std::move(records)) {}

    // The file's records; error is set when it could not be read in full (a
    // missing file is an empty map, no error).
    static PortMap Load(const QString& folder, std::optional<SettingsError>* error);

    // The device of the first record for COM<number>, empty when none.
    QString DeviceFor(int number) const;
    // The COM names whose device is this one, in the list's order.
    QList<int> NumbersFor(const QString& device) const;

    // Maps COM<number> to device; the device leaves any other COM name, since
    // two names on one device would fight over it. False for a number outside
    // the list or a device ports.set cannot store.
    bool Assign(int number, const QString& device);
    void Remove(int number);

    const QList<TextRecord>& Records() const { return records_; }
    bool operator==(const PortMap&) const = default;

private:
    QList<TextRecord> records_;
};
