#include "app/core/datamodule/OperatorPassword.h"

#include <QByteArray>
#include <QStringList>

#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/win/PasswordHash.h"

namespace {

// The two password columns of BAS_OPTER: the login's and the price
// authorisation's (DESCRIPT), which keeps an empty password as it is.
struct Column
{
    const char *name;
    bool upgradeEmpty;
};
constexpr Column kLogin{"OPPASSWORD", true};
constexpr Column kPrice{"DESCRIPT", false};

// Whether the stored password matches typed. A matching clear text is
// replaced by its hash, only when nobody changed it meanwhile; a failure
// leaves the clear text for the next time and does not refuse this one.
bool matchesAndUpgrade(Tfrm_Base0003 &dm, const Column &column, int opId, const QString &stored, const QString &typed)
{
    if (!OperatorPassword::matches(typed, stored))
        return false;
    if (!OperatorPassword::isHashed(stored) && (column.upgradeEmpty || !stored.isEmpty())) {
        try {
            dm.RunSQL(QStringLiteral("update BAS_OPTER set %1=? where OPID=? and %1=?").arg(QLatin1String(column.name)),
                      {OperatorPassword::hash(typed), opId, stored});
        } catch (const db::DbError &e) {
            qWarning("Password of operator %d not upgraded: %s", opId, qPrintable(e.message()));
        }
    }
    return true;
}

// Whether typed is the password in the operator's column; a NULL password
// is the empty one.
bool checkColumn(Tfrm_Base0003 &dm, const Column &column, int opId, const QString &typed)
{
    bool found = false;
    QString stored;
    Tfrm_Base0003::ReadRows(dm.trSpeedWrite(),
                            QStringLiteral("select %1 from BAS_OPTER where OPID=?").arg(QLatin1String(column.name)), {opId},
                            [&](db::Statement &row) {
                                found = true;
                                stored = row.value(0).toString();
                            });
    return found && matchesAndUpgrade(dm, column, opId, stored, typed);
}

} // namespace

QString OperatorPassword::hash(const QString &password, int iterations)
{
    return win::PasswordHash::hash(password, iterations);
}

bool OperatorPassword::isHashed(const QString &stored)
{
    return win::PasswordHash::isHashed(stored);
}

bool OperatorPassword::matches(const QString &typed, const QString &stored)
{
    if (!win::PasswordHash::isHashed(stored))
        return typed == stored;
    return win::PasswordHash::matchesHash(typed, stored);
}

bool OperatorPassword::checkOperator(Tfrm_Base0003 &dm, int opId, const QString &typed)
{
    return checkColumn(dm, kLogin, opId, typed);
}

bool OperatorPassword::checkPrice(Tfrm_Base0003 &dm, int opId, const QString &typed)
{
    return checkColumn(dm, kPrice, opId, typed);
}

bool OperatorPassword::checkAdmin(Tfrm_Base0003 &dm, const QString &typed, AdminRule rule)
{
    bool found = false;
    int opId = 0;
    db::Value stored;
    Tfrm_Base0003::ReadRows(dm.trSpeedWrite(),
                            QStringLiteral("select OPID, OPPASSWORD from BAS_OPTER where upper(OPCODE)=upper('admin')"),
                            {}, [&](db::Statement &row) {
                                if (found)
                                    return;
                                found = true;
                                opId = row.value(0).toInt();
                                stored = row.value(1);
                            });
    const QString zero = QStringLiteral("0");
    // While no password is set (none, or the stand-in "0") the prompt takes
    // the empty text (or "0"), never any text at all.
    if (!found || stored.isNull())
        return typed == zero || (rule == AdminRule::Prompt && typed.isEmpty());
    const QString text = stored.toString();
    if (rule == AdminRule::Prompt && typed.isEmpty() && matchesAndUpgrade(dm, kLogin, opId, text, zero))
        return true;
    return matchesAndUpgrade(dm, kLogin, opId, text, typed);
}
