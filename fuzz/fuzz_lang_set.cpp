// lang.set's bytes: a language, or a message that names what was there; never both.

#include "Check.h"

#include "appfolder/Language.h"
#include "texts/FolderTexts.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const LanguageSetting setting = ParseLanguageSetting(bytes);
    VX_CHECK(setting.language.has_value() != setting.problem.has_value());
    if (setting.language) {
        QString value = QString::fromUtf8(bytes).trimmed();
        if (value.startsWith(QChar(0xFEFF)))
            value = value.mid(1).trimmed();
        VX_CHECK(value == QLatin1String(setting.language == Language::English ? "en" : "zh"));
    } else {
        VX_CHECK(setting.problem->startsWith(QStringLiteral("lang.set")));
        // The value shown is cut short: a large file makes no large message.
        VX_CHECK(setting.problem->size() < FolderTexts::LangSetBadValue(QString()).size() + 32);
    }
    return 0;
}
