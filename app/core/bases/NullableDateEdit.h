#pragma once

#include "platform/ui/DateBox.h"

// The date box of a report's or a finder's conditions: empty until the
// operator fills it (see ui::DateBox).
class NullableDateEdit : public ui::DateBox
{
    Q_OBJECT
public:
    using ui::DateBox::DateBox;
};
