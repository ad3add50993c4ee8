/*
 * Turns the texts of the poll's boxes into byte-sized settings, or names the first box that cannot
 * be used. One table drives the loop, giving each text its caption, lowest value and target
 * member.
 */
#include "acquisition/PollSettings.h"

#include "boxes/BoxNumbers.h"

#include <QCoreApplication>

PollSettingsResult TakePollSettings(const PollTexts& texts, const QLocale& locale)
{
    struct Field {
        const QString& text;
        QString caption;
        std::int32_t low;
        std::uint8_t PollSettings::*target;
    };
    // The start counts from 1 and the request carries start - 1, so 0 is refused here.
    const std::array<Field, 4> fields = {{
        {texts.station, QCoreApplication::translate("MainWindow", "设备地址"), 0, &PollSettings::PollStation},
        {texts.function, QCoreApplication::translate("MainWindow", "功能号"), 0, &PollSettings::PollFunction},
        {texts.start, QCoreApplication::translate("MainWindow", "起始地址"), 1, &PollSettings::PollStart},
        {texts.count, QCoreApplication::translate("MainWindow", "数据长度"), 0, &PollSettings::PollCount},
    }};
    PollSettings settings;
    // The fields and PollBoxes share the index i, so both must keep the same order, or the wrong
    // box is marked.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        const BoxNumber number =
            WholeBoxNumber(field.text, locale, Rounding::Down, field.low, 255, field.caption);
        if (!number.value)
            return {std::nullopt, {PollBoxes[i], number.reason}};
        // The upper limit of 255 asked for above is what makes this cast lossless.
        settings.*field.target = static_cast<std::uint8_t>(*number.value);
    }
    return {settings, {}};
}
