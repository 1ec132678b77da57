#pragma once

// A fresh database on the embedded engine in a temporary folder, for the
// tests of the database layer.

#include "platform/db/Attachment.h"
#include "platform/db/Transaction.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

class TempDatabase
{
public:
    explicit TempDatabase(std::initializer_list<const char *> ddl = {})
    {
        path = dir.filePath(QStringLiteral("test.fdb"));
        db.create(db::ConnectionString::parse(path));
        for (const char *sql : ddl)
            db.executeImmediate(QString::fromUtf8(sql));
    }

    QTemporaryDir dir;
    QString path;
    db::Attachment db;
};
