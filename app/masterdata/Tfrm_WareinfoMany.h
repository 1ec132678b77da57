#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace db {
class DbError;
}

// Bulk creation of goods: one goods row edited here is saved under the code
// prefix + body + suffix, and "料号个数" − 1 further goods are inserted with
// the same name, size (规格), pieces per kilogram, cost method, unit and
// type under the codes whose body counts on from it (prefix + 8 + suffix
// after 007). With the box ticked each colour is the last digits of its
// body. The run stops at the first goods the database refuses, naming its
// code; the goods saved before stay. The dialog always closes after a run,
// handing back no key.
class Tfrm_WareinfoMany : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_WareinfoMany(QWidget *owner = nullptr, int id = 0);

    void saveCloseClick() override;
    void CloseDialog() override;

    QLineEdit *edtPrefix;
    QLineEdit *edtBody;
    QLineEdit *edtSuffix;
    QLineEdit *edtCount;
    QCheckBox *chkColor;
    QSpinBox *spnDigits;

private:
    // The checks before a run; false stops it with a message.
    bool readyToRun();
    void run(int digits);
    // The codes of the run, the first one first.
    [[nodiscard]] QStringList runCodes() const;
    static void tellRefused(const QString &code, const db::DbError &error);
};
