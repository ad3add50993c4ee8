/*
 * Keeps the parameter boxes and the station text as plain strings in memory, so a test can put in
 * what an operator would type and look at what the code filled in. The grid is stored by register
 * offset first, so Row and SetRow step through the offsets to handle one channel as a list.
 */
#pragma once

#include "RecordingExchangeView.h"
#include "parameters/ParameterView.h"
#include "parameters/RegisterMap.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>

// The parameter grid of frmMain and the station box, as the tests see them,
// with the frame boxes and lamp of RecordingExchangeView.
class ParameterPage : public RecordingExchangeView, public ParameterView {
public:
    QString station = QStringLiteral("2");
    std::array<std::array<QString, ChannelCount>, RegistersPerChannel> grid; // [offset][Index]

    ParameterPage()
    {
        for (auto& column : grid)
            column.fill(QStringLiteral("0"));
    }

    QString StationText() const override { return station; }
    QString ParameterText(int offset, int Index) const override { return Box(offset, Index); }
    void SetParameterText(int offset, int Index, const QString& text) override { Box(offset, Index) = text; }

    QStringList Row(int Index) const
    {
        QStringList row;
        for (const auto& column : grid)
            row << column.at(static_cast<std::size_t>(Index));
        return row;
    }
    void SetRow(int Index, const QStringList& texts)
    {
        // value() gives an empty text past the end of the list, so a short list empties the
        // remaining boxes.
        for (int offset = 0; offset < RegistersPerChannel; ++offset)
            Box(offset, Index) = texts.value(offset);
    }

private:
    const QString& Box(int offset, int Index) const
    {
        // at() throws on an index outside the grid; a negative one becomes a huge size_t and is
        // caught as well.
        return grid.at(static_cast<std::size_t>(offset)).at(static_cast<std::size_t>(Index));
    }
    QString& Box(int offset, int Index)
    {
        return grid.at(static_cast<std::size_t>(offset)).at(static_cast<std::size_t>(Index));
    }
};
