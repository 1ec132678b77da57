// DataSet, third part: locate, lookup and the client-side filter.
// (DataSet.cpp holds opening, fetching, moving and fields; DataSetEditing.cpp
// editing and cached updates.)

#include "platform/db/DataSet.h"

#include "platform/db/DataSet_p.h"

namespace db {

namespace {

// Only Char, VarChar and TextBlob fields count as text for locate matching.
bool isTextType(FieldType t)
{
    return t == FieldType::Char || t == FieldType::VarChar || t == FieldType::TextBlob;
}

// A key as text for the lookup index: numbers compare by value.
QString keyText(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Null: return QStringLiteral("\x01");
    case Value::Type::Int:
    case Value::Type::Decimal:
    // The `n` and `s` prefixes keep the number 5 and the text "5" apart. A Double goes through
    // Decimal first, so it takes the same form as Int and Decimal keys.
    case Value::Type::Bool: return u'n' + v.toDecimal().normalized().toString();
    case Value::Type::Double: return u'n' + Decimal::fromDouble(v.toDouble()).normalized().toString();
    default: return u's' + v.toString();
    }
}

} // namespace

bool DataSet::locate(const QString &fieldName, const Value &value, LocateOptions options)
{
    return locate(QStringList{fieldName}, QList<Value>{value}, options);
}

// Search values are converted to each field's type, except for text fields. A missing value
// becomes null, because `QList::value` is used.
bool DataSet::locate(const QStringList &fields, const QList<Value> &values, LocateOptions options)
{
    d->requireActive();
    std::vector<int> idx;
    QList<Value> wanted;
    for (int i = 0; i < fields.size(); ++i) {
        const int f = d->fieldIndexOrThrow(fields[i]);
        idx.push_back(f);
        const Field &field = d->fields[f];
        wanted << (isTextType(field.type) ? values.value(i) : values.value(i).convertedTo(field.type, -1));
    }
    const bool ci = options.testFlag(CaseInsensitive);
    const auto matches = [&](const DataRow *row) {
        for (size_t i = 0; i < idx.size(); ++i) {
            const Value v = d->fieldValue(row, idx[i]);
            const Value &w = wanted[qsizetype(i)];
            // Null matches only null.
            if (v.isNull() || w.isNull()) {
                if (v.isNull() != w.isNull())
                    return false;
                continue;
            }
            // `PartialKey` means a prefix match and applies only to text fields; other fields
            // still compare whole.
            if (options.testFlag(PartialKey) && isTextType(d->fields[idx[i]].type)) {
                if (!v.toString().startsWith(w.toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive))
                    return false;
            } else if (Value::compare(v, w, ci) != 0) {
                return false;
            }
        }
        return true;
    };
    // The search starts at the first shown row, not the current one, and fetches another chunk
    // whenever it reaches the end. It fails only once a fetch brings no more rows.
    for (int row = 0;; ++row) {
        if (row >= int(d->shown.size()) && fetchMore(d->chunk) == 0)
            return false;
        if (matches(d->shown[size_t(row)])) {
            d->moveTo(row);
            d->atBof = d->atEof = false;
            return true;
        }
    }
}

Value DataSet::lookup(const QString &keyFields, const QList<Value> &keyValues, const QString &resultField)
{
    if (!isActive())
        return {};
    // All rows are fetched first, so the index covers the whole result. Rows hidden by the filter
    // are never indexed.
    fetchAll();
    Private::LookupIndex &index = d->lookupIndexes[keyFields.toUpper()];
    // One index is cached per upper-cased key list and is rebuilt when the data version has
    // changed.
    if (index.version != d->version || index.keys.isEmpty()) {
        index.keys.clear();
        index.rows.clear();
        for (const QString &k : keyFields.split(u';', Qt::SkipEmptyParts))
            index.keys << d->fieldIndexOrThrow(k);
        // Shown rows are walked from last to first, so among equal keys the earliest row is
        // inserted last and stays.
        for (auto it = d->shown.rbegin(); it != d->shown.rend(); ++it) {
            QString key;
            for (int k : index.keys)
                key += keyText(d->fieldValue(*it, k)) + u'\x02';
            index.rows.insert(key, *it); // the first row wins
        }
        index.version = d->version;
    }
    QString key;
    // Key values are joined the same way, so passing fewer values than key fields yields a key
    // that matches no row.
    for (const Value &v : keyValues)
        key += keyText(v) + u'\x02';
    const DataRow *row = index.rows.value(key);
    return row ? d->fieldValue(row, d->fieldIndexOrThrow(resultField)) : Value();
}

void DataSet::setFilter(const QString &expression)
{
    // When the set is active, field names are resolved to index and type now. A name with no field
    // is passed back as unresolved.
    FilterExpression f = FilterExpression::parse(expression);
    if (isActive()) {
        f.bind(
            [this](const QString &name) -> std::optional<FilterExpression::FieldRef> {
                const int i = fieldIndex(name);
                if (i < 0)
                    return std::nullopt;
                return FilterExpression::FieldRef{i, d->fields[i].type};
            },
            d->filterCaseInsensitive);
    }
    d->filterText = expression;
    d->filter = std::move(f);
    // The shown rows are rebuilt only while active, filtered and not resetting; otherwise the new
    // filter takes effect later.
    if (isActive() && d->filtered && !d->resetting) {
        d->ensureBrowse();
        d->rebuildShown();
    }
}

QString DataSet::filter() const { return d->filterText; }

void DataSet::setFiltered(bool on)
{
    if (d->filtered == on)
        return;
    // Switching on or off rebuilds the shown rows at once when active.
    d->filtered = on;
    if (isActive()) {
        d->ensureBrowse();
        d->rebuildShown();
    }
}

bool DataSet::isFiltered() const { return d->filtered; }

void DataSet::setFilterCaseInsensitive(bool on)
{
    d->filterCaseInsensitive = on;
    // The case setting is fixed when the filter is bound, so the filter is set again to rebind it.
    if (isActive() && !d->filterText.isEmpty())
        setFilter(d->filterText);
}

} // namespace db
