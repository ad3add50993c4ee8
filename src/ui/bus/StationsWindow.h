#pragma once

#include <QWidget>

#include <cstdint>

class BusView;
class QLabel;
class QTableWidget;
class RecordingControls;

// The window "多站监视": a row per station of stations.set with its name,
// address, the four readings, whether it is polled, its last verdict and
// response time and its counts. Double-clicking a row opens its trend.
class StationsWindow : public QWidget {
    Q_OBJECT

public:
    StationsWindow(const BusView& bus, RecordingControls& recording, QWidget* parent = nullptr);

    QTableWidget* Table() const { return table_; }
    QLabel* Note() const { return note_; }

    // The figures changed: the window follows at the event loop's pace.
    void FiguresChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Show();
    void SetCell(int row, int column, const QString& text);
    void OpenTrend(int row);

    const BusView& bus_;
    RecordingControls& recording_;
    QLabel* note_;
    QTableWidget* table_;
    bool shown_ = false; // a refresh is waiting for the event loop
};
