#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "app/core/bases/BillDescriptor.h"
#include "platform/db/Decimal.h"
#include "platform/db/Value.h"

class BillDocument;
class FieldRules;
class Tfrm_Base0003;
struct TLogInfo;

namespace db {
class DataSet;
class Transaction;
} // namespace db

namespace bill {

// What an operation on a bill came to: done; refused, with the text the
// operator is told (empty: nothing to tell) and the master field whose box
// takes the focus; or refused because another workstation changed the bill
// meanwhile (the document has dropped the edit).
struct Outcome
{
    enum class Kind { Done, Refused, ChangedMeanwhile };
    Kind kind = Kind::Done;
    QString text;
    QString field;
    QString caption; // the message's own caption; empty: the program's
    bool error = false; // told as an error (a required field left empty)

    [[nodiscard]] static Outcome done() { return {}; }
    [[nodiscard]] static Outcome refused(const QString &text, const QString &field = {})
    {
        return {Kind::Refused, text, field, {}};
    }
    // A field that must be filled: its label (as shown, colon included)
    // and "不能为空", told as an error.
    [[nodiscard]] static Outcome required(const QString &label, const QString &field)
    {
        return {Kind::Refused, label + QStringLiteral("不能为空"), field, {}, true};
    }
    [[nodiscard]] static Outcome changedMeanwhile(const QString &text, const QString &caption = {})
    {
        return {Kind::ChangedMeanwhile, text, {}, caption};
    }
    [[nodiscard]] bool isDone() const { return kind == Kind::Done; }
};

// What a bill needs of the program: the data module (attachment, options,
// keys and numbers) and the login record.
struct Context
{
    Tfrm_Base0003 &dm;
    const TLogInfo &login;

    // The context of the running program.
    [[nodiscard]] static Context current();
};

// The rules a bill adds to the base's, each given the document. A refusal
// stops the operation before anything is written.
class Rules
{
public:
    // When the document is made, after the base's couplings: the bill's own
    // field rules (BillDocument::masterRules, lineRules) and what a new line
    // starts with.
    virtual void couple(BillDocument &) const {}
    // Line figures that follow the bill's warehouse (STOREID): whether the
    // bill has any, and reading them into the line being edited for the
    // warehouse the master names now (empty: none). The document reads them
    // for every line when the warehouse changes, and at save for every line
    // whose figures were read under another warehouse or none: the line's
    // STOREID, which it takes as its goods are chosen, when the bill's own
    // rules read what a goods brings.
    [[nodiscard]] virtual bool followsStore() const { return false; }
    virtual void readStoreFigures(BillDocument &, db::DataSet &) const {}
    // A save, before the base looks at the lines.
    [[nodiscard]] virtual Outcome beforeSave(BillDocument &) const { return Outcome::done(); }
    // A save, after the lines are numbered and totalled and before the
    // base's required lookups.
    [[nodiscard]] virtual Outcome validate(BillDocument &) const { return Outcome::done(); }
    // An approval of a saved bill, in place of the base's warehouse and
    // stock check (BillDocument::checkStock), which a rule calls where it
    // wants it.
    [[nodiscard]] virtual Outcome beforeApprove(BillDocument &document) const;
    // What an approval writes besides the state, in its transaction after
    // the state changed; an error undoes the whole approval.
    virtual void withinApproval(BillDocument &, db::Transaction &) const {}
    // A new bill's defaults after the base's (key, number, maker, shop, date
    // and the rows in use).
    virtual void afterInsert(BillDocument &) const {}
    // An unapproval of a still approved bill.
    [[nodiscard]] virtual Outcome beforeUnapprove(BillDocument &) const { return Outcome::done(); }

protected:
    ~Rules() = default;
};

// The base's rules alone.
[[nodiscard]] const Rules &baseRules();

} // namespace bill

// A bill with lines, without widgets: its descriptor, the master and line
// data sets (and further line sets), the bill's transaction, the lookup
// lists its header chooses from, the field rules, and the bill's life: a new
// bill's defaults, saving master and lines whole in one transaction (refused
// when another workstation approved the bill meanwhile), approving and
// unapproving as one conditional statement each, deleting. Each operation
// returns its outcome; a database error passes on to the caller's command
// boundary, with the transaction rolled back.
//
// The database posts stock when a bill's state changes; the document only
// writes BILLSTATE and CHECKORID.
class BillDocument
{
public:
    // Over data sets and a transaction of its own on the context's
    // account set.
    BillDocument(const bill::Descriptor &descriptor, bill::Context context);
    // Over a window's master data set and transaction, which the window
    // keeps; the lines are the document's.
    BillDocument(const bill::Descriptor &descriptor, bill::Context context, db::DataSet &master,
                 db::Transaction &transaction);
    ~BillDocument();

    BillDocument(const BillDocument &) = delete;
    BillDocument &operator=(const BillDocument &) = delete;

    [[nodiscard]] const bill::Descriptor &descriptor() const { return m_descriptor; }
    [[nodiscard]] const bill::Context &context() const { return m_context; }
    [[nodiscard]] const bill::Rules &rules() const;
    [[nodiscard]] db::DataSet &master() const { return *m_master; }
    [[nodiscard]] db::DataSet &lines() const { return *m_lines; }
    [[nodiscard]] db::Transaction &transaction() const { return *m_transaction; }
    [[nodiscard]] FieldRules &masterRules() const { return *m_masterRules; }
    [[nodiscard]] FieldRules &lineRules() const { return *m_lineRules; }
    // The further lines the descriptor declares (a second grid), in the
    // bill's transaction with cached updates: written with the bill,
    // dropped with its changes; nullptr without them.
    [[nodiscard]] db::DataSet *moreLines() const { return m_moreLines.get(); }
    // The lines and the further lines.
    [[nodiscard]] QList<db::DataSet *> allLines() const;
    // The sum of a column over a line set, posted and fetched whole.
    [[nodiscard]] static db::Decimal sum(db::DataSet &lines, const QString &field);
    // The further lines' sum against the lines' (the descriptor's
    // unequalText when they differ).
    bill::Outcome checkSumsAgree();
    // The value of a master field as a number, 0 when empty or without a
    // bill.
    [[nodiscard]] int masterInt(QStringView field) const;

    // The list of a header lookup of the descriptor, by field (descriptor
    // order by index); nullptr for a field no lookup chooses.
    [[nodiscard]] db::DataSet *lookupList(QStringView field) const;
    [[nodiscard]] db::DataSet *lookupList(int index) const { return m_lookupLists.value(index); }
    // Opens the lookup lists and reads the rows in use a new bill starts
    // from.
    void openLists();
    void closeLists();
    // The trader, payment mode and warehouse a new bill starts with; 0 = none.
    int defaultTrader = 0;
    int defaultPayMode = 0;
    int defaultStore = 0;

    [[nodiscard]] QString masterTable() const;
    [[nodiscard]] QString linesTable() const;
    [[nodiscard]] int billId() const;
    [[nodiscard]] bool hasBill() const;
    [[nodiscard]] int state() const;
    // An option of the account set as stored.
    [[nodiscard]] QString option(const QString &name) const;
    // Whether the bill's warehouse counts (the descriptor's store option;
    // always without one).
    [[nodiscard]] bool storeCounts() const;
    // The most lines a bill may have (option DetailRecordNum), 0 = any.
    [[nodiscard]] int lineLimit() const;

    // The master's selects, from the descriptor and the login: the list
    // (the newest LogInfo.StartNum bills of the bill's own kind, only the
    // operator's own where his view range is 0, in the list's order), one
    // bill by ":BILLID" with the list's columns (the document's own select
    // and the refresh of every bill read again, so computed columns follow
    // the stored ones), and a find (every bill of the kind meeting
    // `conditions`, the operator's own likewise, in the find's order;
    // values takes the operator's id after the conditions' values).
    [[nodiscard]] QString listSelect() const;
    [[nodiscard]] QString oneBillSelect() const;
    [[nodiscard]] QString findSelect(const QString &conditions, QList<db::Value> &values) const;
    // The master's writing statements from its select (a window gives its
    // list select first) and the one-bill select as its refresh; the lines'
    // from theirs.
    void generateStatements();
    // One bill by its key, its lines read.
    void open(int billId);
    // The lines of the current bill, unless they are being edited.
    void loadLines();
    // A new bill: the master appended (its defaults written), empty lines.
    bill::Outcome newBill();
    // Saving, approving, unapproving and deleting the current bill.
    // A save checks (the rules' first checks and the price floor), then
    // posts, counts, numbers and totals the lines and takes the cash by
    // the payment mode, then validates (the rules', the required lookups,
    // the fields a choice keeps), then writes master and lines whole in one
    // transaction under the bill's row lock (within the line limit).
    // Approving and unapproving check the bill as it is now (re-read) and
    // the operator's edit range, then change the state.
    bill::Outcome save();
    bill::Outcome approve();
    bill::Outcome unapprove();
    // A delete the database refuses leaves nothing pending: the bill stays
    // as it is stored and the error passes on.
    bill::Outcome remove();
    // The checks of an edit and of a delete, for a view that asks the
    // operator before it goes on: the bill as it is now (re-read) is not
    // approved; a delete also within the operator's edit range.
    bill::Outcome checkEdit();
    bill::Outcome checkRemove();
    // The operator's edit range over the current bill.
    bill::Outcome mayEdit() const;
    // Drops the changes of the lines (the master's edit was cancelled) and
    // reads them again.
    void cancelLines();
    // Whether the bill being edited holds anything not saved: a changed
    // header, or lines added, changed or deleted. A new bill as its
    // defaults made it, without lines, holds nothing.
    [[nodiscard]] bool hasChanges() const;
    // Drops the edit of the header and the lines and reads the bill again.
    void discard();
    // Where the bill's warehouse counts: the warehouse the descriptor needs
    // at approval (its label + "不能为空"), then each goods and warehouse of
    // the bill against the stock on hand (when the option ZeroOnhand is
    // "0"), as the descriptor asks. Elsewhere nothing is read.
    bill::Outcome checkStock();
    // The reference-price floor of the descriptor.
    bill::Outcome checkPriceFloor(bill::PriceFloor::When when);

    // A view's own steps after a new bill's defaults and after the bill's
    // number changed with its date.
    std::function<void()> afterNewBill;
    // An edit of the bill by the operator, with the outcome of his edit
    // range: whether the edit goes on (a view tells a refusal); none: the
    // outcome alone decides. The document's own edits pass unasked.
    std::function<bool(const bill::Outcome &)> operatorEdit;
    // A view's own steps once an approval or unapproval passed its checks,
    // before the state changes.
    std::function<void()> beforeStateChange;

private:
    void init();
    // The steps of a save, in order.
    bill::Outcome checkBeforeSave();
    bill::Outcome prepareSave();
    // The one place a save's checks of the bill as it will be written run:
    // the rules' and the base's (required boxes, the warehouse).
    bill::Outcome validate();
    bill::Outcome write();
    // The store figures of one line, marking the warehouse they were read
    // under; of every line after the warehouse changed; of the lines read
    // under another warehouse, before a save.
    void readStoreFigures(db::DataSet &line);
    void followStore();
    void renewStaleStoreFigures();
    // The warehouse needed at save or approval (Descriptor::storeNeeded).
    bill::Outcome checkStoreNeeded(bill::Descriptor::StoreNeeded when) const;
    bill::Outcome checkApprove();
    bill::Outcome checkUnapprove();
    // BILLSTATE from -> to with the approver, as one conditional statement
    // (the approval's own writes with it); refused with `refusal` when the
    // bill was no longer in state `from`.
    bill::Outcome changeState(int from, int to, const db::Value &checker, const QString &refusal);
    // Drops the edit of master and lines (approved meanwhile), reads the
    // bill again.
    void dropEdit();
    // The current bill as the database holds it now (unless it is being
    // edited); false without one.
    bool reread();
    void fillNewBill();
    // Reads a line set of the current bill again.
    void reopen(db::DataSet &lines);
    // Reads the bill and its lines again as the database has them now.
    void rereadWhole();
    // The further lines of the bill, numbered from the descriptor's base.
    void numberMoreLines();
    void dateChanged();
    bill::Outcome cashRule();

    const bill::Descriptor &m_descriptor;
    bill::Context m_context;
    std::unique_ptr<db::Transaction> m_ownTransaction;
    std::unique_ptr<db::DataSet> m_ownMaster;
    db::DataSet *m_master;
    db::Transaction *m_transaction;
    std::unique_ptr<db::DataSet> m_lines;
    std::unique_ptr<db::DataSet> m_moreLines;
    std::unique_ptr<FieldRules> m_masterRules;
    std::unique_ptr<FieldRules> m_lineRules;
    QList<db::DataSet *> m_lookupLists; // owned
    QDate m_numberDate; // the date the unsaved bill's number was drawn for
    QList<db::Value> m_untouched; // a new bill's header as its defaults made it
    bool m_ownEdit = false; // the document edits the master itself
};
