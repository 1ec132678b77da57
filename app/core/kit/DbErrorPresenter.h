#pragma once

#include <QString>

#include <optional>

namespace db {
class DbError;
}

// The user's messages for database errors, in Chinese. A refusal raised by
// our own procedures and triggers shows its whole text; a duplicate key
// names its fields and values; a foreign key met by a delete says the row
// is in use, one met by a save that what it names is gone; a lock or
// update conflict says another workstation is changing the same data; a
// figure beyond its column names the field; a text too long or outside the
// character set says so. Anything else is a Chinese sentence with the
// engine's text below it. Where the command that failed is known
// (DbErrorAction) the texts name it: "不能保存：…", "不能查找：…".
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

// While alive, the database errors told are those of this command: its
// name as the operator knows it ("保存", "核准", "查找"). Scopes nest; the
// innermost one with a name names the command. CommandBoundary opens one
// for every action and button it runs.
class DbErrorAction
{
public:
    explicit DbErrorAction(const QString &caption);
    ~DbErrorAction();
    DbErrorAction(const DbErrorAction &) = delete;
    DbErrorAction &operator=(const DbErrorAction &) = delete;

    // The command of the innermost scope, empty when none.
    [[nodiscard]] static QString current();
    // A caption as a command's name: without its mnemonic ("保存&S",
    // "取消(&C)") and trailing dots ("查找货品……").
    [[nodiscard]] static QString nameOf(const QString &caption);

private:
    QString m_name;
    const DbErrorAction *m_outer;
};
