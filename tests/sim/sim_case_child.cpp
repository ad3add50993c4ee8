// An end-to-end case that never ends: the instrument, and polls against it
// until this process is killed. Prints the instrument's process id and link
// first, then one line a reply.

#include "RawMaster.h"
#include "SimProcess.h"
#include "WireBytes.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SimProcess sim;
    QString error;
    if (!sim.Start({}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%lld %s\n", static_cast<long long>(sim.Pid()), qPrintable(sim.DevicePath()));
    std::fflush(stdout);
    RawMaster master(sim.DevicePath());
    const QByteArray poll = Hex("02 03 00 00 00 10 44 35");
    for (;;) {
        master.Send(poll);
        std::printf("reply %lld\n", static_cast<long long>(master.Receive(37, 2000).size()));
        std::fflush(stdout);
    }
}
