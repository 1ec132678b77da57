#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace db {
class DbError;
}

// The user's messages for database errors: one table by SQL code. Most
// errors show the engine's text after its first colon; a few have texts of
// their own, and a duplicate or foreign-key code of another kind shows
// nothing. A duplicate key names its field and value in Chinese, and a text
// too long for its column says so, in place of the server's English.
class DbErrorPresenter
{
public:
    // While alive, a duplicate key names its columns by these labels (column
    // name in upper case -> label), as the window that saves shows them.
    class FieldLabels
    {
    public:
        explicit FieldLabels(QHash<QString, QString> labels);
        ~FieldLabels();
        FieldLabels(const FieldLabels &) = delete;
        FieldLabels &operator=(const FieldLabels &) = delete;

    private:
        QHash<QString, QString> m_labels;
        const FieldLabels *m_outer;
        friend class DbErrorPresenter;
    };

    // The message for the error; none when nothing is shown (also for a
    // lost connection, which has its own message).
    [[nodiscard]] static std::optional<QString> text(const db::DbError &error);
    // Shows the message, captioned "操作提示", over the active window.
    static void show(const db::DbError &error);
    // "中断与数据库的连接，程序将强制退出!", shown once before the program ends.
    static void showConnectionLost();
};
