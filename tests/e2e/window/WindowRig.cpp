/*
 * Brings up a simulated instrument with the main window connected to it, and reads back what
 * crossed the line between them. StartInstrument has to succeed before Load, because it writes the
 * port mapping and settings into the folder the window is started from. The request lists are
 * filtered afresh from the simulator's event log on each call, while the free functions handle one
 * grid row as seven texts.
 */
#include "WindowRig.h"
#include "TestFiles.h"
#include "WireBytes.h"

#include <QLineEdit>
#include <QLocale>
#include <QtTest>

#include <cstddef>
#include <cstdint>

bool WindowRig::StartInstrument(const QStringList& simArgs, const QByteArray& comm, const QByteArray& modset,
                                int comNumber)
{
    QString error;
    if (!sim.Start(simArgs, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    WritePortsSet(app.path(), comNumber, sim.DevicePath());
    return WriteFile(app.filePath("comm.set"), comm) && WriteFile(app.filePath("ModSet.set"), modset);
}

// frmMain::Load() returns true when start-up stopped, hence the inverted result; the window then
// stays created but is not shown here.
bool WindowRig::Load()
{
    window = std::make_unique<frmMain>(module.Port, boxes, app.path());
    if (window->Load())
        return false;
    window->show();
    return true;
}

bool WindowRig::Start(const QStringList& simArgs, const QByteArray& comm, const QByteArray& modset,
                      int comNumber)
{
    return StartInstrument(simArgs, comm, modset, comNumber) && Load();
}

QList<SimEvent> WindowRig::RequestEvents() const
{
    QList<SimEvent> requests;
    for (const SimEvent& event : sim.Events())
        if (event.kind == SimEvent::Kind::Rx)
            requests << event;
    return requests;
}

QList<QByteArray> WindowRig::Requests() const
{
    QList<QByteArray> requests;
    for (const SimEvent& event : RequestEvents())
        requests << event.bytes;
    return requests;
}

bool WindowRig::RepliedPromptly(const std::function<void()>& operation)
{
    constexpr std::int64_t promptMicros = 100'000;
    const qsizetype before = sim.Events().size();
    const std::int64_t started = SimProcess::NowMicros();
    operation();
    // With 4 events logged earlier, this waits up to 5 s for 6 and drops the first 4, so events[1]
    // is the sixth and must be the reply.
    const QList<SimEvent> events = sim.WaitForEvents(int(before) + 2, 5000).mid(before);
    return events.size() >= 2 && events[1].kind == SimEvent::Kind::Tx && events[1].micros - started <= promptMicros;
}

std::array<QLineEdit*, 7> ParameterRow(MainWindowControls& c, int Index)
{
    const auto k = static_cast<std::size_t>(Index);
    return {c.txtVoltageA.at(k), c.txtVoltageB.at(k), c.txtVoltageH.at(k), c.txtVoltageL.at(k),
            c.txtDisplayH.at(k), c.txtDisplayL.at(k), c.txtUnit.at(k)};
}

QStringList ParameterRowTexts(MainWindowControls& c, int Index)
{
    QStringList texts;
    for (const QLineEdit* box : ParameterRow(c, Index))
        texts << box->text();
    return texts;
}

void SetParameterRow(MainWindowControls& c, int Index, const QStringList& texts)
{
    const auto boxes = ParameterRow(c, Index);
    // value() gives an empty string past the end of the list, so a short list clears the remaining
    // boxes and surplus texts are ignored.
    for (std::size_t offset = 0; offset < boxes.size(); ++offset)
        boxes[offset]->setText(texts.value(static_cast<qsizetype>(offset)));
}

QString Reading(const char* text)
{
    return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}
