/*
 * Keeps dependent fields of the record being edited in step. The constructor routes the data set's
 * valueChanged signal to changed(), which looks up the handlers that on() stored under the field's
 * upper-case name and runs them in order. m_running holds the names whose handlers are running, so
 * a handler that sets its own field does not re-enter them, and the name is cleared even when a
 * handler throws. The add… helpers register the quantity and amount couplings and write computed
 * figures through setComputed, so a DbError raised while computing names the target field.
 */
#include "app/core/bases/FieldRules.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"

namespace {

// An empty value reads as a default Decimal, which the rules here treat as 0.
db::Decimal orZero(const db::DataSet &ds, const QString &field)
{
    const db::Value v = ds.value(field);
    return v.isNull() ? db::Decimal() : v.toDecimal();
}

// The places of a numeric field (4 where the field holds no scale).
int placesOf(const db::DataSet &ds, const QString &field)
{
    const int i = ds.fieldIndex(field);
    // A field that is missing (index -1) or not Numeric also gives 4; a Numeric field of scale 2
    // gives 2.
    return i >= 0 && ds.field(i).type == db::FieldType::Numeric ? ds.field(i).scale : 4;
}

// Sets `field` to what `compute` gives; a figure beyond what the field can
// hold is refused naming the field (the operator's value then goes back,
// see DataSetModel), never left half done.
template<typename Compute>
void setComputed(db::DataSet &ds, const QString &field, Compute compute)
{
    db::Value v;
    try {
        // The computation runs before anything is written, so a failure leaves the field as it
        // was.
        v = compute();
    } catch (db::DbError &e) {
        const int i = ds.fieldIndex(field);
        // An error that already names a field keeps it; one naming none gets the target's name and
        // display label, when the target exists.
        if (e.fieldName().isEmpty() && i >= 0)
            e.setField(ds.field(i).name, ds.field(i).displayLabel);
        // A bare rethrow passes on the same caught object, now carrying the field set above.
        throw;
    }
    ds.setValue(field, v);
}

} // namespace

FieldRules::FieldRules(db::DataSet *dataSet, QObject *parent) : QObject(parent), m_dataSet(dataSet)
{
    // The row is ignored; only the field index matters, and changed() checks its range.
    connect(dataSet, &db::DataSet::valueChanged, this, [this](int, int field) { changed(field); });
}

void FieldRules::on(const QString &fields, Handler handler)
{
    // For example, "D_PAKAGE; pakageqty" gives the keys "D_PAKAGE" and "PAKAGEQTY". Registering
    // the same handler twice makes it run twice.
    for (const QString &f : fields.split(u';', Qt::SkipEmptyParts))
        m_handlers[f.trimmed().toUpper()].append(handler);
}

void FieldRules::changed(int field)
{
    // Values set while the data set is not being edited run no rules.
    if (!m_dataSet || !m_dataSet->isEditing() || field < 0 || field >= m_dataSet->fieldCount())
        return;
    const QString name = m_dataSet->field(field).name.toUpper();
    const auto it = m_handlers.constFind(name);
    // If A's handler sets B and B's handler sets A, the second change of A is skipped here, which
    // ends the cycle.
    if (it == m_handlers.constEnd() || m_running.contains(name))
        return;
    m_running.insert(name);
    // The name is removed on every exit, so a throwing handler does not mute its field for later
    // changes.
    try {
        for (const Handler &h : *it)
            h(*m_dataSet);
    } catch (...) {
        m_running.remove(name);
        throw;
    }
    m_running.remove(name);
}

void FieldRules::addPackageQuantity(const QString &packages, const QString &perPackage, const QString &loose,
                                    const QString &quantity)
{
    on(packages + u';' + perPackage + u';' + loose, [=](db::DataSet &ds) {
        // Filling an empty part sets that field, which re-enters this handler through that field's
        // entry; by then nothing is empty, so it computes and returns.
        for (const QString &f : {packages, perPackage, loose}) {
            if (ds.isNull(f))
                ds.setValue(f, db::Decimal());
        }
        setComputed(ds, quantity, [&] {
            // Example: 3 packages × 12 per package, rounded to the quantity's places, plus 5 loose
            // gives 41. The loose part is added after that rounding.
            return db::Value(orZero(ds, packages).multiplied(orZero(ds, perPackage), placesOf(ds, quantity))
                             + orZero(ds, loose));
        });
    });
}

void FieldRules::addLooseQuantity(const QString &packages, const QString &perPackage, const QString &loose,
                                  const QString &quantity)
{
    on(quantity, [=](db::DataSet &ds) {
        if (ds.isNull(quantity))
            return;
        // Example: quantity 41 with 3 × 12 gives loose 5. Setting loose can start the package
        // rule, whose write to the quantity is skipped because the quantity's handlers are still
        // running.
        ds.setValue(loose, orZero(ds, quantity) - orZero(ds, packages) * orZero(ds, perPackage));
    });
}

void FieldRules::addAmount(const QString &amountField, const QString &priceField, const QString &quantityField,
                           const QString &priceCopy)
{
    on(priceField + u';' + quantityField, [=](db::DataSet &ds) {
        // Lines without an amount (a price list's) keep none.
        if (ds.fieldIndex(amountField) < 0)
            return;
        const db::Value price = ds.value(priceField);
        // The copy is written before the empty check, so an empty price is copied as empty.
        if (!priceCopy.isEmpty())
            ds.setValue(priceCopy, price);
        if (price.isNull())
            ds.setValue(amountField, db::Value());
        else
            setComputed(ds, amountField, [&] {
                // Example: price 2.50 × quantity 3 gives 7.50 at the amount's places; an empty
                // quantity gives 0.
                return db::Value(price.toDecimal().multiplied(orZero(ds, quantityField), placesOf(ds, amountField)));
            });
    });
}
