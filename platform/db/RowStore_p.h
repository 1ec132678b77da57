#pragma once

// Private to platform/db: the rows a data set has fetched, packed as they
// came from the server and decoded only when a value is asked for, so that a
// long list costs little more than the fetch itself.

#include "platform/db/Internal_p.h"

#include <memory>
#include <vector>

namespace db {

class RowStore
{
public:
    // The layout of the select's output message.
    void reset(const std::vector<FieldLayout> &messageLayout);
    void clear();

    // Packs the row of a message buffer; the result stays valid until clear().
    const unsigned char *pack(const unsigned char *message);

    [[nodiscard]] int fieldCount() const { return int(m_layout.size()); }
    [[nodiscard]] bool isNull(const unsigned char *row, int field) const;
    // A blob is read through `readBlob` (the store keeps its id).
    [[nodiscard]] Value value(const unsigned char *row, int field, const BlobReader &readBlob) const;
    [[nodiscard]] bool isBlob(int field) const { return m_layout[size_t(field)].sqlType == SQL_BLOB; }

private:
    unsigned char *allocate(size_t bytes);

    // The packed form: an offset per field (0 for NULL) and the data behind;
    // CHAR is stored without its padding in the VARCHAR form.
    std::vector<FieldLayout> m_message;
    std::vector<FieldLayout> m_layout;
    std::vector<std::unique_ptr<unsigned char[]>> m_chunks;
    size_t m_used = 0;
    size_t m_capacity = 0;
};

} // namespace db
