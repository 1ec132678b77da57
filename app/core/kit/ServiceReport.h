#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <optional>

namespace db {
class DbError;
}

Q_DECLARE_LOGGING_CATEGORY(lcService)

// What the operator and the technical log are told of the long database
// actions: backup, restore, a new account set from the template, the import
// of an account set and the account-set upgrade. The operator reads Chinese;
// the engine's own English text, its codes and the service's output lines
// go to the program's technical log, which is Qt's message log (standard
// error, which the desktop session keeps in its journal) under the category
// "tarvo.service": failures as warnings, always written; each output line of
// the service at debug level, written when the category's debug messages
// are switched on (QT_LOGGING_RULES="tarvo.service.debug=true").
//
// Ordinary database errors of the windows stay with DbErrorPresenter.
namespace ServiceReport {

// Why the action failed, in Chinese, from the error's engine codes (what a
// file, a login, a server or a backup did wrong); a code this table does
// not know is named by its number. A failure the program itself described
// (an error without engine or SQL code) keeps its text, and so does a
// refusal raised by our own procedures and triggers.
[[nodiscard]] QString reason(const db::DbError &error);

// Writes the failure of the action into the technical log: the action, the
// SQL and engine codes and the engine's whole text.
void log(const QString &action, const db::DbError &error);
// The same for a failure outside the database (a file copy): its details.
void log(const QString &action, const QString &details);

// A failure that is no database error (an exception of the program):
// logged with its text; the operator's Chinese sentence for it.
[[nodiscard]] QString unexpected(const QString &action, const std::exception &error);

// The operator's message for a failed action: the headline ("数据备份失败!")
// and the reason on the next line. Logs the failure as well.
[[nodiscard]] QString failure(const QString &headline, const db::DbError &error);

// A line of the service's output (gbak's verbose lines) as the operator's
// pane shows it: the tables whose data is written or read, their rows, the
// database made and the end; none for the many lines of table structure.
// Every line goes to the technical log at debug level.
[[nodiscard]] std::optional<QString> progressLine(const QString &serviceLine);

} // namespace ServiceReport
