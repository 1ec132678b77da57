#pragma once

#include "app/core/bases/BillDocument.h"

namespace db {
class DataSet;
}

// What a save refuses of any bill because it could not be booked right,
// read from the bill type and the descriptor rather than written per
// window. The database refuses the same at approval; this is the clerk's
// first word, naming the goods or the bill:
// - a bill without a date ("日期不能为空");
// - a goods line below zero on a bill that moves stock in, out or between
//   warehouses (only a stocktake's difference has a sign of its own);
// - lines taking a source line of a stock bill (a delivery, a receipt, a
//   requisition...) beyond what is still open there; order lines may be
//   exceeded;
// - money lines taking a bill's settled amount beyond its amount or below
//   nothing settled.
// A refused line becomes the current one.
class BillRefusals
{
public:
    [[nodiscard]] static bill::Outcome check(BillDocument &document);
    // A bill without a date, the first thing a save refuses, before any
    // rule of the bill asks for its other boxes or lines.
    [[nodiscard]] static bill::Outcome undated(db::DataSet &master);

    // Labels the master's and the lines' fields as the window shows them
    // (lookups, header boxes, line columns), so that a value a field
    // refuses names its box or column.
    static void labelFields(const bill::Descriptor &descriptor, db::DataSet &master, db::DataSet &lines);
};
