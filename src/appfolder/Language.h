#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The console's language. Chinese is the source of every text and the default
// whatever the system's locale; English comes from --lang en or lang.set.
enum class Language { Chinese, English };

inline const QString LangSetFile = QStringLiteral("lang.set");

// "en" or "zh", as on the command line and in lang.set.
std::optional<Language> LanguageNamed(const QString& value);

struct LanguageSetting {
    std::optional<Language> language; // absent: no lang.set, or one that cannot be used
    std::optional<QString> problem;   // why lang.set was ignored, for the operator
};

// What lang.set holds: en or zh, blanks, line ends and a byte order mark around it.
LanguageSetting ParseLanguageSetting(const QByteArray& bytes);
// lang.set in folder. A missing file is no problem.
LanguageSetting ReadLanguageSetting(const QString& folder);

// Installs the translation for language in the running application, replacing
// that of an earlier call: in Chinese Qt's own Chinese (the console's texts are
// their source), in English the console's English (Qt's own is its source).
// False when the file could not be loaded; the texts then stay their source.
bool InstallLanguage(Language language);
