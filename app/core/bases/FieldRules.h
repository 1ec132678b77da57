#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

namespace db {
class DataSet;
}

// Rules that follow a change of a field of the record being edited: any
// number of handlers per field, run in the order they were added, whenever
// the field's value is set (by the operator or by another rule). A rule
// that sets the field it follows does not run itself again.
//
// The couplings every bill shares are written once here: the quantity of
// packages (and the loose pieces of a quantity typed), the amount of
// price × quantity.
class FieldRules : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(db::DataSet &)>;

    explicit FieldRules(db::DataSet *dataSet, QObject *parent = nullptr);

    // Adds a handler to each of the fields (names without case; ";" apart).
    void on(const QString &fields, Handler handler);

    // QUANTITY := D_PAKAGE × PAKAGEQTY + MODQTY, the three empty ones
    // becoming 0, whenever one of them changes (the names are the
    // descriptor's: SALQTY of SALD_PAKAGE, ...). Products are exact and
    // rounded once to the places of the field they go into; a figure the
    // field cannot hold throws DbError naming that field.
    void addPackageQuantity(const QString &packages = QStringLiteral("D_PAKAGE"),
                            const QString &perPackage = QStringLiteral("PAKAGEQTY"),
                            const QString &loose = QStringLiteral("MODQTY"),
                            const QString &quantity = QStringLiteral("QUANTITY"));
    // MODQTY := QUANTITY - D_PAKAGE × PAKAGEQTY, the empty parts counting
    // 0, whenever the quantity is set (a quantity typed keeps its parts
    // true).
    void addLooseQuantity(const QString &packages, const QString &perPackage, const QString &loose,
                          const QString &quantity);
    // AMOUNT := PRICE × QUANTITY rounded to the amount field's places (4
    // where it has none; empty while the price is empty), whenever the price
    // or the quantity changes; a price copy field, when named, takes the
    // price each time.
    void addAmount(const QString &amountField = QStringLiteral("AMOUNT"),
                   const QString &priceField = QStringLiteral("PRICE"),
                   const QString &quantityField = QStringLiteral("QUANTITY"), const QString &priceCopy = {});

private:
    void changed(int field);

    QPointer<db::DataSet> m_dataSet;
    QHash<QString, QList<Handler>> m_handlers; // by field name in upper case
    QSet<QString> m_running;
};
