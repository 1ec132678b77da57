#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <span>

#include "platform/db/DataSet.h"

class QPushButton;

namespace grid {
class DataBinder;
}

// The modal add/edit dialog of a list: edits the current record of the data
// set its opener gives (else its own qryMaster) through the controls of
// Panel1, bound with binder(), and offers "上一条&U", "下一条&X",
// "保存退出&S", "取消退出&C" and "保存新增&N" in Panel2.
//
// A concrete dialog declares a Descriptor (key table and field, required
// fields with their labels) and lays out its edits; it overrides the
// virtual operations only where it differs:
//
//     constexpr Tfrm_baseabcAddtion::Required kDepotRequired[] = {
//         {u"仓库代号", u"CODE"}, {u"仓库名称", u"NAME"}};
//     constexpr Tfrm_baseabcAddtion::Descriptor kDepot{u"BAS_DEPOT", u"STOREID", kDepotRequired};
//     Tfrm_DepotAddtion::Tfrm_DepotAddtion(QWidget *owner, int)
//         : Tfrm_baseabcAddtion(owner, kDepot) { ...edits...; binder()->bind(edtCode, "CODE"); }
//     TARVO_REGISTER_WINDOW(Tfrm_DepotAddtion)
//
// Closing, whichever way, offers to save unsaved changes and takes the
// dialog's hooks off the data set; Tag is then the current record's key.
class Tfrm_baseabcAddtion : public QDialog
{
    Q_OBJECT
public:
    struct Required
    {
        const char16_t *label;
        const char16_t *field;
    };
    struct Descriptor
    {
        const char16_t *keyTable = nullptr; // GetNewKey draws a missing key from it; nullptr: none
        const char16_t *keyField = nullptr;
        std::span<const Required> required{};
        // The select of qryMaster, written back through keyTable by keyField.
        const char16_t *selectSql = nullptr;
    };

    explicit Tfrm_baseabcAddtion(QWidget *owner = nullptr);
    Tfrm_baseabcAddtion(QWidget *owner, const Descriptor &descriptor);
    ~Tfrm_baseabcAddtion() override;

    // Set by ShowTreeAddDialog.
    QString KeyFieldName;
    QString TableName;
    // The key of the record saved; the opener returns it.
    qint64 Tag = 0;

    // The dialog's own data set (made on first use) and the one its edits
    // are bound to.
    [[nodiscard]] db::DataSet *qryMaster();
    [[nodiscard]] db::DataSet *dsMaster() const { return m_dataSet; }
    void bindDataSet(db::DataSet *dataSet);
    // Opens the data set when closed; qryMaster gets the statements that
    // write its rows first.
    void openDataSet(db::DataSet *dataSet);
    [[nodiscard]] grid::DataBinder *binder() const { return m_binder; }
    // Binds the data set's before-post, after-scroll and after-insert events
    // to the three data hooks (replacing what it had), or takes them off.
    void bindHooks(db::DataSet *dataSet);
    void unbindHooks();

    [[nodiscard]] QWidget *Panel1() const { return m_panel1; }
    [[nodiscard]] QWidget *Panel2() const { return m_panel2; }
    QPushButton *btnPrior;
    QPushButton *btnNext;
    QPushButton *btnSaveClose;
    QPushButton *btnCancelClose;
    QPushButton *btnSaveNew;

    // Virtual operations, in their order.
    // Checks before a save: the base draws a missing key (Descriptor) and
    // checks the required fields; false stops the save.
    virtual bool ValidateRecord();
    virtual void CloseDialog();
    virtual void DataBeforePost(db::DataSet &dataSet);
    virtual void DataAfterScroll(db::DataSet &dataSet);
    virtual void DataAfterInsert(db::DataSet &dataSet);

    // The buttons.
    virtual void priorClick();
    virtual void nextClick();
    virtual void saveCloseClick();
    virtual void saveNewClick();
    virtual void cancelCloseClick();

    void done(int result) override;

protected:
    // Saves an edited record: ValidateRecord, then PostAndCommit; true when
    // saved or when nothing was being edited.
    bool saveRecord();
    [[nodiscard]] bool isEditing() const;
    [[nodiscard]] const Descriptor &descriptor() const { return m_descriptor; }

private:
    void move(bool forward);

    Descriptor m_descriptor;
    QPointer<db::DataSet> m_dataSet;
    QPointer<db::DataSet> m_hooked;
    db::DataSet *m_own = nullptr;
    grid::DataBinder *m_binder;
    QWidget *m_panel1;
    QWidget *m_panel2;
    bool m_closing = false;
    bool m_keepOpen = false;
    bool m_savedOnClose = false;
};
