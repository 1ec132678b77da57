#pragma once

#include <QString>

class QWidget;

// What the window opener asks of the windows it opens, beyond being a widget.

// Closes a child window as the × of its frame does: the window is asked (a
// bill with an edit not saved asks about it and may stay open) and its frame
// goes with it. A window shown without a frame closes itself.
void CloseChildWindow(QWidget *window);

// A document window: when it is open and the opener is asked for it again
// with a bill id, it shows that bill, loading it when its list does not hold
// it (a drill-down may name a bill older than the bills the list loads).
class BillWindow
{
public:
    virtual void FilterToBill(int billId) = 0;

protected:
    ~BillWindow() = default;
};

// A window whose edits or contents belong to the operator logged in. When
// another operator logs in (the change of operator), an edit not yet saved
// is settled first, by the operator who made it, as the window's close
// settles it; afterwards the window reads again what it read for the
// previous operator. (The rights of every window that checked them on
// opening are checked again apart from this, see CheckRights.)
class OperatorWindow
{
public:
    // Whether an edit holds changes not saved yet.
    [[nodiscard]] virtual bool hasUnsavedEdit() const { return false; }
    // Saves that edit; false when the save was refused (told, and the edit
    // stays).
    virtual bool saveEdit() { return true; }
    // Ends any edit, dropping its changes.
    virtual void dropEdit() {}
    // Another operator is logged in and keeps the window: what depends on
    // the operator is read for him, and the actions follow the window's
    // state under his rights.
    virtual void operatorChanged() {}

protected:
    ~OperatorWindow() = default;
};

// The tree editor, configured by the caption it is opened with.
struct TreeWindowConfig
{
    const char16_t *caption;
    const char16_t *selectSql;
    const char16_t *keyField;
    const char16_t *parentField;
    const char16_t *listField;
    const char16_t *moduleCode;
    const char16_t *updateTable;
    const char16_t *updateKey;
};

class TreeWindow
{
public:
    // Closes its data set, takes the statement and fields, runs its rights
    // check, opens the data set and focuses the tree.
    virtual void SetupTree(const TreeWindowConfig &config) = 0;

protected:
    ~TreeWindow() = default;
};

// The configuration for a caption (compared exactly), nullptr for any other.
const TreeWindowConfig *treeWindowConfig(const QString &caption);
