#pragma once

#include "app/core/bases/Tfrm_baseDanJu.h"

class ContactAttachments;
class ContactContent;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace db {
class DataSet;
}
namespace grid {
class DataBinder;
}
namespace ui {
class LookupComboBox;
}

// The contact-record log ("联系记录"): the records of the operator logged
// in, newest first, on the page "记录列表", and one record at a time on
// "详细记录" with its content and attachments. It adds, edits, saves and
// deletes records as a document window does; approving, printing, the
// column chooser and the exports are not offered.
class Tfrm_LinkRec : public Tfrm_baseDanJu
{
    Q_OBJECT
public:
    Tfrm_LinkRec(QWidget *owner, int id);

    bool ValidateBill() override;
    void act_findExecute() override;
    void act_addExecute() override;
    void act_EditExecute() override;
    void act_SaveExecute() override;
    void act_CancelExecute() override;
    void act_refExecute();
    void findTrader();
    // A record's attachments are dropped with it; a new operator sees his
    // own records.
    [[nodiscard]] bool hasUnsavedEdit() const override;
    void dropEdit() override;
    void operatorChanged() override;

    QAction *act_ref;
    QDateEdit *dtBillDate;
    QLineEdit *edtLinkman;
    ui::LookupComboBox *cbCompany;
    QToolButton *btnFindCompany;
    ui::LookupComboBox *cbEmp;
    ui::LookupComboBox *cbLinkFs;
    ui::LookupComboBox *cbLinkMD;
    QLineEdit *edtTitle;
    QLineEdit *edtMailOrTel;
    ContactContent *content;
    ContactAttachments *attachments;
    db::DataSet *qryCompanyList, *qryLinkFs, *qryLinkMD, *qryEmp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEditPage();
    void hideBillActions();
    ui::LookupComboBox *lookup(db::DataSet *list, const QString &field, const QList<int> &shown);
    // The "新增" of a lookup: the dialog class, a saved row read back and chosen.
    void addToLookup(ui::LookupComboBox *box, db::DataSet *list, const QString &field, const QString &dialogClass,
                     const QString &caption);
    [[nodiscard]] bool editing() const;
    void startEditing();

    grid::DataBinder *m_binder;
};
