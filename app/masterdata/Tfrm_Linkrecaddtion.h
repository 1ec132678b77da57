#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

class ContactAttachments;
class ContactContent;

// The contact-record dialog ("联系记录"): date, contact, the trader (shown,
// not chosen: the opener sets it), operator, method, purpose and title, the
// content as text or HTML, and the record's attachments. "保存新增&N" gives
// the next record the same trader.
class Tfrm_Linkrecaddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_Linkrecaddtion(QWidget *owner = nullptr, int id = 0);

    bool ValidateRecord() override;
    // A new record is the operator's, made today, as in the contact log.
    void DataAfterInsert(db::DataSet &dataSet) override;
    void saveNewClick() override;
    void RefreshEditorStates() override;

    // The trader of the records made here.
    int traderId = 0;

    ContactContent *content;
    ContactAttachments *attachments;

protected:
    bool enterFrom(QWidget *control) override;
};

// Shows the contact-record dialog modally on the data set (none: the
// dialog's own) for the trader: mode 1 appends a record of the trader, 2
// edits the current record. The key of the current record when the dialog
// ended with OK, else 0.
int ShowContactRecordDialog(int mode, db::DataSet *dataSet, int traderId);
