#pragma once

#include <QList>

#include "platform/db/Value.h"

namespace db {
class DataSet;
}

// What the record routines (EditRoutines.h) tell of a record not saved, for
// records that span several data sets (a bill and its lines).

// The question of AskSaveRecord alone: "该记录没有保存，是否保存？"; true
// when the operator wants the record saved.
[[nodiscard]] bool AskSaveQuestion();
// Whether the data set holds changes not saved: an edit that changed a
// value, or cached changes not yet applied.
[[nodiscard]] bool HasUnsavedChanges(const db::DataSet &dataSet);
// Drops the open edit and, with cached updates, every pending change (an
// inactive data set holds none).
void DropChanges(db::DataSet &dataSet);
// The values of the current record's data fields, in field order: what a
// record held at one moment, to tell later whether it was touched.
[[nodiscard]] QList<db::Value> RecordValues(const db::DataSet &dataSet);
