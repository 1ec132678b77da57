#pragma once

#include <QAction>
#include <QObject>

#include "app/core/bases/Tfrm_BaseQry.h"
#include "support/WaitUntil.h"

namespace apptest {

// Runs a report window's find and waits for its end; true when it brought its rows.
inline bool RunReportFind(Tfrm_BaseQry &w, int timeoutMs)
{
    bool ended = false, ok = false;
    auto c = QObject::connect(&w, &Tfrm_BaseQry::findEnded, [&](bool succeeded) {
        ended = true;
        ok = succeeded;
    });
    w.act_find->trigger();
    testsupport::waitUntil([&] { return ended; }, timeoutMs);
    QObject::disconnect(c);
    return ended && ok;
}

} // namespace apptest
