#pragma once

// What a record routine did. The values are the ones the windows have
// always compared with: 6 and 7 are the answers "是" and "否".
enum class RecordResult : int {
    Declined = -1, // the operator said no
    NotDone = 0,   // refused (the error was shown), nothing chosen, or nothing to ask
    Done = 1,      // saved, deleted or cancelled
    Save = 6,      // the operator wants the unsaved record saved; the caller saves
    Dropped = 7,   // the operator dropped the unsaved changes
};
