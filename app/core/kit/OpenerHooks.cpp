/*
 * Holds the fixed tree-editor configurations and finds one by exact caption. Also closes a child
 * window through its MDI frame when it has one.
 */
#include "app/core/kit/OpenerHooks.h"

#include <QMdiSubWindow>

namespace {

// Searched in order, so the first entry whose caption matches is returned; the entries are static,
// so the returned pointer stays valid.
constexpr TreeWindowConfig Configs[] = {
    {u"地区资料", u"SELECT AREAID,PARENTID,NAME,CODE FROM bas_AREAinf ", u"AREAID", u"PARENTID", u"NAMe", u"1001",
     u"bas_AREAinf", u"areaid"},
    {u"往来单位类型", u"SELECT TRADETYPEID,PARENTID,NAME,CODE FROM bas_companyTYPE ", u"TRADETYPEID", u"PARENTID",
     u"NAMe", u"1002", u"bas_companyTYPE", u"TRADETYPEID"},
    {u"货品类别", u"SELECT GDTYPEID,PARENTID,NAME,CODE FROM bas_wareTYPE ", u"GDTYPEID", u"PARENTID", u"NAMe",
     u"3002", u"bas_wareTYPE", u"GDTYPEID"},
    {u"程式清单", u"SELECT * FROM bas_modname ", u"modid", u"PARENTID", u"name", u"6004", u"bas_modname", u"modid"},
};

} // namespace

const TreeWindowConfig *treeWindowConfig(const QString &caption)
{
    for (const TreeWindowConfig &c : Configs)
        if (caption == QStringView(c.caption))
            return &c;
    return nullptr;
}

void CloseChildWindow(QWidget *window)
{
    if (!window)
        return;
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    // Only a frame whose own content is this window is closed, taking the frame along; a window
    // that is not the frame's content, or has no MDI frame, is closed by itself.
    if (frame && frame->widget() == window)
        frame->close();
    else
        window->close();
}
