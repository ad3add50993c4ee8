#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

// C++ source split into its string literals and the code around them, so that
// checks look at literals without being misled by comments or character
// literals such as u'"'.
struct SourceText {
    QString code;            // the source with comments removed and each literal as @N@
    QList<QString> literals; // the literals' contents, escapes as written, neighbours joined
    QList<int> lines;        // line of each literal
};

inline SourceText SplitSource(const QString& source)
{
    SourceText result;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = source.size();
    while (i < n) {
        const QChar c = source[i];
        if (c == u'\n')
            ++line;
        if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
            while (i < n && source[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(source[i] == u'*' && source[i + 1] == u'/')) {
                if (source[i] == u'\n')
                    ++line;
                ++i;
            }
            i += 2;
            result.code += u' ';
            continue;
        }
        if (c == u'"' || c == u'\'') {
            const int firstLine = line;
            QString text;
            for (;;) {
                const qsizetype start = ++i;
                while (i < n && source[i] != c) {
                    if (source[i] == u'\\')
                        ++i;
                    ++i;
                }
                text += source.mid(start, i - start);
                ++i;
                // Literals next to each other are one text, as the compiler joins them.
                qsizetype next = i;
                int lines = 0;
                while (next < n && source[next].isSpace())
                    lines += source[next++] == u'\n' ? 1 : 0;
                if (c != u'"' || next >= n || source[next] != u'"')
                    break;
                line += lines;
                i = next;
            }
            if (c == u'"') {
                result.code += QStringLiteral("@%1@").arg(result.literals.size());
                result.literals.append(text);
                result.lines.append(firstLine);
            } else {
                result.code += QStringLiteral("'?'");
            }
            continue;
        }
        result.code += c;
        ++i;
    }
    return result;
}

inline bool HasChinese(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Ideographs, CJK punctuation and the full-width forms (，：（）).
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// An object name of the console's controls and forms, as txtVoltageB(0),
// cmdOK, Combo1, Timer2, lblLabels(1), frmMain.
inline bool NamesObject(const QString& text)
{
    static const QRegularExpression name(
        QStringLiteral("(?<![A-Za-z0-9_])(txt|cmd|Cmd|lbl|Combo|Timer|img|frm|Label|Frame)[A-Z0-9_][A-Za-z0-"
                       "9_]*(\\(\\d+\\))?"));
    return name.match(text).hasMatch();
}

// Prose in English: two words in a row, or one lower-case word alone; format
// codes such as "dd HH" are no words.
inline bool IsEnglish(const QString& text)
{
    static const QRegularExpression words(QStringLiteral("\\b[A-Za-z][a-z]+[ \\t]+[A-Za-z][a-z]+\\b"));
    static const QRegularExpression word(QStringLiteral("^[a-z]{4,}$"));
    return !HasChinese(text) && (words.match(text).hasMatch() || word.match(text).hasMatch());
}
