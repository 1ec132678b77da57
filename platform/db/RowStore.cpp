/*
 * Keeps fetched rows in a packed form carved from large chunks. Each row is a table of 32-bit
 * offsets, one per field, followed by the field bytes. reset() takes the output message layout and
 * derives the stored layout, in which CHAR becomes VARCHAR because pack() stores it trimmed behind
 * a length. value() then decodes through decodeData with that stored layout. Packed rows stay
 * where they are until clear() or reset() drops the chunks.
 */
#include "platform/db/RowStore_p.h"

#include <cstring>

namespace db {

namespace {

constexpr size_t ChunkSize = 256 * 1024;

} // namespace

void RowStore::reset(const std::vector<FieldLayout> &messageLayout)
{
    clear();
    m_message = messageLayout;
    m_layout = messageLayout;
    for (FieldLayout &f : m_layout) {
        if (f.sqlType == SQL_TEXT)
            f.sqlType = SQL_VARYING; // padding removed when packed
    }
}

void RowStore::clear()
{
    m_chunks.clear();
    m_used = m_capacity = 0;
}

unsigned char *RowStore::allocate(size_t bytes)
{
    // Sizes round up to a multiple of 8, so 13 becomes 16 and each row starts 8-byte aligned
    // within its chunk. A request that does not fit opens a new chunk of at least ChunkSize, and
    // the rest of the old chunk stays unused. A row larger than ChunkSize gets a chunk of its own
    // size.
    bytes = (bytes + 7) & ~size_t(7);
    if (bytes > m_capacity - m_used) {
        // pack() writes every byte it reads back: no zeroing first.
        const size_t size = std::max(bytes, ChunkSize);
        m_chunks.push_back(std::make_unique_for_overwrite<unsigned char[]>(size));
        m_used = 0;
        m_capacity = size;
    }
    unsigned char *p = m_chunks.back().get() + m_used;
    m_used += bytes;
    return p;
}

const unsigned char *RowStore::pack(const unsigned char *message)
{
    const size_t n = m_message.size();
    // Sizes first, then one allocation per row.
    size_t total = n * sizeof(quint32);
    for (const FieldLayout &f : m_message) {
        if (*reinterpret_cast<const short *>(message + f.nullOffset))
            continue;
        const unsigned char *p = message + f.offset;
        if (f.sqlType == SQL_VARYING) {
            ISC_USHORT len;
            std::memcpy(&len, p, sizeof len);
            total += 2 + len;
        } else if (f.sqlType == SQL_TEXT) {
            total += 2 + f.byteLength;
        } else {
            total += f.byteLength;
        }
    }
    unsigned char *row = allocate(total);
    auto *offsets = reinterpret_cast<quint32 *>(row);
    size_t at = n * sizeof(quint32);
    for (size_t i = 0; i < n; ++i) {
        const FieldLayout &f = m_message[i];
        // The null indicator at nullOffset is nonzero for NULL. Such a field takes no data bytes
        // and gets offset 0.
        if (*reinterpret_cast<const short *>(message + f.nullOffset)) {
            offsets[i] = 0;
            continue;
        }
        offsets[i] = quint32(at);
        const unsigned char *p = message + f.offset;
        if (f.sqlType == SQL_VARYING) {
            ISC_USHORT len;
            std::memcpy(&len, p, sizeof len);
            std::memcpy(row + at, p, 2 + size_t(len));
            at += 2 + len;
        } else if (f.sqlType == SQL_TEXT) {
            ISC_USHORT len = ISC_USHORT(f.byteLength);
            // CHAR loses its trailing blanks except in charset 1, whose bytes are all kept. The
            // length written can therefore be shorter than the 2 + byteLength counted for it.
            if (f.charSet != 1) { // OCTETS keeps every byte
                while (len > 0 && p[len - 1] == ' ')
                    --len;
            }
            std::memcpy(row + at, &len, sizeof len);
            std::memcpy(row + at + 2, p, len);
            at += 2 + len;
        } else {
            std::memcpy(row + at, p, f.byteLength);
            at += f.byteLength;
        }
    }
    return row;
}

bool RowStore::isNull(const unsigned char *row, int field) const
{
    return reinterpret_cast<const quint32 *>(row)[field] == 0;
}

Value RowStore::value(const unsigned char *row, int field, const BlobReader &readBlob) const
{
    // The row's offset table is indexed by field number, and the stored layout tells decodeData
    // how to read the bytes at that offset.
    const quint32 offset = reinterpret_cast<const quint32 *>(row)[field];
    if (offset == 0)
        return {};
    return decodeData(m_layout[size_t(field)], row + offset, readBlob);
}

} // namespace db
