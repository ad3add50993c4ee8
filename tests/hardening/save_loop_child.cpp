// Saves comm.set over and over, each time with another record, until killed.
// Prints "ready" once the first save has landed.
#include "settings/SettingsFiles.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    static constexpr std::int32_t speeds[] = {9600, 19200, 38400};
    for (std::int16_t round = 0;; round = static_cast<std::int16_t>((round + 1) % 25)) {
        if (SaveCommSet(folder, {static_cast<std::int16_t>(round + 1), speeds[round % 3]}))
            return 1;
        if (round == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
