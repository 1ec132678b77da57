/*
 * Runs the mail centre's minute tick. Each call asks for receives for accounts with AutoPop on
 * whose interval divides Tag, saves every box on multiples of 15, then increments Tag.
 */
#include "mail/client/BackgroundReceive.h"

#include "mail/client/MailAccountSettings.h"

namespace {

constexpr int SaveEveryMinutes = 15;

} // namespace

BackgroundReceive::BackgroundReceive(const win::IniFile &userIni, Actions actions)
    : m_userIni(userIni), m_actions(std::move(actions))
{
}

void BackgroundReceive::Tick()
{
    const QStringList accounts = m_actions.accounts ? m_actions.accounts() : QStringList();
    for (const QString &account : accounts)
        if (MailAccountSettings::AutoPop(m_userIni, account)
            && Tag % MailAccountSettings::AutoPopMinutes(m_userIni, account) == 0 && m_actions.receive)
            m_actions.receive(account);
    // Tag 0 is excluded, so the first save comes at tick 15, not at the first tick.
    if (Tag != 0 && Tag % SaveEveryMinutes == 0 && m_actions.saveAll)
        m_actions.saveAll();
    ++Tag;
}
