#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <span>
#include <utility>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/kit/OpenerHooks.h"
#include "platform/db/Value.h"
#include "platform/grid/GridColumn.h"

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;
class QPushButton;

namespace db {
class DataSet;
class DataSetModel;
} // namespace db
namespace grid {
class DataGrid;
}

// The list window of a basic file: one read-only grid over the list's data
// set, a bottom bar with the edit, export and print menus and the print
// template chooser, the operator's rights on the module, the operation log
// and the stored grid layout.
//
// A concrete list is a Descriptor and the hooks where it differs:
//
//     constexpr Tfrm_Baseabc::Column kDepotColumns[] = {
//         {u"CODE", u"仓库代号"}, {u"NAME", u"仓库名称"}, {u"LOCATION", u"位置"}, {u"REMARK", u"备注"}};
//     constexpr Tfrm_Baseabc::Descriptor kDepot{
//         u"SELECT STOREID,CODE,NAME,LOCATION,REMARK,inused FROM  BAS_DEPOT", u"BAS_DEPOT", u"STOREID",
//         u"code", u"2001", kDepotColumns, u"Tfrm_DepotAddtion"};
//     class Tfrm_Depot : public Tfrm_Baseabc {
//     public:
//         Tfrm_Depot(QWidget *owner, int) : Tfrm_Baseabc(owner, kDepot) { InitWindow(); }
//     };
//     TARVO_REGISTER_WINDOW(Tfrm_Depot)
//
// The constructor of the concrete class calls InitWindow() last, so that a
// refused rights check (AppError) ends the opening before anything shows.
// Actions are connected with onCommand(), so that a database error or an
// AppError of a handler is told at the one command boundary; handlers do not
// catch them. "新增" and "编辑" (and a double click) open the descriptor's dialog with
// ShowAddDialog in mode 1 or 2 on the list's data set. Each row a dialog
// saves through the list's data set, whichever opened it, is read again at
// once through the list's select (SavedRows, RereadRows), so it shows as a
// refreshed list shows it: names filled in, in its place in the list's
// order, gone when the list's condition no longer takes it. A list without
// a dialog class, or with rules of its own, overrides act_addExecute() /
// act_EditExecute().
class Tfrm_Baseabc : public QWidget, public OperatorWindow
{
    Q_OBJECT
public:
    struct Column
    {
        const char16_t *field;
        const char16_t *title = nullptr; // the field's label when null
        grid::ColumnKind kind = grid::ColumnKind::Text;
        grid::FooterType footer = grid::FooterType::None;
        int width = 0;                   // 0: 80 pixels
        const char16_t *format = nullptr;
        bool currency = false;           // an amount drawn as a money cell
        bool visible = true;             // false: offered by the column chooser only
        // A count's format ("共##.##条"). A sum or average without one takes
        // the login's decimals of the column's kind (quantity, price, money).
        const char16_t *footerText = nullptr;
    };
    struct Descriptor
    {
        const char16_t *selectSql = nullptr;
        const char16_t *updateTable = nullptr; // with keyFields: the statements that write rows
        const char16_t *keyFields = nullptr;   // "STOREID", "KIND;ID"
        const char16_t *logKeyField = nullptr;
        const char16_t *moduleCode = nullptr;
        std::span<const Column> columns{};     // empty: every visible field of the select
        const char16_t *dialogClass = nullptr;
        bool saveLayoutOnClose = true;         // the grid's layout is stored when the window closes
    };

    Tfrm_Baseabc(QWidget *owner, const Descriptor &descriptor);
    ~Tfrm_Baseabc() override;

    QString LogKeyField;
    QString ModuleCode;

    db::DataSet *viewFDB;
    grid::DataGrid *DBGridEh1;
    QComboBox *dbRptName;
    QPushButton *btnReportManage; // "报表管理", the template chooser's design button
    QGroupBox *GroupBox1;
    QPushButton *SpeedButton1;    // "编辑&E ▼"
    QPushButton *SpeedButton3;    // "导出 &O ▼"
    QPushButton *SpeedButton4;    // "打印 &P ▼"
    QMenu *PopupMenu1;
    QMenu *exportMenu;
    QMenu *printMenu;

    QAction *act_add, *act_Edit, *act_Cancel, *act_Save, *act_find, *act_prior, *act_check, *act_unCheck,
        *act_print, *act_export, *act_next, *act_help, *act_close, *act_first, *act_last, *act_delete, *act_Set,
        *actExportWord, *actExportTxt, *actExportExcel, *actExporthtm, *act_priew, *act_ref, *EditCopy1, *EditPaste1;

    // Virtual operations, in their order.
    virtual void InitWindow();
    virtual void PrintList(int mode);
    virtual void CheckRights();

    // Handlers; a derived list replaces one and calls it where it wants the
    // base behaviour.
    virtual void act_addExecute();
    virtual void act_EditExecute();
    virtual void act_deleteExecute();
    virtual void act_findExecute();
    virtual void act_refExecute();
    virtual void act_SetExecute();
    virtual void actExportWordExecute();
    virtual void actExportTxtExecute();
    virtual void actExportExcelExecute();
    virtual void actExporthtmExecute();
    virtual void dbRptNameFooterEditButtonClick();
    virtual void EditCopy1Execute();
    virtual void EditPaste1Execute();

    // An edit of the list's rows not saved yet (a list whose grid edits);
    // it is saved with PostAndCommit.
    [[nodiscard]] bool hasUnsavedEdit() const override;
    bool saveEdit() override;
    void dropEdit() override;

protected:
    // Connects a signal to a command of the window: its errors end at the
    // command boundary. Every action of a list goes through it.
    template<typename Sender, typename Signal, typename Work>
    void onCommand(const Sender *sender, Signal signal, Work work)
    {
        CommandBoundary::connect(sender, signal, this, std::move(work));
    }
    void closeEvent(QCloseEvent *event) override;
    [[nodiscard]] const Descriptor &descriptor() const { return m_descriptor; }
    // Opens viewFDB when it is closed.
    void openList();
    // Opens the list anew on another select with its named values (a type
    // or area click, a quick filter), the condition filter switched off.
    void reopenList(const QString &select, const QList<std::pair<QString, db::Value>> &values);
    // The list's statements, rows and grid columns from the descriptor, the
    // stored layout, the first column's sort (the part of InitWindow a list
    // without log, templates and rights runs alone). Without `open` the list
    // stays closed and unsorted until the window opens it.
    void setUpGrid(bool open = true);
    void loadTemplates();
    // The dialog class in the mode on the list's data set.
    void editInDialog(const QString &dialogClass, int mode);
    // The select a list opens on before anything is chosen (no rows), and
    // the one it shows once a row was saved into it while it showed nothing,
    // so that the saved row shows among all rows.
    void setEmptyList(const QString &emptySelect, const QString &allSelect);

private:
    void buildActions();
    void buildLayout();
    void exportGrid(QAction *action, bool (*save)(grid::DataGrid *, const QString &));
    // The current record's LogKeyField value as text; null when it has none.
    [[nodiscard]] QString logKey() const;
    // A log row for the record's key; none for a null key.
    void logEdit(const QString &operation, const QString &key);

    Descriptor m_descriptor;
    db::DataSetModel *m_model;
    bool m_closed = false;
    QString m_editKey; // the key of the record being edited, for "取消"
    QStringList m_keyFields; // the descriptor's key fields
    QString m_emptySelect;
    QString m_allSelect;
};
