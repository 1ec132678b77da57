#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <span>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/kit/OpenerHooks.h"
#include "app/core/bases/ReportDescriptor.h"
#include "app/core/bases/ReportQuery.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QToolBar;
class QToolButton;
class ReportQueryJob;
class ReportResult;

namespace db {
class DbError;
}
namespace grid {
class DataGrid;
}

// The report window: a tool bar, the condition panel "查询条件设置区" built
// from the record's conditions, and the result grid over qryComm. A report
// is a ReportDescriptor; this window runs it, and register() makes each
// record of a table a window class of the opener under its class name:
//
//     constexpr ReportDescriptor kSummaries[] = {{.className = u"Tfrm_repPurJHSum", ...}, ...};
//     [[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kSummaries);
//
// Opening logs "进入" with the designed caption, sets the number formats
// (SetupFields), checks the operator's rights on the report id (a refusal
// shows "你没有权限访问该功能模块，请与系统管理员联系！" and ends the opening:
// the constructor throws AppError, so no window and no tab remain), lists
// the templates and fills the condition lists.
//
// "查找" first checks the record's required conditions (an empty one shows
// its message and nothing runs), then builds the statement (BuildQuerySQL,
// values bound) and runs it without blocking the window (ReportQueryJob):
// the rows show as they come, computed fields and the row filter applied,
// Esc or "取消" stops the query, and a finished find logs "查找" under the
// window's caption unless the record says not. A failed find shows the
// error, logs nothing and leaves the grid empty. Prints and exports write no
// log row; closing writes none.
//
// The grid's pop-up (PopupMenu1) holds the record's drill-downs: the row's
// trader ("查看往来单位"), bill ("查看单据信息", the record's bill window or
// the one its key names) and goods ("查看料号信息"); an item does nothing on
// a row without its key.
class Tfrm_BaseQry : public QWidget, public OperatorWindow
{
    Q_OBJECT
public:
    Tfrm_BaseQry(QWidget *owner, const ReportDescriptor &record);
    ~Tfrm_BaseQry() override;

    // The window of a record with its entry run (InitWindow): a grouped
    // record makes a Tfrm_baseQry2. A refused entry has told the operator why
    // and throws AppError; the window is gone then.
    [[nodiscard]] static Tfrm_BaseQry *create(QWidget *owner, const ReportDescriptor &record);

    // Registers every record as a window class; returns true for a static.
    static bool registerReports(std::span<const ReportDescriptor> records);
    // Every record registered so far, in registration order.
    [[nodiscard]] static QList<const ReportDescriptor *> registeredReports();

    [[nodiscard]] const ReportDescriptor &record() const { return m_record; }

    QString ReportCode;
    grid::DataGrid *ExportGrid = nullptr;
    // Where prints go without the print dialog (a printer chosen before, or
    // PDF output); null: the print dialog asks.
    QPrinter *printer = nullptr;

    QToolBar *ToolBar1;
    QGroupBox *GroupBox1;
    QWidget *Panel2;
    grid::DataGrid *DBGridEh1;
    ReportResult *qryComm;
    QComboBox *dbRptName;
    QToolButton *btnRptDesign; // "样式修改"
    QMenu *print;
    QMenu *expoxt;

    QAction *act_find, *act_prior, *act_next, *act_first, *act_last, *act_Set, *act_print, *act_priew,
        *actexportExcel, *actExportWord, *actexporthtm, *actexportTxt, *act_close, *act_check, *act_unCheck,
        *act_help;
    // The grid's pop-up and its items; only the record's items are in it.
    QMenu *PopupMenu1;
    QAction *act_viewCompany, *act_BillCode, *act_ware;

    // The condition control of that object name ("cbTrader"), or nullptr.
    [[nodiscard]] QWidget *condition(const QString &name) const;
    // What the conditions hold now, in the record's order.
    [[nodiscard]] QList<ReportQuery::Input> conditionInputs() const;
    // Whether a find is running.
    [[nodiscard]] bool isFinding() const;
    // The date the date presets count from: today, or the date tests fix
    // (a null date: today again).
    [[nodiscard]] static QDate today();
    static void setToday(const QDate &fixed);

    // Virtual operations, in their order.
    virtual void CheckRights();
    // The whole statement for the current conditions.
    virtual ReportQuery BuildQuerySQL();
    virtual void SetupFields();
    virtual void InitWindow();
    virtual void CloseData();
    // 1 preview, 2 print, 5 the template manager.
    virtual void PrintReport(int mode);

    virtual void act_findExecute();
    virtual void act_priorExecute();
    virtual void act_nextExecute();
    virtual void act_firstExecute();
    virtual void act_lastExecute();
    virtual void actexportExcelExecute();
    virtual void actExportWordExecute();
    virtual void actexporthtmExecute();
    virtual void actexportTxtExecute();
    virtual void dbRptNameFooterEditButtonClick();
    virtual void act_viewCompanyExecute();
    virtual void act_BillCodeExecute();
    virtual void act_wareExecute();
    // Stops a running find.
    void cancelFind();
    // The print and export drop-downs follow a new operator's rights.
    void operatorChanged() override;

Q_SIGNALS:
    // A find ended: with its rows, failed or cancelled.
    void findEnded(bool succeeded);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Connects a signal to a command of the window: its errors end at the
    // command boundary.
    template<typename Sender, typename Signal, typename Work>
    void onCommand(const Sender *sender, Signal signal, Work work)
    {
        CommandBoundary::connect(sender, signal, this, std::move(work));
    }
    void loadTemplates();
    void fillConditionLists();

private:
    void buildActions();
    void buildToolBar();
    void buildConditions();
    void buildResult();
    void buildPopup();
    // Whether every required condition is filled; tells the first that is not.
    bool requiredFilled();
    // The condition controls' texts by object name, as the record's texts read them.
    [[nodiscard]] QHash<QString, QString> conditionTexts() const;
    void readRemembered();
    void writeRemembered();
    // The find's own connection and worker (ReportQueryJob), made once.
    void openConnection();
    void setFinding(bool on);
    void findFailed(const db::DbError &error, bool cancelled);
    void followCurrentRow(int row);
    void showDropDowns();

    const ReportDescriptor &m_record;
    QList<QWidget *> m_firstControls;  // by condition
    QList<QWidget *> m_secondControls; // by condition, nullptr for single ones
    QPointer<ReportQueryJob> m_job;
    QAction *m_printDrop = nullptr;  // the tool bar's "打印" drop-down
    QAction *m_exportDrop = nullptr; // and its "导出"
    QWidget *m_busy;
    QLabel *m_busyText;
    QPushButton *m_busyCancel;
    bool m_finding = false;
    bool m_closed = false;
};
