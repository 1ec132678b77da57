/*
 * Builds the layer's single exception type, either from an engine status or from the layer's own
 * checks. It keeps the shown message separate from the engine's raw text, and keeps a UTF-8 copy
 * of the message for what() to return.
 */
#include "platform/db/DbError.h"

#include <QtCore/QStringList>

namespace db {

namespace {

// Engine codes that mean the attachment is gone: the network failed, or the
// database or the connection was shut down.
constexpr qint64 LostConnectionCodes[] = {
    335544721, // isc_network_error
    335544722, // isc_net_connect_err
    335544726, // isc_net_read_err
    335544727, // isc_net_write_err
    335544741, // isc_lost_db_connection
    335544648, // isc_conn_lost
    335544528, // isc_shutdown
    335544856, // isc_att_shutdown
    335544971, // isc_net_server_shutdown
};

} // namespace

DbError::DbError(int sqlCode, QList<qint64> engineCodes, QString message)
    : m_sqlCode(sqlCode), m_codes(std::move(engineCodes)), m_message(message), m_engineMessage(message)
{
    // Both texts start out equal and only the shown message is replaced, so engineMessage() still
    // returns the engine's own words.
    if (isTransliterationError())
        m_message = QStringLiteral("文本中含有数据库字符集不能保存的字符。");
    m_what = m_message.toUtf8();
}

DbError DbError::make(int sqlCode, qint64 engineCode, const QString &message)
{
    // A zero engine code gives an empty code list, so engineCode() then reports 0 because nothing
    // is stored, not because a 0 was stored.
    return DbError(sqlCode, engineCode ? QList<qint64>{engineCode} : QList<qint64>{}, message);
}

QString DbError::textAfterFirstColon() const
{
    if (m_sqlCode == -836 && !m_exceptionText.isEmpty())
        return m_exceptionText;
    const qsizetype colon = m_message.indexOf(QLatin1Char(':'));
    // The text after the colon is not trimmed: "X: y" gives " y".
    return colon < 0 ? m_message : m_message.mid(colon + 1);
}

QString DbError::engineTextWithoutPlace() const
{
    QStringList kept;
    for (const QString &line : m_engineMessage.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        // Each line is tested in trimmed form but kept as written; only the joined result is
        // trimmed.
        if (t.startsWith(QLatin1String("At procedure")) || t.startsWith(QLatin1String("At trigger"))
            || t.startsWith(QLatin1String("At block")) || t.startsWith(QLatin1String("At function"))
            || t.startsWith(QLatin1String("At sub ")))
            continue;
        kept << line;
    }
    return kept.join(QLatin1Char('\n')).trimmed();
}

bool DbError::isConflict() const
{
    return hasEngineCode(LockConflict) || hasEngineCode(UpdateConflict) || hasEngineCode(ConcurrentUpdate);
}

bool DbError::isLostConnection() const
{
    // A lost-connection code counts wherever it stands in the status vector, not only in first
    // place.
    for (qint64 code : LostConnectionCodes) {
        if (m_codes.contains(code))
            return true;
    }
    return false;
}

void DbError::setExceptionDetails(const QString &name, const QString &text)
{
    m_exceptionName = name;
    m_exceptionText = text;
}

void DbError::setField(const QString &name, const QString &label)
{
    m_fieldName = name;
    m_fieldLabel = label;
}

void DbError::setMessage(const QString &message)
{
    m_message = message;
    // what() returns a pointer into m_what, so m_what must be rebuilt every time the message
    // changes.
    m_what = m_message.toUtf8();
}

} // namespace db
