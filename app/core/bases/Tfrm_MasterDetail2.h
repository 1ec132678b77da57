#pragma once

#include <QDate>

#include <memory>

#include "app/core/bases/BillDescriptor.h"
#include "app/core/bases/BillDocument.h"
#include "app/core/bases/Tfrm_baseDanJu.h"
#include "platform/db/Value.h"

class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class BillFindPanel;
class BillHeaderGrid;
class BillHeaderRules;
class FieldRules;

namespace db {
class Transaction;
}
namespace grid {
class DataBinder;
}
namespace ui {
class LookupComboBox;
}

// The window of every bill with lines, driven by the bill's descriptor: the
// header (title, state mark, number, date, the bill's lookups), the lines
// grid with its footer sums, the footer (department, employee, maker,
// approver, remark). The bill's life (a new bill's defaults, saving,
// approving, unapproving, deleting, the field rules) is its document's
// (BillDocument); the window wires the actions to it, tells its refusals
// and moves the focus to the box a refusal is about.
class Tfrm_MasterDetail2 : public Tfrm_baseDanJu
{
    Q_OBJECT
public:
    Tfrm_MasterDetail2(QWidget *owner, const bill::Descriptor &descriptor);
    ~Tfrm_MasterDetail2() override;

    int DetailLimit = 0;
    // The trader, payment mode and warehouse a new bill starts with (the
    // descriptor's rows in use, read when the window opens); 0 = none.
    // The document's, shown here.
    int DefaultTraderId = 0;
    int DefaultPayModeId = 0;
    int DefaultStoreId = 0;

    db::DataSet *qryDetail;
    db::DataSet *qryDepetList;
    db::DataSet *qryEmpList;
    db::DataSet *QRYoplist;
    grid::DataGrid *DBGridEh1; // the lines
    // The further lines' grid below the lines ("DBGridEh3"), hidden until
    // the window shows it; null when the descriptor declares none.
    grid::DataGrid *moreGrid = nullptr;
    QLabel *Label6;            // the title of the edit page
    QLabel *lbMark;            // the state mark
    QLineEdit *edtBillCode;
    QDateEdit *edtDate;
    QWidget *Panel2;           // header
    QWidget *Panel4;           // footer
    ui::LookupComboBox *DBLookupComboboxEh1; // department
    ui::LookupComboBox *DBLookupComboboxEh2; // employee
    ui::LookupComboBox *DBLookupComboboxEh3; // maker
    ui::LookupComboBox *DBLookupComboboxEh4; // approver
    QLineEdit *DBEditEh1;                    // remark
    BillFindPanel *FindPanel; // above the list, when the bill has find boxes
    QAction *act_addDetail, *act_DelDetail, *act_findDetail, *act_viewWare, *act_company, *act_commfind, *act_ref;
    QAction *EditCut1, *EditCopy1, *EditPaste1;
    QMenu *pmDetail; // the lines' menu
    QMenu *PopupMenu3; // the find button's drop-down: "通用查找", "查找"
    QAction *act_open; // opens the focused line's source bill; null without one

    [[nodiscard]] const bill::Descriptor &descriptor() const { return m_descriptor; }
    [[nodiscard]] BillDocument &document() const { return *m_document; }
    // The box of a header lookup of the descriptor, by field.
    [[nodiscard]] ui::LookupComboBox *lookupBox(QStringView field) const;
    // Shows or hides a header lookup with its label.
    void showLookup(QStringView field, bool visible);
    // The label of a header lookup's box.
    [[nodiscard]] QLabel *lookupLabel(QStringView field) const;
    // A further box of the header with its label, after the descriptor's.
    void addHeaderRow(QWidget *label, QWidget *box);
    [[nodiscard]] BillHeaderGrid &headerGrid() const { return *m_head; }
    [[nodiscard]] FieldRules &lineRules() const { return m_document->lineRules(); }
    [[nodiscard]] FieldRules *masterRules() const { return &m_document->masterRules(); }
    // The list of a header lookup of the descriptor, by field.
    [[nodiscard]] db::DataSet *lookupList(QStringView field) const;
    [[nodiscard]] BillHeaderRules &header() const { return *m_header; }

    // Virtual operations added to the document window's.
    virtual void SetNumberFormats();
    virtual void ShowBillState();
    // The document's find select with the find panel's conditions (no
    // "first": every bill that matches); values takes the bound values of
    // its "?".
    [[nodiscard]] QString BuildFindSQL(QList<db::Value> &values) const;

    void RefreshActionStates() override;
    void InitWindow(int billId) override;
    void CloseData() override;

    void act_findExecute() override;
    void act_addExecute() override;
    void act_EditExecute() override;
    void act_CancelExecute() override;
    void act_SaveExecute() override;
    void act_deleteExecute() override;
    void act_checkExecute() override;
    void act_unCheckExecute() override;
    void act_SetExecute() override;
    virtual void act_addDetailExecute();
    // The lines' menu entry of the source bills: the descriptor's picker,
    // unless the window picks otherwise.
    virtual void pickSource();
    // The picker of the descriptor's source lines; each line chosen is
    // appended naming its source.
    void PickSourceLines();
    // The same with the picker's parameters given (a window whose source
    // list does not follow the bill's fields alone).
    void PickSourceLines(const QList<db::Value> &params);
    // The goods finder for this bill (its type's line fields), which
    // appends lines while the bill is edited.
    void showGoodsFinder();
    virtual void act_DelDetailExecute();
    virtual void act_refExecute();

    // A bill's changes span its lines; a new operator's list follows his
    // view range, keeping the bill shown when he may see it.
    [[nodiscard]] bool hasUnsavedEdit() const override;
    void dropEdit() override;
    void operatorChanged() override;

protected:
    // The lines are read again with the bill.
    void ForgetBillParts() override;
    grid::DataGrid *editGrid() const override { return DBGridEh1; }
    // A bill with changes not saved asks "该记录没有保存，是否保存？": No drops
    // them, Yes saves, and a save refused keeps the window open.
    bool mayClose() override;
    // The window's own steps when a bill is made, after the document's
    // defaults and rules.
    virtual void DataAfterInsert() {}
    // After the list moved to another bill, or its lines were read again.
    virtual void DataAfterScroll() {}
    // Tells a refusal (with the focus on the box it is about); true when
    // the outcome is done.
    bool tell(const bill::Outcome &outcome);

private:
    void buildEditPage();
    void addSourceEntries();
    void buildLines();
    void openLists();
    void arrangeDropDowns();
    void showStoreBoxes();
    void loadLines();
    void newBillShown();
    // An approval or unapproval as it came out: the state shown, a refusal
    // told, the log of a change. True when done.
    bool stateChanged(const bill::Outcome &outcome);
    [[nodiscard]] int billId() const;
    [[nodiscard]] QString masterTable() const;
    void setLinesWritable(bool on);
    // A whole-number remark box holding anything else refuses it (told),
    // showing the remark as it stands; false then.
    bool remarkIsWholeNumber();
    // Cut (0), copy (1) or paste (2) on the focused edit or grid.
    void clipboard(int operation);

    const bill::Descriptor &m_descriptor;
    std::unique_ptr<BillDocument> m_document;
    grid::DataBinder *m_binder;
    BillHeaderRules *m_header;
    BillHeaderGrid *m_head;
    db::DataSetModel *m_linesModel;
    QList<QPair<QString, ui::LookupComboBox *>> m_lookupBoxes;
};
