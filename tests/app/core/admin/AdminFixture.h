#pragma once

#include <QTemporaryDir>

#include "app/support/AppFixture.h"

class QLineEdit;

namespace admintest {

// Types into an edit as the operator does (the edit reports textEdited).
void type(QLineEdit *edit, const QString &text);
// True when the edit is locked the way the dialog base locks one: read-only and disabled.
bool locked(QLineEdit *edit);

// The data module connected to a fresh copy of the ready account set and its
// list, and the login record of the administrator (OPID 1), without the
// login windows.
class AdminFixture : public apptest::AppFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new operator with that id, code and name (no rights rows).
    void addOperator(int opId, const QString &code, const QString &name);
    // Logs in as that operator (only the login record changes).
    void loginAs(int opId, const QString &code, const QString &name);
    // All options as "name=value" lines, in name order.
    QStringList optionSnapshot();

    // Grid layouts go to a registry file of the test's own.
    QTemporaryDir registryDir;
};

} // namespace admintest
