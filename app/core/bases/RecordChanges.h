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
// The values of the current record's data fields, in field order: what a
// record held at one moment, to tell later whether it was touched.
[[nodiscard]] QList<db::Value> RecordValues(const db::DataSet &dataSet);
