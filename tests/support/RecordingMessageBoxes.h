#pragma once

#include "shared/MessageBoxes.h"

#include <QList>
#include <QString>

#include <functional>

struct RecordedMessage {
    QString prompt;
    QString title;
    MessageIcon icon;
    bool operator==(const RecordedMessage&) const = default;
};

// Records every message box instead of showing it. onShow runs as if while the
// box were open, so a test can act in the middle of an operation.
class RecordingMessageBoxes : public MessageBoxes {
public:
    QList<RecordedMessage> shown;
    std::function<void()> onShow;

    void Show(const QString& prompt, const QString& title, MessageIcon icon) override
    {
        shown.append({prompt, title, icon});
        if (onShow)
            onShow();
    }
};
