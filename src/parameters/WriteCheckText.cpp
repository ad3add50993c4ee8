/*
 * Words the result of a write's read-back, choosing the text by the verdict, and gives the channel
 * and time for the tip.
 */
#include "parameters/WriteCheckText.h"

#include "texts/ParameterTexts.h"

#include <QStringList>

QString CheckText(const WriteCheck& check)
{
    switch (check.verdict) {
    case CheckVerdict::Verified:
        return ParameterTexts::Verified();
    case CheckVerdict::Mismatch: {
        QStringList captions;
        const auto differs = check.Differs();
        // Captions come out in register order. A register that was not read back does not count as
        // differing, so it is not named here.
        for (int k = 0; k < RegistersPerChannel; ++k) {
            if (differs[static_cast<std::size_t>(k)])
                captions << QString::fromUtf8(RegisterAt(k).caption);
        }
        return ParameterTexts::Mismatch(check.channel + 1, captions);
    }
    case CheckVerdict::Unverified:
        break;
    }
    return ParameterTexts::Unverified(check.reason);
}

QString CheckTip(const WriteCheck& check)
{
    return ParameterTexts::CheckTip(check.channel + 1,
                                    check.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}
