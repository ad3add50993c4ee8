#pragma once

#include "diagnostics/LineCounters.h"
#include "diagnostics/LineMonitor.h"

#include <QFrame>
#include <QString>
#include <QTimer>

#include <optional>

class CountPane;
class ElidedLabel;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The bar below the main window's client area: the line counters, the last
// good reply's response time, the device behind the open port, and the
// buttons that open the windows of the additions.
class StatusBar : public QFrame {
    Q_OBJECT

public:
    // Two rows: the line's counts and device, then the notes and the buttons
    // of the additions.
    static constexpr int RowHeight = 24;            // px
    static constexpr int BarHeight = 2 * RowHeight; // px; the window grows by this much

    explicit StatusBar(QWidget* parent = nullptr);

    // A button after those already on the bar, in the order they are added.
    QPushButton* AddButton(const QString& caption, bool checkable = false);
    // A note pane on the second row, before the buttons, in the order added:
    // as wide as its text where there is room, shortened where there is not,
    // so the buttons always keep theirs.
    ElidedLabel* AddNotePane(const QString& name);

    void ShowCounters(const LineCounters& counters);
    void ShowResponse(const std::optional<ReplyTimes>& times);
    // The device behind the open port; empty text: the port is closed. A
    // device other than the one before is news and ends a message at once.
    void ShowDevice(const QString& device);
    // A note on the port in the device's place, replacing any note before it
    // at once, for ms (0: until a newer event); the device is shown after it.
    void ShowMessage(const QString& text, int ms);
    void EndMessage();
    // What the read-back after the last write found; the pane shows from the first write on.
    void ShowWriteCheck(const QString& text, const QString& tip);

    QPushButton* ResetButton() const { return cmdResetCounters_; }
    QPushButton* LogButton() const { return cmdTrafficLog_; }

private:
    QLabel* NewPane(QLabel* pane, const QString& name, const QString& text, QHBoxLayout* row = nullptr);
    CountPane* NewCountPane(const QString& name, const QString& text);

    QHBoxLayout* layout_ = nullptr;  // the first row
    QHBoxLayout* notes_ = nullptr;   // the second row's notes
    QHBoxLayout* buttons_ = nullptr; // the second row's buttons
    CountPane* lblRequests_ = nullptr;
    CountPane* lblGood_ = nullptr;
    CountPane* lblNoReply_ = nullptr;
    CountPane* lblCheckErrors_ = nullptr;
    CountPane* lblExceptions_ = nullptr;
    CountPane* lblIncomplete_ = nullptr;
    CountPane* lblLate_ = nullptr;
    CountPane* lblOther_ = nullptr;
    CountPane* lblResponse_ = nullptr;
    ElidedLabel* lblWriteCheck_ = nullptr;
    ElidedLabel* lblDevice_ = nullptr;
    QPushButton* cmdResetCounters_ = nullptr;
    QPushButton* cmdTrafficLog_ = nullptr;
    QString device_;
    QTimer message_;
    bool messageShown_ = false;
};
