#pragma once

#include "platform/db/Value.h"

#include <QtCore/QString>

#include <memory>

namespace db {

class Transaction;

// Description of a result column.
struct Column
{
    QString name;      // the alias as the statement names it (upper case unless quoted)
    QString field;     // the column of the table it comes from, empty for expressions
    QString relation;  // that table
    FieldType type = FieldType::Unknown;
    int scale = 0;     // decimal places of a Numeric
    int length = 0;    // characters of a text column, bytes otherwise
    bool nullable = true;
    bool octets = false; // a CHAR/VARCHAR of character set OCTETS: read as bytes
};

// A statement prepared once and run many times, with its values bound to the
// "?" of its text (never pasted into it).
//
//   Statement st(tr, "insert into goods(code, price) values(?, ?)");
//   for (...) st.bind(0, code).bind(1, price).execute();
//
//   Statement q(tr, "select code, price from goods where kind = ?");
//   q.bind(0, 3).execute();
//   while (q.fetch()) use(q.value(0).toString(), q.value(1).toDecimal());
//
// execute() opens a cursor for a select (rows come with fetch()); any other
// statement runs at once, and one that returns values (EXECUTE PROCEDURE,
// INSERT ... RETURNING) has them in value() right after. Bindings stay until
// changed, so only what differs needs binding again. The transaction is
// started when idle. A value of another type than the parameter's is
// converted by the server (text to a date or a number, exactly).
//
// CHAR columns are read without their trailing blanks; BLOBs are read whole
// when the value is asked for, while the cursor's transaction is active.
class Statement
{
public:
    enum class Kind { Select, SelectForUpdate, Insert, Update, Delete, ExecProcedure, Ddl, Other };

    Statement();
    // Prepares the text; throws DbError (-104 and others) when it does not.
    Statement(Transaction &transaction, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;

    [[nodiscard]] bool isPrepared() const;
    [[nodiscard]] const QString &sql() const;
    [[nodiscard]] Kind kind() const;
    [[nodiscard]] Transaction *transaction() const;
    // Runs later executions in another transaction of the same attachment.
    void setTransaction(Transaction &transaction);

    [[nodiscard]] int paramCount() const;
    Statement &bind(int index, const Value &value);
    template<typename... Args>
    Statement &bindAll(const Args &...args)
    {
        int i = 0;
        (bind(i++, Value(args)), ...);
        return *this;
    }
    void clearBindings();

    // Runs the statement (see above). Returns *this.
    Statement &execute();
    // The next row of the open cursor; false (and the cursor closed) at the end.
    bool fetch();
    void close();
    [[nodiscard]] bool isOpen() const;
    // Rows inserted, updated or deleted by the last execute().
    [[nodiscard]] qint64 affectedRows() const;

    [[nodiscard]] int columnCount() const;
    [[nodiscard]] const Column &column(int index) const;
    // The column of that name, case-insensitively; -1 when there is none.
    [[nodiscard]] int columnIndex(QStringView name) const;
    [[nodiscard]] bool isNull(int index) const;
    [[nodiscard]] Value value(int index) const;
    // By column name; throws DbError when there is no such column.
    [[nodiscard]] Value value(QStringView name) const;

    class Private;
    [[nodiscard]] Private *d() const { return m_d.get(); }

private:
    std::unique_ptr<Private> m_d;
};

} // namespace db
