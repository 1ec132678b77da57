#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace win {
class IniFile;
}

// The mail centre's minute tick: every account with "AutoPop" on receives in
// the background at the first tick and then every "AutoPopInterval" minutes,
// and every box index is saved every 15 minutes. Tag counts the ticks from 0.
class BackgroundReceive
{
public:
    struct Actions
    {
        std::function<QStringList()> accounts;                 // the account names
        std::function<void(const QString &account)> receive;   // a background receive run
        std::function<void()> saveAll;                         // every box index
    };

    BackgroundReceive(const win::IniFile &userIni, Actions actions);

    // One tick: receives what is due, saves when due, counts the tick.
    void Tick();

    int Tag = 0;

private:
    const win::IniFile &m_userIni;
    Actions m_actions;
};
