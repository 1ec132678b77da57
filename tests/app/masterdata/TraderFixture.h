#pragma once

#include <QString>
#include <QStringList>

#include "app/core/admin/AdminFixture.h"
#include "app/core/bases/SmsToListHook.h"
#include "app/core/mainwindow/VelloqApi.h"
#include "platform/win/Gbk.h"

namespace tradertest {

// What reached the mail library and the SMS window.
struct Sent
{
    int mails = 0;
    QString to, bcc, mode;
    int smsWindows = 0;
    QStringList phones, names;
};
inline Sent g_sent;

inline void recordMail(win::WindowHandle, const char *to, const char *bcc, const char *, const char *mode)
{
    ++g_sent.mails;
    g_sent.to = win::Gbk::toUnicode(to);
    g_sent.bcc = win::Gbk::toUnicode(bcc);
    g_sent.mode = win::Gbk::toUnicode(mode);
}

// The account set open as the administrator with the areas 华东 (900, code
// "01") > 上海 (901, "0101") and their sibling 华东沿海 (902, "011", whose code
// begins like 华东's), and the traders 910 "C1" (customer in 华东), 911 "C2"
// (customer in 上海), 912 "C3" (customer in 华东沿海) and 913 "S1" (supplier
// in 华东). Mail and SMS are recorded in g_sent.
class TraderFixture : public admintest::AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        m_savedVelloq = velloq();
        velloq().SendMail = recordMail;
        g_sent = {};
        SmsToListHook::setOpener([](const QStringList &phones, const QStringList &names) {
            ++g_sent.smsWindows;
            g_sent.phones = phones;
            g_sent.names = names;
        });
        const struct
        {
            int id, parent;
            const char *code, *name;
        } areas[] = {{900, 0, "01", "华东"}, {901, 900, "0101", "上海"}, {902, 0, "011", "华东沿海"}};
        for (const auto &a : areas)
            execAccountSet(QStringLiteral("insert into BAS_AREAINF (AREAID, PARENTID, CODE, NAME) values (?, ?, ?, ?)"),
                           {a.id, a.parent ? db::Value(a.parent) : db::Value(), QString::fromUtf8(a.code),
                            QString::fromUtf8(a.name)});
        const struct
        {
            int id;
            const char *code, *name;
            int client, area;
        } traders[] = {{910, "C1", "甲公司", 1, 900}, {911, "C2", "乙公司", 1, 901}, {912, "C3", "丙公司", 1, 902},
                       {913, "S1", "丁公司", 0, 900}};
        for (const auto &t : traders)
            execAccountSet(QStringLiteral("insert into BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR, AREAID, "
                                          "CLOSED, INUSED) values (?, ?, ?, ?, ?, ?, 0, 0)"),
                           {t.id, QString::fromUtf8(t.code), QString::fromUtf8(t.name), t.client, 1 - t.client, t.area});
    }
    void TearDown() override
    {
        SmsToListHook::setOpener({});
        velloq() = m_savedVelloq;
        AdminFixture::TearDown();
    }
    void setTrader(int id, const char *column, const db::Value &value)
    {
        execAccountSet(QStringLiteral("update BAS_COMPANY set %1=? where TRADERID=?").arg(QLatin1String(column)), {value, id});
    }

private:
    VelloqApi m_savedVelloq;
};

} // namespace tradertest
