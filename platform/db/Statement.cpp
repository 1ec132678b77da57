/*
 * Wraps one prepared Firebird statement and reads its results. Private::prepare() gets the
 * statement's kind, its declared parameters, and its output layout and column descriptions.
 * execute() builds an input message from the bound Values, shaped on each call by what the values
 * are, then opens a cursor for a select or runs any other statement at once. fetch() pulls rows
 * into one output buffer, and value() and isNull() read the current row from it through the output
 * layout. The Private enters itself in its attachment's statement list and, while a cursor is
 * open, in that transaction's cursor list; release() and closeCursor() take it out again.
 */
#include "platform/db/Statement.h"

#include "platform/db/Internal_p.h"
#include "platform/db/Trace.h"

#include <algorithm>
#include <cstring>

namespace db {

namespace {

// Firebird's character set ids for OCTETS and UTF8. MaxVarcharBytes is the largest VARCHAR, in
// bytes, used for a bound text.
constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUtf8 = 4;
constexpr unsigned MaxVarcharBytes = 32765;

Statement::Kind kindOf(unsigned type)
{
    switch (type) {
    case isc_info_sql_stmt_select: return Statement::Kind::Select;
    case isc_info_sql_stmt_select_for_upd: return Statement::Kind::SelectForUpdate;
    case isc_info_sql_stmt_insert: return Statement::Kind::Insert;
    case isc_info_sql_stmt_update: return Statement::Kind::Update;
    case isc_info_sql_stmt_delete: return Statement::Kind::Delete;
    case isc_info_sql_stmt_exec_procedure: return Statement::Kind::ExecProcedure;
    case isc_info_sql_stmt_ddl: return Statement::Kind::Ddl;
    default: return Statement::Kind::Other;
    }
}

// The low bit of the type, Firebird's nullable flag, is cleared so types compare by kind. The
// status is checked once per field after all getters, so a failure in any of them throws for that
// field.
std::vector<FieldLayout> layoutOf(Firebird::IMessageMetadata *meta, AttachmentState &att)
{
    fb::Status st;
    const unsigned n = meta->getCount(&st);
    att.check(st);
    std::vector<FieldLayout> out(n);
    for (unsigned i = 0; i < n; ++i) {
        FieldLayout &f = out[i];
        f.sqlType = meta->getType(&st, i) & ~1u;
        f.subType = meta->getSubType(&st, i);
        f.charSet = meta->getCharSet(&st, i);
        f.byteLength = meta->getLength(&st, i);
        f.scale = meta->getScale(&st, i);
        f.offset = meta->getOffset(&st, i);
        f.nullOffset = meta->getNullOffset(&st, i);
        att.check(st);
    }
    return out;
}

unsigned roundUpLength(unsigned bytes)
{
    // Room grows in powers of two from 32: 40 bytes get 64 and 300 get 512, capped at 32765. Texts
    // of similar length thus give the same shape, and buildInput can reuse its metadata.
    unsigned n = 32;
    while (n < bytes)
        n *= 2;
    return std::min(n, MaxVarcharBytes);
}

bool isText(unsigned sqlType) { return sqlType == SQL_TEXT || sqlType == SQL_VARYING; }

// Offsets are left out of the comparison because they follow from the other fields.
bool sameShape(const FieldLayout &a, const FieldLayout &b)
{
    return a.sqlType == b.sqlType && a.subType == b.subType && a.byteLength == b.byteLength
           && a.scale == b.scale && a.charSet == b.charSet;
}

[[noreturn]] void noSuchColumn(QStringView name)
{
    throw DbError::make(-206, 335544578, QStringLiteral("Column unknown: %1").arg(name.toString()));
}

} // namespace

FieldType fieldTypeOf(const FieldLayout &f)
{
    switch (f.sqlType) {
    case SQL_SHORT: return f.scale < 0 ? FieldType::Numeric : FieldType::SmallInt;
    case SQL_LONG: return f.scale < 0 ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64: return f.scale < 0 ? FieldType::Numeric : FieldType::BigInt;
    case SQL_FLOAT: return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Double;
    case SQL_TEXT: return FieldType::Char;
    case SQL_VARYING: return FieldType::VarChar;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::Timestamp;
    case SQL_BLOB: return f.subType == 1 ? FieldType::TextBlob : FieldType::Blob;
    case SQL_BOOLEAN: return FieldType::Boolean;
    default: return FieldType::Unknown;
    }
}

Value decodeData(const FieldLayout &f, const unsigned char *p, const BlobReader &readBlob)
{
    // A negative scale marks a fixed-point value. 12345 at scale -2 goes to
    // Decimal::fromUnits(12345, 2); with scale 0 or more, the integer is returned as it is.
    const auto scaled = [&f](qint64 n) -> Value {
        if (f.scale < 0)
            return Decimal::fromUnits(n, -f.scale);
        return n;
    };
    switch (f.sqlType) {
    case SQL_TEXT: {
        const char *s = reinterpret_cast<const char *>(p);
        // CHAR in OCTETS is returned as raw bytes, padding kept. Other CHAR loses its trailing
        // blanks before UTF-8 decoding.
        if (f.charSet == CharsetOctets)
            return QByteArray(s, f.byteLength);
        qsizetype n = f.byteLength;
        while (n > 0 && s[n - 1] == ' ')
            --n;
        return QString::fromUtf8(s, n);
    }
    case SQL_VARYING: {
        ISC_USHORT n;
        std::memcpy(&n, p, sizeof n);
        const char *s = reinterpret_cast<const char *>(p + 2);
        if (f.charSet == CharsetOctets)
            return QByteArray(s, n);
        return QString::fromUtf8(s, n);
    }
    case SQL_SHORT: {
        ISC_SHORT n;
        std::memcpy(&n, p, sizeof n);
        return scaled(n);
    }
    case SQL_LONG: {
        ISC_LONG n;
        std::memcpy(&n, p, sizeof n);
        return scaled(n);
    }
    case SQL_INT64: {
        ISC_INT64 n;
        std::memcpy(&n, p, sizeof n);
        return scaled(n);
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, sizeof x);
        return double(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, p, sizeof d);
        return fb::decodeDate(d);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, sizeof t);
        return fb::decodeTime(t);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        return Value(fb::decodeDate(ts.timestamp_date), fb::decodeTime(ts.timestamp_time));
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        // The whole blob is read through the caller's reader. Subtype 1 is decoded as UTF-8 text;
        // every other subtype is returned as bytes.
        QByteArray data = readBlob(id);
        if (f.subType == 1)
            return QString::fromUtf8(data);
        return data;
    }
    case SQL_BOOLEAN: return *p != 0;
    default: return {};
    }
}

// ---- Statement::Private ---------------------------------------------------

Statement::Private::~Private()
{
    release();
}

void Statement::Private::prepare()
{
    Firebird::IAttachment *a = att->live();
    Firebird::ITransaction *tr = transaction->d()->live();
    const QByteArray text = sql.toUtf8();
    fb::Status st;
    // Prepared in dialect 3, with the metadata fetched along with the prepare.
    handle = a->prepare(&st, tr, unsigned(text.size()), text.constData(), 3,
                        Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    // The message and the SQL are built only when tracing is on, and the trace is written before
    // check() throws.
    if (st.failed() && Trace::isOn())
        Trace::emitEvent(TraceEvent::Kind::Error, fb::toDbError(&st).message() + QLatin1Char('\n') + sql);
    att->check(st);
    // The statement enters the attachment's list only after a successful prepare; release() takes
    // it out.
    att->statements.push_back(this);
    Trace::emitEvent(TraceEvent::Kind::Prepare, sql);

    kind = kindOf(handle->getType(&st));
    Firebird::IMessageMetadata *declared = handle->getInputMetadata(&st);
    att->check(st);
    declaredParams = layoutOf(declared, *att);
    declared->release();
    // bound gets one slot per declared parameter. inLayout is cleared so that the next buildInput
    // builds new input metadata.
    bound.resize(qsizetype(declaredParams.size()));
    inLayout.clear();

    outMeta = handle->getOutputMetadata(&st);
    att->check(st);
    outLayout = layoutOf(outMeta, *att);
    columns.clear();
    columns.reserve(outLayout.size());
    for (unsigned i = 0; i < outLayout.size(); ++i) {
        Column c;
        c.name = QString::fromUtf8(outMeta->getAlias(&st, i));
        c.field = QString::fromUtf8(outMeta->getField(&st, i));
        c.relation = QString::fromUtf8(outMeta->getRelation(&st, i));
        c.nullable = outMeta->isNullable(&st, i);
        att->check(st);
        const FieldLayout &f = outLayout[i];
        c.type = fieldTypeOf(f);
        c.scale = -f.scale;
        // Text length is in characters. For UTF8 the byte length is divided by 4, so a byte length
        // of 40 gives 10. OCTETS text and every other type keep their byte length. Scale is stored
        // as a positive count: -2 becomes 2.
        c.octets = f.charSet == CharsetOctets && isText(f.sqlType);
        c.length = isText(f.sqlType) && !c.octets ? int(f.byteLength / (f.charSet == CharsetUtf8 ? 4 : 1))
                                                   : int(f.byteLength);
        columns.push_back(c);
    }
    // One output buffer serves every row. Each fetch overwrites it, so an earlier row's values are
    // gone after the next fetch.
    outBuffer = QByteArray(qsizetype(outMeta->getMessageLength(&st)), '\0');
    att->check(st);
    hasRow = false;
}

void Statement::Private::closeCursor(bool graceful)
{
    if (!cursor)
        return;
    // A graceful close asks the server to close the cursor, and only releases it locally if that
    // fails. A non-graceful close only releases it. Either way, the fetch count is traced and the
    // statement leaves the transaction's cursor list.
    if (graceful) {
        fb::Status st;
        cursor->close(&st);
        if (st.failed())
            cursor->release();
    } else {
        cursor->release();
    }
    cursor = nullptr;
    hasRow = false;
    Trace::emitEvent(TraceEvent::Kind::Fetch, sql, {}, fetched);
    if (cursorTransaction) {
        auto &list = cursorTransaction->cursors;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        cursorTransaction = nullptr;
    }
}

void Statement::Private::release()
{
    // The server is asked to close and free only while the attachment has a handle and is not
    // lost. Otherwise the cursor and statement handles are only released locally. The cursor goes
    // first, then the metadata, then the statement handle.
    const bool alive = att && att->handle && !att->lost;
    closeCursor(alive);
    if (inMeta) {
        inMeta->release();
        inMeta = nullptr;
    }
    inLayout.clear();
    if (outMeta) {
        outMeta->release();
        outMeta = nullptr;
    }
    if (handle) {
        fb::Status st;
        if (alive)
            handle->free(&st);
        if (!alive || st.failed())
            handle->release();
        handle = nullptr;
    }
    if (att) {
        auto &list = att->statements;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

ISC_QUAD Statement::Private::writeBlob(Firebird::ITransaction *tr, const QByteArray &data) const
{
    fb::Status st;
    ISC_QUAD id{};
    Firebird::IBlob *blob = att->live()->createBlob(&st, tr, &id, 0, nullptr);
    att->check(st);
    // Data is written in 32 KB segments, and an empty array gives an empty blob. On a failure the
    // blob is released before check() throws.
    constexpr qsizetype Segment = 32768;
    for (qsizetype pos = 0; pos < data.size(); pos += Segment) {
        const qsizetype n = std::min(Segment, data.size() - pos);
        blob->putSegment(&st, unsigned(n), data.constData() + pos);
        if (st.failed()) {
            blob->release();
            att->check(st);
        }
    }
    blob->close(&st);
    if (st.failed()) {
        blob->release();
        att->check(st);
    }
    return id;
}

QByteArray Statement::Private::readBlob(const ISC_QUAD &id) const
{
    // While a cursor is open, the blob is read through the cursor's transaction; otherwise through
    // the statement's current one.
    Transaction::Private *t = cursorTransaction ? cursorTransaction : transaction->d();
    if (!t->handle)
        throw DbError::make(-901, DbError::BadTransactionHandle,
                            QStringLiteral("a BLOB can be read only while its transaction is active"));
    fb::Status st;
    ISC_QUAD blobId = id;
    Firebird::IBlob *blob = att->live()->openBlob(&st, t->handle, &blobId, 0, nullptr);
    att->check(st);
    QByteArray out;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means the segment was larger than the chunk and continues in the next
        // call; both results append what came. NO_DATA ends the loop, and any other result
        // releases the blob and throws.
        if (r == Firebird::IStatus::RESULT_OK || r == Firebird::IStatus::RESULT_SEGMENT) {
            out.append(chunk, got);
            continue;
        }
        if (r == Firebird::IStatus::RESULT_NO_DATA)
            break;
        blob->release();
        att->check(st);
    }
    blob->close(&st);
    if (st.failed())
        blob->release();
    return out;
}

void Statement::Private::buildInput(Firebird::ITransaction *tr)
{
    const qsizetype n = qsizetype(declaredParams.size());
    // The input message is shaped by the bound values, not by the declaration. want starts as a
    // copy of the declared layout, and each non-null value overrides the type, so a Null keeps the
    // declared type. Int binds as BIGINT, and a Decimal as BIGINT at its own scale.
    std::vector<FieldLayout> want(declaredParams);
    std::vector<QByteArray> bytes(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const FieldLayout &decl = declaredParams[size_t(i)];
        FieldLayout &w = want[size_t(i)];
        const Value &v = bound[i];
        const bool blob = decl.sqlType == SQL_BLOB;
        const auto setType = [&w](unsigned type, unsigned len, int scale = 0) {
            w.sqlType = type;
            w.subType = 0;
            w.byteLength = len;
            w.scale = scale;
            w.charSet = 0;
        };
        switch (v.type()) {
        case Value::Type::Null: break;
        case Value::Type::Bool: setType(SQL_BOOLEAN, 1); break;
        case Value::Type::Int: setType(SQL_INT64, 8); break;
        case Value::Type::Decimal: setType(SQL_INT64, 8, -v.get<Decimal>()->scale()); break;
        case Value::Type::Double: setType(SQL_DOUBLE, 8); break;
        case Value::Type::Date: setType(SQL_TYPE_DATE, 4); break;
        case Value::Type::Time: setType(SQL_TYPE_TIME, 4); break;
        case Value::Type::DateTime: setType(SQL_TIMESTAMP, 8); break;
        case Value::Type::Text:
        case Value::Type::Bytes: {
            bytes[size_t(i)] = v.type() == Value::Type::Text ? v.get<QString>()->toUtf8() : *v.get<QByteArray>();
            // A BLOB parameter keeps its declared type; its bytes are written as a blob in the
            // second pass.
            if (blob)
                break; // written as a BLOB of the declared kind
            const unsigned len = unsigned(bytes[size_t(i)].size());
            if (len > MaxVarcharBytes)
                throw DbError::make(-802, DbError::ArithmeticException,
                                    QStringLiteral("string right truncation: a text of %1 bytes for parameter %2")
                                        .arg(len)
                                        .arg(i + 1));
            // Bytes go as OCTETS only where the parameter is declared OCTETS; other bytes and all
            // text go as UTF8 VARCHAR. When the declared text has that same charset, the room is
            // at least its declared length: 10 bytes for a 400-byte UTF8 declaration get 400, not
            // 32.
            const bool octets = v.type() == Value::Type::Bytes && decl.charSet == CharsetOctets;
            unsigned room = roundUpLength(len);
            if (isText(decl.sqlType) && decl.charSet == (octets ? CharsetOctets : CharsetUtf8))
                room = std::max(room, decl.byteLength);
            setType(SQL_VARYING, room);
            w.charSet = octets ? CharsetOctets : CharsetUtf8;
            break;
        }
        }
    }

    // Metadata is rebuilt only when some parameter's shape differs from the last call's. Values of
    // the same kinds and similar lengths therefore reuse inMeta and inBuffer.
    bool same = inMeta && inLayout.size() == want.size();
    for (size_t i = 0; same && i < want.size(); ++i)
        same = sameShape(inLayout[i], want[i]);
    fb::Status st;
    if (!same) {
        Firebird::IMessageMetadata *declared = handle->getInputMetadata(&st);
        att->check(st);
        Firebird::IMetadataBuilder *builder = declared->getBuilder(&st);
        declared->release();
        att->check(st);
        for (unsigned i = 0; i < want.size(); ++i) {
            const FieldLayout &w = want[i];
            // The "| 1" sets the nullable flag, so every parameter can carry NULL.
            builder->setType(&st, i, w.sqlType | 1);
            builder->setSubType(&st, i, w.subType);
            builder->setLength(&st, i, w.byteLength);
            builder->setScale(&st, i, w.scale);
            builder->setCharSet(&st, i, w.charSet);
            if (st.failed()) {
                builder->release();
                att->check(st);
            }
        }
        Firebird::IMessageMetadata *meta = builder->getMetadata(&st);
        builder->release();
        att->check(st);
        if (inMeta)
            inMeta->release();
        inMeta = meta;
        // Offsets are read back from the built metadata, since the builder lays out the message.
        inLayout = layoutOf(inMeta, *att);
        inBuffer = QByteArray(qsizetype(inMeta->getMessageLength(&st)), '\0');
        att->check(st);
    }

    unsigned char *buf = reinterpret_cast<unsigned char *>(inBuffer.data());
    for (qsizetype i = 0; i < n; ++i) {
        const FieldLayout &f = inLayout[size_t(i)];
        const Value &v = bound[i];
        // The null flag is -1 for NULL and 0 otherwise. It is written for every parameter because
        // the buffer is reused between calls.
        short nullFlag = v.isNull() ? -1 : 0;
        std::memcpy(buf + f.nullOffset, &nullFlag, sizeof nullFlag);
        unsigned char *p = buf + f.offset;
        switch (v.type()) {
        case Value::Type::Null: break;
        case Value::Type::Bool: *p = *v.get<bool>() ? 1 : 0; break;
        case Value::Type::Int: {
            const ISC_INT64 x = *v.get<qint64>();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Value::Type::Decimal: {
            const ISC_INT64 x = v.get<Decimal>()->units();
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case Value::Type::Double: std::memcpy(p, v.get<double>(), sizeof(double)); break;
        case Value::Type::Date: {
            const ISC_DATE d = fb::encodeDate(*v.get<QDate>());
            std::memcpy(p, &d, sizeof d);
            break;
        }
        case Value::Type::Time: {
            const ISC_TIME t = fb::encodeTime(*v.get<QTime>());
            std::memcpy(p, &t, sizeof t);
            break;
        }
        case Value::Type::DateTime: {
            ISC_TIMESTAMP ts{fb::encodeDate(v.toDate()), fb::encodeTime(v.toTime())};
            std::memcpy(p, &ts, sizeof ts);
            break;
        }
        case Value::Type::Text:
        case Value::Type::Bytes: {
            const QByteArray &b = bytes[size_t(i)];
            // A blob is created in the executing transaction before the statement runs, and only
            // its id goes into the message. Text goes as a two-byte length and then its bytes,
            // which fit because the room is at least the length.
            if (f.sqlType == SQL_BLOB) {
                const ISC_QUAD id = writeBlob(tr, b);
                std::memcpy(p, &id, sizeof id);
            } else {
                const ISC_USHORT len = ISC_USHORT(b.size());
                std::memcpy(p, &len, sizeof len);
                std::memcpy(p + 2, b.constData(), size_t(b.size()));
            }
            break;
        }
        }
    }
}

void Statement::Private::execute()
{
    if (!handle) {
        if (sql.isEmpty())
            throw DbError::make(-901, 0, QStringLiteral("no statement to run"));
        // A statement without a handle is prepared again from its SQL. One built with the default
        // constructor has no SQL and throws.
        prepare(); // prepared again after the attachment was reopened
    }
    // A cursor left open by an earlier run is closed before the new input is built.
    closeCursor(true);
    Transaction::Private *t = transaction->d();
    Firebird::ITransaction *tr = t->live();
    buildInput(tr);
    if (Trace::isOn())
        Trace::emitEvent(TraceEvent::Kind::Execute, sql, bound);
    fb::Status st;
    affected = 0;
    hasRow = false;
    // A select opens a cursor, records its transaction and joins that transaction's cursor list;
    // fetched counts rows for the trace written on close. Any other kind runs at once. If it has
    // output columns, its single row lands in outBuffer and hasRow is set. affected becomes -1
    // when the count cannot be read.
    if (kind == Statement::Kind::Select || kind == Statement::Kind::SelectForUpdate) {
        cursor = handle->openCursor(&st, tr, inMeta, inBuffer.data(), outMeta, 0);
        if (st.failed() && Trace::isOn())
            Trace::emitEvent(TraceEvent::Kind::Error, fb::toDbError(&st).message());
        att->check(st);
        cursorTransaction = t;
        t->cursors.push_back(this);
        fetched = 0;
        return;
    }
    handle->execute(&st, tr, inMeta, inBuffer.data(), columns.empty() ? nullptr : outMeta,
                    columns.empty() ? nullptr : outBuffer.data());
    if (st.failed() && Trace::isOn())
        Trace::emitEvent(TraceEvent::Kind::Error, fb::toDbError(&st).message());
    att->check(st);
    hasRow = !columns.empty();
    affected = qint64(handle->getAffectedRecords(&st));
    if (st.failed())
        affected = -1;
}

bool Statement::Private::fetch()
{
    if (!cursor)
        return false;
    fb::Status st;
    // fetchNext fills outBuffer. At the end of the data the cursor is closed at once, and an error
    // throws through check().
    const int r = cursor->fetchNext(&st, outBuffer.data());
    if (r == Firebird::IStatus::RESULT_OK) {
        hasRow = true;
        ++fetched;
        return true;
    }
    if (r == Firebird::IStatus::RESULT_NO_DATA) {
        closeCursor(true);
        return false;
    }
    att->check(st);
    return false;
}

// ---- Statement ------------------------------------------------------------

Statement::Statement() : m_d(std::make_unique<Private>()) {}

Statement::Statement(Transaction &transaction, const QString &sql) : m_d(std::make_unique<Private>())
{
    // Only the transaction's address is kept, so the transaction must outlive the statement or be
    // replaced through setTransaction.
    m_d->att = transaction.d()->att;
    m_d->transaction = &transaction;
    m_d->sql = sql;
    m_d->prepare();
}

Statement::~Statement() = default;
Statement::Statement(Statement &&other) noexcept = default;
Statement &Statement::operator=(Statement &&other) noexcept = default;

bool Statement::isPrepared() const { return m_d->handle != nullptr; }
const QString &Statement::sql() const { return m_d->sql; }
Statement::Kind Statement::kind() const { return m_d->kind; }
Transaction *Statement::transaction() const { return m_d->transaction; }

void Statement::setTransaction(Transaction &transaction)
{
    // A switch is allowed only within the same attachment. An open cursor is closed first, since
    // it runs in the old transaction.
    if (transaction.d()->att != m_d->att)
        throw DbError::make(-901, DbError::BadTransactionHandle,
                            QStringLiteral("the transaction belongs to another attachment"));
    m_d->closeCursor(true);
    m_d->transaction = &transaction;
}

int Statement::paramCount() const { return int(m_d->declaredParams.size()); }

Statement &Statement::bind(int index, const Value &value)
{
    // Indexes start at 0, the message counts from 1: index 2 with two parameters reads "parameter
    // 3 of 2".
    if (index < 0 || index >= paramCount())
        throw DbError::make(-804, 335544583,
                            QStringLiteral("parameter %1 of %2 does not exist").arg(index + 1).arg(paramCount()));
    m_d->bound[index] = value;
    return *this;
}

void Statement::clearBindings()
{
    for (Value &v : m_d->bound)
        v = Value();
}

Statement &Statement::execute()
{
    m_d->execute();
    return *this;
}

bool Statement::fetch() { return m_d->fetch(); }
void Statement::close() { m_d->closeCursor(true); }
bool Statement::isOpen() const { return m_d->cursor != nullptr; }
qint64 Statement::affectedRows() const { return m_d->affected; }
int Statement::columnCount() const { return int(m_d->columns.size()); }
const Column &Statement::column(int index) const { return m_d->columns.at(size_t(index)); }

int Statement::columnIndex(QStringView name) const
{
    for (size_t i = 0; i < m_d->columns.size(); ++i) {
        // Column names are compared without case, and the first match wins.
        if (name.compare(m_d->columns[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool Statement::isNull(int index) const
{
    // Before the first row, and after the cursor ends, every column reads as NULL and value()
    // returns an empty Value.
    if (!m_d->hasRow)
        return true;
    const FieldLayout &f = m_d->outLayout.at(size_t(index));
    return *reinterpret_cast<const short *>(m_d->outBuffer.constData() + f.nullOffset) != 0;
}

Value Statement::value(int index) const
{
    if (!m_d->hasRow)
        return {};
    return decodeField(m_d->outLayout.at(size_t(index)),
                       reinterpret_cast<const unsigned char *>(m_d->outBuffer.constData()),
                       [this](const ISC_QUAD &id) { return m_d->readBlob(id); });
}

Value Statement::value(QStringView name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        noSuchColumn(name);
    return value(i);
}

} // namespace db
