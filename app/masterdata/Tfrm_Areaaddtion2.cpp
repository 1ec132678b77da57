/*
 * Edits one node of the module list, with the parent chosen in a drop-down tree. After each reset
 * of qryAreaList, m_tree is rebuilt from it (key, PARENTID, NAME) and the combo is bound to it.
 * Before every drop-down, openParentList runs inside CommandBoundary, so the tree shows current
 * rows.
 */
#include "app/masterdata/Tfrm_Areaaddtion2.h"

#include <QPushButton>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/TreeComboBox.h"
#include "app/core/bases/TreeNodeModel.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSetModel.h"

namespace {

using Kind = Tfrm_baseabcAddtion::FieldKind;
// Name, parent and the two flags; there is no CODE field, so no duplicate check is made.
constexpr Tfrm_baseabcAddtion::Field Fields[] = {
    {u"名称", u"NAME", Kind::Text, true},
    {u"上级名称", u"PARENTID", Kind::Own},
    {u"使用标志", u"ISUSE", Kind::Flag},
    {u"可视标志", u"ISVISIBLE", Kind::Flag},
};
constexpr Tfrm_baseabcAddtion::Descriptor Dialog{nullptr, nullptr, Fields};

} // namespace

Tfrm_Areaaddtion2::Tfrm_Areaaddtion2(QWidget *owner, int)
    : TreeNodeDialog(owner, Dialog), cbParent(new TreeComboBox), m_tree(new TreeNodeModel(this))
{
    setObjectName(QStringLiteral("frm_Areaaddtion2"));
    auto *list = new db::DataSetModel(qryAreaList, this);
    connect(qryAreaList, &db::DataSet::resetDone, cbParent, [this, list] {
        const int key = qMax(qryAreaList->fieldIndex(KeyFieldName), 0);
        m_tree->setDataSet(qryAreaList, KeyFieldName, QStringLiteral("PARENTID"), QStringLiteral("NAME"));
        cbParent->setList(list, key, qMax(qryAreaList->fieldIndex(u"NAME"), 0));
    });
    cbParent->setTree(m_tree);
    // A failure in openParentList is caught by CommandBoundary::run.
    cbParent->setBeforeDrop([this] { CommandBoundary::run([this] { openParentList(); }); });
    placeEditor(u"PARENTID", cbParent);
}

QWidget *Tfrm_Areaaddtion2::parentEditor() const { return cbParent; }

TARVO_REGISTER_WINDOW(Tfrm_Areaaddtion2)
