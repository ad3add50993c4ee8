#pragma once

#include <QObject>
#include "ui/history/HistoryWindow.h"

#include <QPointer>

class ExchangeGate;
class HistoryWriter;
class MessageBoxes;
class ModelWitness;
class QPushButton;
class QWidget;
class StatusBar;

// What stands behind the status bar's button "参数历史": the window, and the
// messages when history.db stops and starts again taking rows.
class HistoryControls : public QObject {
    Q_OBJECT

public:
    // window: the main window, parent of the history window.
    // operatorName: who is logged in.
    HistoryControls(HistoryWriter& writer, QPushButton* button, MessageBoxes& boxes, ExchangeGate& gate,
                    const ModelWitness& witness, QString operatorName, QWidget* window);

    void Open();
    HistoryWindow* Window() const { return historyWindow_; } // none before it is first opened

private:
    void ShowState();

    HistoryWriter& writer_;
    QPushButton* button_;
    MessageBoxes& boxes_;
    ExchangeGate& gate_;
    const ModelWitness& witness_;
    QString operator_;
    QWidget* window_;
    QPointer<HistoryWindow> historyWindow_;
};
