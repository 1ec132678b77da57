#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <exception>

namespace db {

// The one exception type of the database layer. Every failed call of the
// Firebird client becomes a DbError at one place (the status check), and the
// layer's own refusals (overflow, bad conversion, closed handle, a filter that
// does not parse) use the same type with the engine's codes for that kind.
class DbError : public std::exception
{
public:
    // Engine codes the program looks at.
    static constexpr qint64 UniqueKeyViolation = 335544665;  // isc_unique_key_violation
    static constexpr qint64 NoDuplicates = 335544349;        // isc_no_dup
    static constexpr qint64 ForeignKey = 335544466;          // isc_foreign_key
    static constexpr qint64 PsqlException = 335544517;       // isc_except
    static constexpr qint64 ArithmeticException = 335544321; // isc_arith_except
    static constexpr qint64 ConversionError = 335544334;     // isc_convert_error
    static constexpr qint64 TransliterationFailed = 335544565;
    static constexpr qint64 BadDbHandle = 335544324;         // isc_bad_db_handle
    static constexpr qint64 BadTransactionHandle = 335544332; // isc_bad_trans_handle
    static constexpr qint64 DsqlError = 335544569;           // isc_dsql_error
    static constexpr qint64 LockConflict = 335544345;        // isc_lock_conflict
    static constexpr qint64 UpdateConflict = 335544336;      // isc_deadlock
    static constexpr qint64 ConcurrentUpdate = 335544451;    // isc_update_conflict
    static constexpr qint64 StringTruncation = 335544914;    // isc_string_truncation
    // The two kinds of a foreign-key violation (after ForeignKey).
    static constexpr qint64 ForeignKeyTargetMissing = 335544838;    // isc_foreign_key_target_doesnt_exist
    static constexpr qint64 ForeignKeyReferencesPresent = 335544839; // isc_foreign_key_references_present
    static constexpr qint64 Cancelled = 335544794;           // isc_cancelled

    DbError() = default;
    DbError(int sqlCode, QList<qint64> engineCodes, QString message);

    // An error found by this layer itself; sqlCode and engineCode classify it
    // the way the engine would (e.g. -802 / ArithmeticException for overflow).
    static DbError make(int sqlCode, qint64 engineCode, const QString &message);

    [[nodiscard]] int sqlCode() const { return m_sqlCode; }
    // The first engine (GDS) code of the status vector, 0 when there is none.
    [[nodiscard]] qint64 engineCode() const { return m_codes.isEmpty() ? 0 : m_codes.first(); }
    // Every engine code of the status vector, in order.
    [[nodiscard]] const QList<qint64> &engineCodes() const { return m_codes; }
    [[nodiscard]] bool hasEngineCode(qint64 code) const { return m_codes.contains(code); }

    // The text to show: the engine's text, lines joined by "\n". A character
    // outside the database's character set gives a message saying so in
    // place of the engine's bare transliteration text.
    [[nodiscard]] const QString &message() const { return m_message; }
    // The engine's own text, whatever message() says.
    [[nodiscard]] const QString &engineMessage() const { return m_engineMessage; }

    // For an exception raised in PSQL (SQL code -836): its name and its text.
    [[nodiscard]] const QString &exceptionName() const { return m_exceptionName; }
    [[nodiscard]] const QString &exceptionText() const { return m_exceptionText; }

    // What error messages show: for an exception raised in PSQL the text it
    // was raised with (the part after the exception's name); for any other
    // error the message after its first ':', or the whole message without one.
    [[nodiscard]] QString textAfterFirstColon() const;

    // The engine's text without the lines that only say where in PSQL the
    // error arose ("At procedure 'X' line: 3, col: 5").
    [[nodiscard]] QString engineTextWithoutPlace() const;

    // A network failure or a shutdown: the attachment is gone.
    [[nodiscard]] bool isLostConnection() const;
    // Another transaction holds or changed the same row: a lock conflict
    // (no wait) or an update conflict (deadlock, concurrent update).
    [[nodiscard]] bool isConflict() const;
    [[nodiscard]] bool isTransliterationError() const { return hasEngineCode(TransliterationFailed); }

    const char *what() const noexcept override { return m_what.constData(); }

    void setExceptionDetails(const QString &name, const QString &text);
    void setMessage(const QString &message);

    // The field whose value was refused (a number beyond what its column
    // holds), by the data set's name and display label; empty for an error
    // that concerns no one field.
    [[nodiscard]] const QString &fieldName() const { return m_fieldName; }
    [[nodiscard]] const QString &fieldLabel() const { return m_fieldLabel; }
    void setField(const QString &name, const QString &label);

private:
    int m_sqlCode = 0;
    QList<qint64> m_codes;
    QString m_message;
    QString m_engineMessage;
    QString m_exceptionName;
    QString m_exceptionText;
    QString m_fieldName;
    QString m_fieldLabel;
    QByteArray m_what;
};

} // namespace db
