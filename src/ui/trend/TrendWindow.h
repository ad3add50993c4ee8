#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AlarmSpans;
class ExchangeGate;
class QAreaSeries;
class MessageBoxes;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateTimeAxis;
class QDoubleSpinBox;
class QLabel;
class QLineSeries;
class QProgressBar;
class QPushButton;
class QTimer;
class QValueAxis;
class RecordingLoader;
class TrendStore;
struct RecordedReadings;
struct TrendPoint;

// The window "趋势": the four channels over time, drawn from the session's
// store. It follows the polls while it is shown and not paused; the span,
// the scale and the pause change only what is drawn, never what is kept.
// "打开…" reads a readings file and shows it in a window of the same kind
// beside this one, titled with the file's name.
class TrendWindow : public QWidget {
    Q_OBJECT

public:
    enum class Span { OneMinute, TenMinutes, OneHour, All };

    // The save dialog opens once no exchange runs (see ExchangeGate::WhenFree).
    TrendWindow(const TrendStore& store, MessageBoxes& boxes, ExchangeGate& gate, QWidget* parent = nullptr);
    // The trend of a readings file read back: fileName titles it; no polls follow.
    TrendWindow(std::shared_ptr<const RecordedReadings> readings, const QString& fileName, MessageBoxes& boxes,
                ExchangeGate& gate, QWidget* parent = nullptr);
    ~TrendWindow() override;

    // Where the open dialog starts.
    void SetRecordsFolder(const QString& folder);
    // Reads the file on a worker thread with its progress shown, then opens
    // its trend beside this window (recordingOpened), or shows why it cannot.
    void OpenRecording(const QString& path);
    bool Loading() const;

    // A poll was added to the store: drawn within FollowEveryMs, once for
    // all the polls that came meanwhile.
    void PollAdded();
    static constexpr int FollowEveryMs = 2000;
    // Draws now what the controls ask for.
    void Redraw();

    void SetSpan(Span span);
    void SetPaused(bool paused);
    bool Paused() const;
    // The alarms' limits drawn as lines, and the spans they were active in shaded;
    // none: neither (a file read back).
    void SetAlarms(const AlarmSpans* alarms);
    // The limit lines and the shaded spans as drawn, for tests.
    const QList<QLineSeries*>& LimitLines() const { return limitLines_; }
    QList<QAreaSeries*> Shades() const;
    // At most this many spans are shaded, the newest in view.
    static constexpr int MaxShades = 200;

    // Saves the chart as a PNG; false (and a message) when it cannot be written.
    bool SavePicture(const QString& path);

    QChartView* ChartView() const { return view_; }
    // The line of a channel up to its first gap.
    QLineSeries* Series(int channel) const { return series_[static_cast<std::size_t>(channel)]; }
    // Every line drawn for a channel, one a stretch between gaps.
    QList<QList<QPointF>> Lines(int channel) const;
    QString PointerText() const;
    // Why a file was shown in part (a torn last line), empty otherwise.
    QString NoteText() const;

signals:
    void recordingOpened(TrendWindow* window);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TrendWindow(std::vector<const TrendStore*> runs, MessageBoxes& boxes, ExchangeGate& gate, QWidget* parent);
    void ShowPointer(const QPoint& viewportPos);
    void OpenClicked();
    void Loaded(const std::shared_ptr<const RecordedReadings>& readings);
    void LoadEnded();
    QLineSeries* Piece(std::size_t channel, qsizetype index);
    bool Empty() const;
    std::int64_t NewestMs() const;
    std::int64_t OldestMs() const;
    const TrendPoint* Nearest(std::int64_t ms) const;
    void ScaleChanged();
    std::pair<double, double> ValueRange(double low, double high) const;
    void SaveClicked();
    std::int64_t SpanMs() const;
    void DrawAlarms(std::int64_t from, std::int64_t to, double bottom, double top);

    // The polls drawn: the session's store, or the runs of a file (kept alive by recorded_).
    const std::vector<const TrendStore*> runs_;
    std::shared_ptr<const RecordedReadings> recorded_;
    MessageBoxes& boxes_;
    ExchangeGate& gate_;
    QChart* chart_;
    QChartView* view_;
    std::array<QLineSeries*, 4> series_{};
    // Each channel's lines between gaps; the first is series_, the others carry no legend.
    std::array<QList<QLineSeries*>, 4> pieces_;
    QDateTimeAxis* timeAxis_;
    QValueAxis* valueAxis_;
    QComboBox* span_;
    QCheckBox* autoScale_;
    QDoubleSpinBox* scaleFrom_;
    QDoubleSpinBox* scaleTo_;
    QPushButton* pause_;
    QPushButton* save_;
    QPushButton* open_;
    QProgressBar* loading_;
    QLabel* pointer_;
    QLabel* note_;
    QString recordsFolder_;
    std::unique_ptr<RecordingLoader> loader_;
    QTimer* redraw_;
    QElapsedTimer lastRedraw_;
    std::int64_t pausedAt_ = 0; // the newest poll drawn when paused
    const AlarmSpans* alarms_ = nullptr;
    QList<QLineSeries*> limitLines_;
    QList<QAreaSeries*> shades_; // made as needed; those beyond the spans in view are empty
};
