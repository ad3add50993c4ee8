/*
 * Reads the operator's choice of language and puts the matching translator into the running
 * application. ReadLanguageSetting fetches a bounded piece of lang.set, ParseLanguageSetting
 * cleans it and LanguageNamed decides. InstallLanguage stands apart and keeps its one translator
 * between calls.
 */
#include "appfolder/Language.h"

#include "texts/FolderTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

// lang.set holds two letters and a line end; more is not a language.
constexpr qint64 MostRead = 64;
constexpr qsizetype MostShown = 16;

QString Shown(const QString& value)
{
    return value.size() > MostShown ? value.left(MostShown) + QStringLiteral("...") : value;
}

} // namespace

std::optional<Language> LanguageNamed(const QString& value)
{
    // The match is exact and case-sensitive: "EN" is refused.
    if (value == QLatin1String("zh"))
        return Language::Chinese;
    if (value == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

LanguageSetting ParseLanguageSetting(const QByteArray& bytes)
{
    // ReadLanguageSetting asks for 65 bytes at most, so one byte over the limit is enough to tell
    // that the file is too long.
    if (bytes.size() > MostRead)
        return {std::nullopt, FolderTexts::LangSetBadValue(Shown(QString::fromUtf8(bytes.left(MostRead))))};
    QString value = QString::fromUtf8(bytes).trimmed();
    // A byte order mark is not white space, so trimmed() leaves it in place; the second trim
    // removes blanks that followed it.
    if (value.startsWith(QChar(0xFEFF)))
        value = value.mid(1).trimmed();
    if (const std::optional<Language> language = LanguageNamed(value))
        return {language, std::nullopt};
    return {std::nullopt, FolderTexts::LangSetBadValue(Shown(value))};
}

LanguageSetting ReadLanguageSetting(const QString& folder)
{
    QFile file(QDir(folder).filePath(LangSetFile));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, FolderTexts::LangSetUnreadable(file.errorString())};
    return ParseLanguageSetting(file.read(MostRead + 1));
}

bool InstallLanguage(Language language)
{
    static std::unique_ptr<QTranslator> installed;
    // The earlier translator goes before the new one is loaded, so a failed load leaves the source
    // texts and not the previous language.
    if (installed)
        QCoreApplication::removeTranslator(installed.get());
    installed = std::make_unique<QTranslator>();
    const bool loaded = language == Language::Chinese
                            ? installed->load(QStringLiteral("qtbase_zh_CN"),
                                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                            : installed->load(QStringLiteral("vx2810_en"), QStringLiteral(":/i18n"));
    if (!loaded) {
        installed.reset();
        return false;
    }
    QCoreApplication::installTranslator(installed.get());
    return true;
}
