#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

// "系统日誌": every row of the operation log, read-only, with the number of
// rows in the footer. Open to every operator (no module of its own); find,
// column settings and the exports work, the edit actions do nothing. The
// action "Excel" offers every export format; the Word export is the one
// export that writes no log row.
class Tfrm_sysLog : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_sysLog(QWidget *owner = nullptr, int id = 0);

    void CheckRights() override;
    void actExportWordExecute() override;
};
