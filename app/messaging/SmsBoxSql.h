#pragma once

#include <QString>

// The select of the SMS centre's message lists and of the message viewer:
// one row per recipient of an SMS_BOX message. A box's condition, the
// operator and the order follow "where ".
inline const QString kSmsBoxSelect = QStringLiteral(
    "SELECT a.ID, MESSAGETEXT,TIMER,CREATETIME,SENDTIME,OPID,UPDATETIME,SMGID,CORPID,b.STATUS,KIND,ISTIME,"
    "USERCOUNT,SENDNO,b.moveno,b.name FROM SMS_BOX  a join sms_boxdetail b   on a.id=b.id where ");
// The rows are written back through SMS_BOX alone, by its key: deleting a
// row deletes the message with all its recipients.
inline const QString kSmsBoxUpdate = QStringLiteral("update SMS_BOX set KIND=:KIND where ID=:OLD_ID");
inline const QString kSmsBoxDelete = QStringLiteral("delete from SMS_BOX where ID=:OLD_ID");
