#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class BusView;
class QLabel;
class QTableWidget;
class SerialComponent;

// The window "线路时序": for the port's speed and format, the least time of
// one poll (request and reply in characters, the frame gap, each station's
// measured turnaround), so the highest poll rate the line can carry beside
// the rate achieved; and for a USB adapter, what its latency timer allows.
class LineTimingWindow : public QWidget {
    Q_OBJECT

public:
    // device: the device behind the open port; sysRoot: where the kernel shows
    // the adapter's latency timer (normally /sys).
    LineTimingWindow(const BusView& bus, SerialComponent& port, std::function<QString()> device,
                     QString sysRoot, QWidget* parent = nullptr);

    // The figure of a caption ("线路最高轮询率"), as shown.
    QString Figure(const QString& caption) const;
    QTableWidget* Table() const { return table_; }

    // The figures changed: the window follows at the event loop's pace.
    void FiguresChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* AddFigure(const QString& caption);
    void Show();

    const BusView& bus_;
    SerialComponent& port_;
    std::function<QString()> device_;
    const QString sysRoot_;
    QList<std::pair<QString, QLabel*>> figures_;
    QTableWidget* table_;
    bool shown_ = false;
};
