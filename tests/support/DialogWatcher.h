#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

// A file dialog runs an event loop of its own, on the stack of the code that
// opened it: a test looks at it from a timer of its own, every 10 ms while
// one is open.
class DialogWatcher {
public:
    explicit DialogWatcher(std::function<void(QFileDialog& dialog)> look)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [look = std::move(look)] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                look(*dialog);
        });
        timer_.start();
    }

private:
    QTimer timer_;
};
