/*
 * Connects the fixture's account set and logs in operator 1 before each SMS test, and disconnects
 * the SMS library after it. connectGateway and addMessage are the helpers tests call between the
 * two.
 */
#include "SmsFixture.h"

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "platform/sms/SmsSdk.h"

namespace apptest {

void SmsFixture::SetUp()
{
    AppFixture::SetUp();
    dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
    // Operator 1 is the administrator, the owner of the rows addMessage writes for opId 1.
    appContext().logInfo().OpId = 1;
}

void SmsFixture::TearDown()
{
    // Runs even when no test connected, so a session opened by connectGateway never carries into
    // the next test.
    Sms_DisConnect();
    AppFixture::TearDown();
}

int SmsFixture::connectGateway(const QByteArray &server)
{
    Sms_Proxy(0, "192.168.0.1", 8080, nullptr, nullptr);
    // Returns the library's result unchanged; the tests treat 0 as connected.
    return Sms_Connect(server.constData(), 10000, "Admin", "secret", 30, 0);
}

void SmsFixture::addMessage(int id, int kind, int opId, const QString &text, const QString &moveNo,
                            const QString &name)
{
    // The box row is written only once per id, so repeated calls with one id add recipients to one
    // message.
    if (count(QStringLiteral("select count(*) from SMS_BOX where ID=?"), {id}) == 0)
        execAccountSet(QStringLiteral("insert into SMS_BOX (ID, MESSAGETEXT, CREATETIME, SENDTIME, OPID, KIND, "
                                      "USERCOUNT, SENDNO) values (?,?,current_timestamp,current_timestamp,?,?,1,'1065')"),
                       {id, text, opId, kind});
    execAccountSet(QStringLiteral("insert into SMS_BOXDETAIL (ID, MOVENO, NAME, STATUS) values (?,?,?,'')"),
                   {id, moveNo, name});
}

int SmsFixture::count(const QString &sql, const QList<db::Value> &values)
{
    // Reads the query's single value, as a count(*) returns it.
    return queryAccountSet(sql, values).toInt();
}

} // namespace apptest
