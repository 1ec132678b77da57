#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The dialog of an option (BAS_DATALIB) of the kind its opener names in
// TableName ("20", "21", "100"): a code and a name, each unique within the
// kind, also against the typed text in lower case. A new option takes the
// largest ID of the table plus 1.
class Tfrm_CUSTITEMAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_CUSTITEMAddtion(QWidget *owner = nullptr, int id = 0);

    bool ValidateRecord() override;
};
