#pragma once

#include "shared/MessageBoxes.h"

#include <cstdio>

// A message during a benchmark is a finding: it is printed and counted, never waited on.
class PrintedMessageBoxes : public MessageBoxes {
public:
    int shown = 0;

    void Show(const QString& prompt, const QString& title, MessageIcon) override
    {
        ++shown;
        std::printf("message: %s: %s\n", qPrintable(title), qPrintable(prompt));
    }
};
