/*
 * Edits one node of a tree table whose parent is picked from a flat lookup list of the same table,
 * qryAreaList. The parent combo is bound to that list again after every reset of it, because only
 * then are the field indices known. On save, the typed code is checked against the tree's table.
 * After "save new", the last parent that was not null is written into the next node.
 */
#include "app/masterdata/Tfrm_Areaaddtion.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/core/bases/TreeTable.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/masterdata/DuplicateCode.h"
#include "platform/db/DataSetModel.h"
#include "platform/ui/LookupComboBox.h"

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
// NAME and CODE are required text; PARENTID is Kind::Own, so the dialog leaves its editor to this
// class (placeEditor below).
constexpr Tfrm_baseabcAddtion::Field Fields[] = {
    {u"名称", u"NAME", Kind::Text, true},
    {u"助记码", u"CODE", Kind::Text, true},
    {u"上级名称", u"PARENTID", Kind::Own},
};
// Table and key are left null here; validateNode takes them from treeTable() instead.
constexpr Tfrm_baseabcAddtion::Descriptor Dialog{nullptr, nullptr, Fields};

} // namespace

Tfrm_Areaaddtion::Tfrm_Areaaddtion(QWidget *owner, int) : TreeNodeDialog(owner, Dialog), cbParent(new ui::LookupComboBox)
{
    setObjectName(QStringLiteral("frm_Areaaddtion"));
    // Codes are typed in Latin letters and digits.
    editor(u"CODE")->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The list shows name and code; only the set-null button is offered.
    auto *list = new db::DataSetModel(qryAreaList, this);
    // A missing field gives a negative index, which qMax turns into column 0, so the combo still
    // binds.
    connect(qryAreaList, &db::DataSet::resetDone, cbParent, [this, list] {
        const int key = qryAreaList->fieldIndex(KeyFieldName);
        cbParent->setList(list, qMax(key, 0), qMax(qryAreaList->fieldIndex(u"NAME"), 0));
        cbParent->setListColumns({qryAreaList->fieldIndex(u"NAME"), qryAreaList->fieldIndex(u"CODE")});
        cbParent->setSeekColumn(qryAreaList->fieldIndex(u"CODE"));
    });
    // Only the set-null button stays visible.
    cbParent->addButton()->hide();
    cbParent->editButton()->hide();
    cbParent->findButton()->hide();
    placeEditor(u"PARENTID", cbParent);
}

bool Tfrm_Areaaddtion::validateNode()
{
    auto *code = editor<QLineEdit>(u"CODE");
    const DuplicateCode duplicate(treeTable().tableName(), u"CODE", treeTable().keyName());
    // The typed code and the current row's key go to DuplicateCode; on a hit, refuse() reports 助记码
    // and its result is returned.
    if (duplicate.found(code->text(), dsMaster()->value(KeyFieldName)))
        return DuplicateCode::refuse(QStringLiteral("助记码"), code);
    return true;
}

void Tfrm_Areaaddtion::afterSaveNew(const db::Value &savedParent)
{
    // A null parent (a root node) keeps the old value: save under parent 5, then a root node, and
    // the next node is still given 5.
    if (!savedParent.isNull())
        m_rememberedParent = savedParent.toInt();
    // 0 means no parent has been saved yet, so PARENTID is left untouched.
    if (m_rememberedParent != 0)
        dsMaster()->setValue(u"PARENTID", m_rememberedParent);
    TreeNodeDialog::afterSaveNew(savedParent);
}

QWidget *Tfrm_Areaaddtion::parentEditor() const { return cbParent; }

TARVO_REGISTER_WINDOW(Tfrm_Areaaddtion)
