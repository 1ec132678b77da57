/*
 * Builds window actions from one fixed table keyed by object name, and menu items that mirror an
 * action. MakeStandardAction scans the table in order with strcmp, so a name matches only when it
 * is exactly equal, case included. A match and a miss both go through MakeWindowAction, which
 * parents the action to the window and adds it there. MenuItemFor makes a second action that
 * triggers the first and copies its enabled and visible state each time it changes.
 */
#include "app/core/bases/StandardActions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <cstring>

namespace {

struct ActionRow
{
    const char *name;
    const char16_t *caption;
    QKeyCombination key;
    const char16_t *hint;
};

// A default-constructed combination marks a row with no shortcut; MakeStandardAction turns it into
// an empty key sequence rather than a sequence holding a null key.
constexpr QKeyCombination kNone{};

const ActionRow kActions[] = {
    {"act_find", u"查找", Qt::CTRL | Qt::Key_F, u"查找记录，快捷键为：Ctrl+F"},
    {"act_prior", u"上一条", QKeyCombination(Qt::Key_F3), u"移到上一单据记录，快捷键为：F3"},
    {"act_next", u"下一条", QKeyCombination(Qt::Key_F4), u"查看下一条单据记录，快捷键为：F4"},
    {"act_first", u"最前", QKeyCombination(Qt::Key_F2), u"查看第一条单据记录，快捷键为：F2"},
    {"act_last", u"最后", QKeyCombination(Qt::Key_F5), u"查看最后一条单据记录，快捷键为：F5"},
    {"act_add", u"新增", Qt::CTRL | Qt::Key_N, u"新增一条单据记录，快捷键为：Ctrl+N"},
    {"act_Edit", u"编辑", Qt::CTRL | Qt::Key_E, u"修改一条单据记录，快捷键为：Ctrl+E"},
    {"act_Cancel", u"取消", Qt::CTRL | Qt::Key_Z, u"放弃所修改的记录，快捷键为：Ctrl+Z"},
    {"act_Save", u"保存", Qt::CTRL | Qt::Key_S, u"保存新增或修改的记录，快捷键为：Ctrl+S"},
    {"act_delete", u"删除", QKeyCombination(Qt::Key_Delete), u"删除当前的单据记录，快捷键为：Del"},
    {"act_check", u"核准", Qt::CTRL | Qt::Key_A, u"记录进行电脑过账，快捷键为：Ctrl+A"},
    {"act_unCheck", u"反核准", Qt::CTRL | Qt::Key_U, u"记录进行电脑反过账，快捷键为：Ctrl+U"},
    {"act_print", u"打印", Qt::CTRL | Qt::Key_P, u"打印当前记录，快捷键为：Ctrl+P"},
    {"act_priew", u"打印预览", QKeyCombination(Qt::Key_F12), u"打印预览当前记录，快捷键为：F12"},
    {"act_Set", u"列设置", kNone, u"对明细单据列进行设置，快捷键为：F6"},
    {"actexportExcel", u"导出excel文件", Qt::CTRL | Qt::ALT | Qt::Key_E,
     u"把当前明细记录导出至Excel文档，快捷键为：Ctrl+Alt+E"},
    {"actExportWord", u"导出Word文件", Qt::CTRL | Qt::ALT | Qt::Key_W,
     u"把当前明细记录导出至Word文档，快捷键为：Ctrl+Alt+W"},
    {"actexporthtm", u"导出网页文件", Qt::CTRL | Qt::ALT | Qt::Key_H,
     u"把当前明细记录导出至网页，快捷键为：Ctrl+Alt+H"},
    {"actexportTxt", u"导出文本文件", Qt::CTRL | Qt::ALT | Qt::Key_T,
     u"把当前明细记录导出至文本文档，快捷键为：Ctrl+Alt+T"},
    {"act_close", u"关闭", Qt::SHIFT | Qt::Key_F4, u"关闭当前窗口，快捷键为：Ctrl+F4"},
    {"act_help", u"帮助", QKeyCombination(Qt::Key_F1), u"查看帮助文件 快捷键：F1"},
};

} // namespace

QAction *MakeWindowAction(QWidget *window, const QString &caption, const QKeySequence &key, const char *objectName)
{
    auto *a = new QAction(caption, window);
    a->setObjectName(QString::fromLatin1(objectName));
    a->setShortcut(key);
    // With this context the same shortcut in several open windows fires only in the window that
    // holds the focus.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(a);
    return a;
}

QAction *MakeStandardAction(QWidget *window, const char *objectName)
{
    for (const ActionRow &row : kActions) {
        if (std::strcmp(row.name, objectName) != 0)
            continue;
        QAction *a = MakeWindowAction(window, QString::fromUtf16(row.caption),
                                      row.key != kNone ? QKeySequence(row.key) : QKeySequence(), objectName);
        a->setToolTip(QString::fromUtf16(row.hint));
        // The status tip repeats the hint, so it also shows in a status bar.
        a->setStatusTip(a->toolTip());
        return a;
    }
    // A name missing from the table gets its own Latin-1 text as caption, no shortcut and no tool
    // tip.
    return MakeWindowAction(window, QString::fromLatin1(objectName), QKeySequence(), objectName);
}

QAction *MenuItemFor(QAction *action, const QString &caption, QWidget *window)
{
    auto *item = new QAction(caption, window);
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    auto follow = [item, action] {
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    };
    // The item is the context of this connection, so the connection ends when the item is
    // destroyed; it also ends with the action, which is the sender.
    QObject::connect(action, &QAction::changed, item, follow);
    // Run once now so the item starts in the action's current state instead of enabled and
    // visible.
    follow();
    return item;
}
