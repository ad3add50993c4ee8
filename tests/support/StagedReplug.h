#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <cstddef>
#include <iterator>

// A USB serial adapter as udev lays it out under a folder of the test's own:
// the node dev/ttyUSB<N> (here a link to the instrument's pseudo-terminal)
// and its by-id link in dev/serial/by-id. An unplug removes the node, then
// the link, then the emptied by-id and serial folders; a plug brings the node
// first, then the folders and the link, made under a name of its own and
// renamed into place; each step at udev's pace.
class StagedReplug {
public:
    explicit StagedReplug(const QString& root)
        : dev_(QDir(root).filePath(QStringLiteral("dev"))), serial_(dev_.filePath(QStringLiteral("serial"))),
          byId_(serial_ + QStringLiteral("/by-id"))
    {
        QDir().mkpath(dev_.path());
    }

    // The by-id link ports.set names.
    QString Link() const { return byId_ + QStringLiteral("/usb-Halvorix_VX2810_A1-if00-port0"); }

    bool Unplug()
    {
        const bool done = QFile::remove(node_) && (Step(), QFile::remove(Link())) && (Step(), QDir().rmdir(byId_)) &&
                          (Step(), QDir().rmdir(serial_));
        Step();
        return done;
    }

    // The adapter back on pty as ttyUSB<number>.
    bool Plug(const QString& pty, int number)
    {
        node_ = dev_.filePath(QStringLiteral("ttyUSB%1").arg(number));
        if (!QFile::link(pty, node_))
            return false;
        Step();
        if (!QDir().mkpath(serial_))
            return false;
        Step();
        if (!QDir().mkpath(byId_))
            return false;
        Step();
        const QString made = byId_ + QStringLiteral("/.#usb-Halvorix_VX2810_A1-if00-port0");
        return QFile::link(QStringLiteral("../../ttyUSB%1").arg(number), made) && QFile::rename(made, Link());
    }

private:
    // udev's pace between the steps of one plug or unplug.
    void Step() { QTest::qWait(pauses_[step_++ % std::size(pauses_)]); }

    const QDir dev_;
    const QString serial_;
    const QString byId_;
    QString node_;
    static constexpr int pauses_[] = {100, 300, 200, 150, 250};
    std::size_t step_ = 0;
};
