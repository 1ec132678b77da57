#pragma once

#include <QString>

#include "app/support/AppFixture.h"

namespace apptest {

// The account set open with the administrator (OPID 1) logged in, for the
// SMS windows; the gateway connection, when a test makes one, is closed
// after it.
class SmsFixture : public AppFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Binds the library to the gateway at server ("127.0.0.1:port").
    static int connectGateway(const QByteArray &server);
    // An SMS_BOX row of the operator with one recipient.
    void addMessage(int id, int kind, int opId, const QString &text, const QString &moveNo,
                    const QString &name = {});
    int count(const QString &sql, const QList<db::Value> &values = {});
};

} // namespace apptest
