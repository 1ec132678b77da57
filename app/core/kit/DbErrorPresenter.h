#pragma once

#include <QString>

#include <optional>

namespace db {
class DbError;
}

// The user's messages for database errors: one table by SQL code. Most
// errors show the engine's text after its first colon; a few have texts of
// their own, and a duplicate or foreign-key code of another kind shows
// nothing.
class DbErrorPresenter
{
public:
    // The message for the error; none when nothing is shown (also for a
    // lost connection, which has its own message).
    [[nodiscard]] static std::optional<QString> text(const db::DbError &error);
    // Shows the message, captioned "操作提示", over the active window.
    static void show(const db::DbError &error);
    // "中断与数据库的连接，程序将强制退出!", shown once before the program ends.
    static void showConnectionLost();
};
