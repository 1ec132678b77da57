#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

#include "platform/db/Value.h"

class QLineEdit;
class QPlainTextEdit;

namespace db {
class DataSet;
}

// A received message shown read-only ("短信资料查看"): sender, numbers,
// the operator it came to and the text, from the current row of a message
// list.
class Tfrm_viewInbox : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_viewInbox(QWidget *owner = nullptr);

    // Shows the current row of the data set (a list of the SMS centre's
    // select).
    void showRow(const db::DataSet &dataSet);

    QLineEdit *edtName;
    QLineEdit *edtMoveNo;
    QLineEdit *edtOpter;
    QLineEdit *edtSendNo;
    QPlainTextEdit *memText;
};

// Shows the message the select finds (the centre's select, its named
// parameters such as ":ID" set from params) in the viewer; with mode 1 the
// message found is marked read (KIND 6) first.
void ViewReceivedSms(const QString &sql, int mode, const QHash<QString, db::Value> &params = {});
