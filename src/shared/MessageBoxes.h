#pragma once

#include <QString>

enum class MessageIcon { None, Warning };

// Every operator message goes through here: the window shows a modal box with
// one OK button and returns once it is closed; tests record the calls.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void Show(const QString& prompt, const QString& title, MessageIcon icon) = 0;
};
