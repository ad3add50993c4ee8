#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <utility>

class ExchangeGate;
class MessageBoxes;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateTimeAxis;
class QDoubleSpinBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QTimer;
class QValueAxis;
class TrendStore;

// The window "趋势": the four channels over time, drawn from the session's
// store. It follows the polls while it is shown and not paused; the span,
// the scale and the pause change only what is drawn, never what is kept.
class TrendWindow : public QWidget {
    Q_OBJECT

public:
    enum class Span { OneMinute, TenMinutes, OneHour, All };

    // The save dialog opens once no exchange runs (see ExchangeGate::WhenFree).
    TrendWindow(const TrendStore& store, MessageBoxes& boxes, ExchangeGate& gate, QWidget* parent = nullptr);

    // A poll was added to the store: drawn within FollowEveryMs, once for
    // all the polls that came meanwhile.
    void PollAdded();
    static constexpr int FollowEveryMs = 2000;
    // Draws now what the controls ask for.
    void Redraw();

    void SetSpan(Span span);
    void SetPaused(bool paused);
    bool Paused() const;
    // Saves the chart as a PNG; false (and a message) when it cannot be written.
    bool SavePicture(const QString& path);

    QChartView* ChartView() const { return view_; }
    QLineSeries* Series(int channel) const { return series_[static_cast<std::size_t>(channel)]; }
    QString PointerText() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPointer(const QPoint& viewportPos);
    void ScaleChanged();
    std::pair<double, double> ValueRange(double low, double high) const;
    void SaveClicked();
    std::int64_t SpanMs() const;

    const TrendStore& store_;
    MessageBoxes& boxes_;
    ExchangeGate& gate_;
    QChart* chart_;
    QChartView* view_;
    std::array<QLineSeries*, 4> series_{};
    QDateTimeAxis* timeAxis_;
    QValueAxis* valueAxis_;
    QComboBox* span_;
    QCheckBox* autoScale_;
    QDoubleSpinBox* scaleFrom_;
    QDoubleSpinBox* scaleTo_;
    QPushButton* pause_;
    QPushButton* save_;
    QLabel* pointer_;
    QTimer* redraw_;
    QElapsedTimer lastRedraw_;
    std::int64_t pausedAt_ = 0; // the newest poll drawn when paused
};
