#pragma once

#include "TraderFixture.h"
#include "platform/win/Gbk.h"

namespace tradertest {

// The traders of TraderFixture with contact records of trader 910: 920 by the
// administrator (OPID 1) on 2026-12-01, plain text, contact "王一"; 921 by
// the administrator on 2026-12-03, HTML, contact "王二", with the attachments
// "../../x.sh" and "a.pdf"; 922 by operator 7 on 2026-12-05.
class ContactFixture : public TraderFixture
{
protected:
    void SetUp() override
    {
        TraderFixture::SetUp();
        const struct
        {
            int id, op;
            const char *date, *man, *title, *content;
            int bodyType;
        } records[] = {{920, 1, "2026-12-01 09:00", "王一", "拜访", "面谈价格", 0},
                       {921, 1, "2026-12-03 10:00", "王二", "报价邮件", "<p><b>报价</b>见附件</p>", 1},
                       {922, 7, "2026-12-05 11:00", "王三", "电话", "别人的记录", 0}};
        for (const auto &r : records)
            execAccountSet(QStringLiteral("insert into BAS_LINKREC (LINKRECID, TRADERID, LINKMAN, LINKFSID, LINKKINDID, "
                                          "BILLDATE, TITLE, LINKCONTEXT, BODYTYPE, EMPID) values (?, 910, ?, 1, 11, ?, ?, ?, ?, ?)"),
                           {r.id, QString::fromUtf8(r.man), QString::fromUtf8(r.date), QString::fromUtf8(r.title),
                            win::Gbk::fromUnicode(QString::fromUtf8(r.content)), r.bodyType, r.op});
        for (const auto &[name, bytes] : {std::pair{"../../x.sh", QByteArray("#!/bin/sh\necho hi\n")},
                                          std::pair{"a.pdf", QByteArray("%PDF-1.4\n")}})
            execAccountSet(QStringLiteral("insert into BAS_FJDTL (LINKRECID, FJPATH, FJCONTENT) values (921, ?, ?)"),
                           {QString::fromUtf8(name), bytes});
    }
};

} // namespace tradertest
