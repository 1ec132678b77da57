#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <span>

#include "app/core/kit/CommandBoundary.h"
#include "platform/db/DataSet.h"

class QFormLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grid {
class DataBinder;
}

// The modal add/edit dialog of a list: edits the current record of the data
// set its opener gives (else its own qryMaster) through the editors of
// Panel1, bound with binder(), and offers "上一条&U", "下一条&X",
// "保存退出&S", "取消退出&C" and "保存新增&N" in Panel2.
//
// A plain dialog is a Descriptor and a constructor: the base builds the form
// from the field table (labels and editors in the table's order, the
// bindings, the required checks in that order, the Enter order):
//
//     using Kind = Tfrm_baseabcAddtion::FieldKind;
//     constexpr Tfrm_baseabcAddtion::Field kDepotFields[] = {
//         {u"仓库代号", u"CODE", Kind::Text, true, nullptr, 20},
//         {u"仓库名称", u"NAME", Kind::Text, true, nullptr, 60},
//         {u"备注", u"REMARK", Kind::Memo}};
//     constexpr Tfrm_baseabcAddtion::Descriptor kDepot{u"BAS_DEPOT", u"STOREID", kDepotFields,
//                                                      u"select * from BAS_DEPOT"};
//     Tfrm_DepotAddtion::Tfrm_DepotAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDepot)
//     {
//         setObjectName(QStringLiteral("frm_DepotAddtion"));
//     }
//     TARVO_REGISTER_WINDOW(Tfrm_DepotAddtion)
//
// A dialog with rules of its own overrides the virtual operations; an
// editor the table cannot describe is a FieldKind::Own row, whose editor the
// dialog makes and hands over with placeEditor() (the base binds it when the
// row names a field). Errors of the buttons end at the command boundary
// (CommandBoundary); a dialog connects its own actions with onCommand().
//
// Closing, whichever way, offers to save unsaved changes and takes the
// dialog's hooks off the data set; Tag is then the current record's key.
class Tfrm_baseabcAddtion : public QDialog
{
    Q_OBJECT
public:
    // The editor of a field: a line (text, number, money), a date box, a
    // check box captioned with the label (flag), a lookup box over the
    // field's lookupSql, a text box of several lines (memo), a picture
    // shown from a BLOB, a group of radio buttons captioned with the label
    // (radio) or a drop-down that also takes typed text (dropDown), both
    // over the field's choices, or an editor the dialog makes itself (own).
    enum class FieldKind { Text, Number, Money, Date, Flag, Lookup, Memo, Picture, Radio, DropDown, Own };
    // One choice of a radio group or drop-down: its caption and the value
    // stored (nullptr: the caption itself; a whole number is stored as one).
    struct Choice
    {
        const char16_t *text;
        const char16_t *value = nullptr;
    };
    // One row of the form.
    struct Field
    {
        const char16_t *label;
        // The bound field; nullptr: an own editor the dialog handles alone.
        const char16_t *field = nullptr;
        FieldKind kind = FieldKind::Text;
        // Checked before a save, in the table's order: an empty editor stops
        // the save with requiredMessage (nullptr: label + "不能为空").
        bool required = false;
        const char16_t *requiredMessage = nullptr;
        int maxLength = 0; // of a line of text; 0 none
        bool readOnly = false;
        // Lookup: the key in the first column, the text shown in the second;
        // the list shows every column but the key.
        const char16_t *lookupSql = nullptr;
        // Lookup: the dialog class its "新增" button opens (mode 1, captioned
        // addCaption, on the dialog's own data set) while the record is being
        // edited; a saved row is chosen in the list read again.
        const char16_t *addDialog = nullptr;
        const char16_t *addCaption = nullptr;
        // Radio, dropDown: the choices, and the columns of a radio group.
        std::span<const Choice> choices{};
        int columns = 1;
        // The page of the dialog the row is on (a tab of that title below
        // the rows without one); nullptr: above the pages.
        const char16_t *page = nullptr;
    };
    struct Descriptor
    {
        const char16_t *keyTable = nullptr; // GetNewKey draws a missing key from it; nullptr: none
        const char16_t *keyField = nullptr;
        std::span<const Field> fields{};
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

    // The editor of a row, by its field (or by its label when it has none);
    // nullptr when there is no such row.
    [[nodiscard]] QWidget *editor(QStringView fieldOrLabel) const;
    template<typename T>
    [[nodiscard]] T *editor(QStringView fieldOrLabel) const
    {
        return qobject_cast<T *>(editor(fieldOrLabel));
    }

    [[nodiscard]] QWidget *Panel1() const { return m_panel1; }
    [[nodiscard]] QWidget *Panel2() const { return m_panel2; }
    QPushButton *btnPrior;
    QPushButton *btnNext;
    QPushButton *btnSaveClose;
    QPushButton *btnCancelClose;
    QPushButton *btnSaveNew;

    // Virtual operations, in their order.
    // Checks before a save: the base draws a missing key (Descriptor) and
    // checks the table's required fields in order; false stops the save.
    virtual bool ValidateRecord();
    virtual void CloseDialog();
    virtual void DataBeforePost(db::DataSet &dataSet);
    virtual void DataAfterScroll(db::DataSet &dataSet);
    // The base focuses the first editor.
    virtual void DataAfterInsert(db::DataSet &dataSet);
    // After a save has been committed, before the dialog moves on (a new
    // row, another record, closing): what belongs to the record and waited
    // for it to be stored. The base does nothing.
    virtual void DataAfterSave(db::DataSet &dataSet);
    // After the editors have shown the record again (a move, a change of
    // state or of a value): a dialog sets which editors may be used.
    virtual void RefreshEditorStates();

    // The buttons.
    virtual void priorClick();
    virtual void nextClick();
    virtual void saveCloseClick();
    virtual void saveNewClick();
    virtual void cancelCloseClick();

    void done(int result) override;

protected:
    // Puts the dialog's own editor into its FieldKind::Own row (by field, or
    // by label), binds it when the row names a field and keeps the Enter
    // order of the table.
    void placeEditor(QStringView fieldOrLabel, QWidget *editor);
    // Reads a lookup's list again (after a row was added to it) and shows
    // the bound record's key in it.
    void reloadLookup(QStringView field);
    // The lookup's "新增": while the record is being edited, the dialog class
    // in mode 1 with the caption; a saved row's key goes into the field and
    // the list is read again. The key, or 0 when nothing was added.
    qint64 addToLookup(QStringView field, const QString &dialogClass, const QString &caption);
    // The same with a dialog the caller runs: `add` returns the saved key
    // (0 none).
    qint64 addToLookup(QStringView field, const std::function<qint64()> &add);
    [[nodiscard]] QFormLayout *form() const { return m_form; }
    // A line that cannot be changed on this record: read-only, disabled and
    // in the button colour; else editable in the window colour.
    static void setLocked(QLineEdit *edit, bool locked);
    // Enter pressed in a control of the dialog (or inside one), before the
    // general rule moves on: true when the dialog moved by a path of its own.
    virtual bool enterFrom(QWidget *control);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The pages of rows that name one; nullptr when none does.
    [[nodiscard]] QTabWidget *pages() const { return m_pages; }
    // Connects a signal to a command of the dialog: its errors end at the
    // command boundary.
    template<typename Sender, typename Signal, typename Work>
    void onCommand(const Sender *sender, Signal signal, Work work)
    {
        CommandBoundary::connect(sender, signal, this, std::move(work));
    }

    // Saves an edited record: ValidateRecord, then PostAndCommit, then tells
    // the saved record to the open windows (SavedRows), so that the list it
    // belongs to shows it at once; true when saved or when nothing was being
    // edited.
    bool saveRecord();
    [[nodiscard]] bool isEditing() const;
    [[nodiscard]] const Descriptor &descriptor() const { return m_descriptor; }

private:
    // A row of the form as built: its table entry, its editor and, for a
    // lookup, the list it picks from.
    struct Row
    {
        const Field *field;
        QWidget *editor;
        db::DataSet *list = nullptr;
    };
    void buildForm();
    // The form a row goes into: the page it names (made on first use) or
    // the form above the pages.
    QFormLayout *formFor(const Field &field);
    QWidget *choiceEditor(const Field &field);
    [[nodiscard]] const Row *row(QStringView fieldOrLabel) const;
    void chainEnterOrder();
    // Focuses the first editor that takes typing.
    void focusFirstEditor();
    void showPictures();
    void move(bool forward);

    Descriptor m_descriptor;
    QPointer<db::DataSet> m_dataSet;
    QPointer<db::DataSet> m_hooked;
    db::DataSet *m_own = nullptr;
    grid::DataBinder *m_binder;
    QWidget *m_panel1;
    QWidget *m_panel2;
    QFormLayout *m_form;
    QTabWidget *m_pages = nullptr;
    QList<Row> m_rows;
    bool m_closing = false;
    bool m_keepOpen = false;
    bool m_savedOnClose = false;
    // The values of a record just inserted, defaults set.
    QList<db::Value> m_untouched;
};
