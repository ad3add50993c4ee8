#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

// Writes bytes to path, replacing what was there; the test fails where it cannot.
inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}
