#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// Runs one SQL statement on the SQLite file at path from outside the
// console, as another program or a tamperer would; whether it ran.
inline bool SpoilFile(const QString& path, const QString& statement)
{
    bool ran = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("spoil"));
        db.setDatabaseName(path);
        ran = db.open() && QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("spoil"));
    return ran;
}
