#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

// One way to read and write a text box, whether it holds one line or several.
inline void SetText(QLineEdit* box, const QString& text)
{
    box->setText(text);
}
inline void SetText(QPlainTextEdit* box, const QString& text)
{
    box->setPlainText(text);
}
inline QString Text(const QLineEdit* box)
{
    return box->text();
}
inline QString Text(const QPlainTextEdit* box)
{
    return box->toPlainText();
}
