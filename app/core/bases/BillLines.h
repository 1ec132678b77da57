#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "app/core/bases/BillDescriptor.h"

class Tfrm_Base0003;

namespace db {
class DataSet;
}

// The rules of a bill's lines as the descriptor gives them, over the master
// and line data sets of a bill document, reading through the document's data
// module: what a line takes from its goods, what a save writes into the
// lines and the master, and whether the stock on hand covers the lines.
class BillLines
{
public:
    // After the goods of the line being edited changed: its code, name,
    // size (规格), colour, second name, units and units per package
    // (PERNUM); unless the descriptor wants the texts alone, the default
    // price when it has none and a starting quantity (1 loose, no packages),
    // as far as the line has those fields.
    static void fillGoods(Tfrm_Base0003 &dm, const bill::Descriptor &descriptor, const db::DataSet &master,
                          db::DataSet &line);

    // Before a save: every line numbered from 1 in grid order, given the
    // bill's key, the master field the descriptor names and 0 in its empty
    // zero fields (only lines that differ are written); the master's total
    // of the line amounts (when it has lines) and 0 in its empty zero
    // fields. The master is being edited.
    static void prepareForSave(const bill::Descriptor &descriptor, db::DataSet &master, db::DataSet &lines);

    // Why the lines cannot be saved as they stand: a line without the price
    // the descriptor asks for, or a line naming a bill that an earlier line
    // settles already (named by its number). That line becomes the current
    // one. nullopt when they can.
    [[nodiscard]] static std::optional<QString> saveRefusal(const bill::Descriptor &descriptor, db::DataSet &lines);

    // The code of the first goods whose lines in one warehouse (the line's,
    // else the bill's) together need more than the stock on hand there; a
    // goods without a stock row has none. nullopt when the stock covers all.
    [[nodiscard]] static std::optional<QString> stockShortage(Tfrm_Base0003 &dm, const bill::Descriptor &descriptor,
                                                              const db::DataSet &master, db::DataSet &lines);

    // The first line whose price lies below its goods' reference sale price
    // (when that is above 0); lines without goods or price pass.
    [[nodiscard]] static std::optional<int> belowReferencePrice(Tfrm_Base0003 &dm, const bill::Descriptor &descriptor,
                                                                const db::DataSet &lines);

    // Insert, update and delete statements of `table` (keyed by BILLID and
    // ITEMNO) writing exactly `columns`, for lines read by a select that
    // also shows what they name; no refresh.
    static void setStatements(db::DataSet &lines, const QString &table, const QStringList &columns);

    // The grid column of a list column: field, title, width, footer (with
    // its text) and the login's decimals.
    [[nodiscard]] static grid::GridColumn gridColumn(const bill::ListColumn &column);
};
