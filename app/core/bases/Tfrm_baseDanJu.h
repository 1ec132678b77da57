#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/kit/OpenerHooks.h"

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace db {
class DataSet;
class DataSetModel;
class Transaction;
} // namespace db
namespace grid {
class DataGrid;
}

// The document ("bill") window: a tool bar, the list page "单据浏览" with the
// bills in a read-only grid and the edit page "单据编辑" that a derived
// window fills. It owns what every document window shares: the actions and
// their enabling by the state of the master data set (browse, edit, insert),
// moving through the list, the operator's rights on the bill type, the
// print templates and printing the current bill, deleting, and the
// operation log of entering, editing, saving and deleting.
//
// A derived window sets BillType, LogKeyField, BillTable and BillKind and the
// master's select, then calls InitWindow(billId) last in its constructor: a
// refused rights check throws AppError and the window never shows. Handlers
// are virtual; a derived window replaces one and calls the base one where it
// wants its effect. Every action runs through the command boundary.
class Tfrm_baseDanJu : public QWidget, public BillWindow, public OperatorWindow
{
    Q_OBJECT
public:
    explicit Tfrm_baseDanJu(QWidget *owner);
    ~Tfrm_baseDanJu() override;

    enum EditStates : qint16 { esBrowse = 1, esEdit = 2, esInsert = 3 };

    qint16 EditState = esBrowse;
    QString BillType;
    QString LogKeyField;
    QString BillTable;
    QString BillKind;
    // The print data of one bill: a select with one "?" for the bill id.
    QString ReportSql;
    // The fields of the print data that belong to the bill, not its lines:
    // the default layout shows them once above the lines.
    QStringList ReportHeaderFields;
    // The fields of the print data the default layout leaves out (what the
    // bill does not keep under the account set's options).
    QStringList ReportHiddenFields;

    db::DataSet *qryMaster;
    QComboBox *dbRptName;
    QPushButton *btnReportManage; // "报表管理"
    QTabWidget *PageControl1;
    QWidget *TabSheet1;           // "单据浏览"
    QWidget *TabSheet2;           // "单据编辑"
    grid::DataGrid *DBGridEh2;    // the list grid
    QToolBar *ToolBar1;
    QMenu *PopupMenu1;
    QMenu *exportMenu;
    QMenu *printMenu;

    QAction *act_find, *act_prior, *act_next, *act_first, *act_last, *act_add, *act_Edit, *act_Cancel, *act_Save,
        *act_delete, *act_check, *act_unCheck, *act_print, *act_priew, *act_Set, *actexportExcel, *actExportWord,
        *actexporthtm, *actexportTxt, *act_close, *act_help;

    // The master's transaction (write, read committed, nowait).
    [[nodiscard]] db::Transaction &tsMaster() const { return *m_tsMaster; }

    // Virtual operations, in their order.
    virtual void RefreshActionStates();
    virtual bool ValidateBill();
    virtual void InitWindow(int billId);
    virtual void CheckRights();
    virtual void CloseData();
    void PrintBill(int mode);
    void SetEditState(qint16 state);

    // The list narrowed to one bill, read from the database whether or not
    // the list's first page holds it.
    void FilterToBill(int billId) override;
    // Drops what the window holds of a bill besides its header (its lines),
    // so that the bill read again reads them afresh.
    virtual void ForgetBillParts() {}

    // A bill being edited with changes is saved by the window's own save
    // action; the actions follow the state again under a new operator.
    [[nodiscard]] bool hasUnsavedEdit() const override;
    bool saveEdit() override;
    void dropEdit() override;
    void operatorChanged() override;

    // Handlers.
    virtual void act_findExecute();
    virtual void act_addExecute();
    virtual void act_EditExecute();
    virtual void act_CancelExecute();
    virtual void act_SaveExecute();
    virtual void act_deleteExecute();
    virtual void act_checkExecute();
    virtual void act_unCheckExecute();
    virtual void act_SetExecute();
    virtual void actexportExcelExecute();
    virtual void actExportWordExecute();
    virtual void actexporthtmExecute();
    virtual void actexportTxtExecute();
    virtual void dbRptNameFooterEditButtonClick();

protected:
    template<typename Sender, typename Signal, typename Work>
    void onCommand(const Sender *sender, Signal signal, Work work)
    {
        CommandBoundary::connect(sender, signal, this, std::move(work));
    }
    void closeEvent(QCloseEvent *event) override;
    // Whether the window may close now: a derived window that edits asks
    // about an edit not saved and saves it; false keeps the window open.
    // Here nothing is asked and an edit not saved is dropped.
    virtual bool mayClose() { return true; }

    // The operation-log row of an action: the caption, its text, no code.
    void logAction(const QAction *action);
    void logBill(const QString &operation, const QString &billCode);
    // The current bill's LogKeyField value as text; null when none.
    [[nodiscard]] QString currentBillCode() const;
    [[nodiscard]] bool hasBill() const;
    // The list's select, and the select of one bill (":BILLID") that the
    // bill filter shows in its place.
    void setListSql(const QString &sql, const QString &oneBillSql);
    [[nodiscard]] const QString &listSql() const { return m_listSql; }
    // Reads the list again with its own select (the bill filter off).
    void reloadList();
    // Reads the list again as it stands (its select and values) and goes to
    // the bill, which so takes its place in the list's order; a bill the
    // list does not hold is shown alone.
    void placeInList(int billId);
    void loadTemplates();

private:
    void buildActions();
    void buildLayout();
    void exportGrid(QAction *action, bool (*save)(grid::DataGrid *, const QString &));
    [[nodiscard]] grid::DataGrid *shownGrid() const;

    std::unique_ptr<db::Transaction> m_tsMaster;
    db::DataSetModel *m_listModel;
    QString m_listSql;
    QString m_oneBillSql;
    bool m_closed = false;

protected:
    // The grid of the page being shown; the edit page's is the derived
    // window's.
    virtual grid::DataGrid *editGrid() const { return nullptr; }
};
