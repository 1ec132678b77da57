#pragma once

#include <QWidget>

#include <functional>

#include "mail/engine/LoadedLibrary.h"
#include "mail/engine/ScrivaneBinding.h"

class QMenu;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The templates window "模板": one node per template of the folder
// "Template" (TemplateFiles.h), plain-text templates edited in a memo, HTML
// templates in the HTML editor library's editor. A window of its own (no
// owner, own task-bar button), one at a time; closing frees it. The shown
// template is saved before another one is shown and when the window goes.
class TFormTemplate : public QWidget
{
    Q_OBJECT

public:
    explicit TFormTemplate(const QString &programFolder);
    ~TFormTemplate() override;

    // Run when the window goes, after the last save: the mail centre refills
    // its template menus.
    std::function<void()> TemplatesChanged;

    // The file of a node: the folder, its caption and the extension its file
    // was found with (".txt" for a new text template, ".htm" for a new HTML
    // one).
    [[nodiscard]] QString TemplatePathOf(const QTreeWidgetItem *node) const;
    [[nodiscard]] static bool isTextNode(const QTreeWidgetItem *node);

    void ToolButtonSaveClick();
    // A new template node named "新建模板" + n, selected and in caption edit.
    void NewTemplate(bool text);
    void ToolButtonDeleteClick();
    // Puts "[" + macro + "]" at the caret of the shown template.
    void InsertMacro(const QString &macro);
    // A caption edit ended with text: the rename rules; false when refused
    // (the node keeps its caption).
    bool TreeViewEdited(QTreeWidgetItem *node, const QString &text);

    QTreeWidget *TreeView;
    QPlainTextEdit *Memo;
    QWidget *EditorHost;
    mail::LoadedLibrary EditorLibrary;
    mail::ScrivaneForm EditorForm = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QToolButton *toolButton(const QString &caption, const char *name);
    QMenu *macroMenu();
    void TreeViewChange(QTreeWidgetItem *current);
    QTreeWidgetItem *addNode(const QString &caption, const QString &extension);
    // Saves the shown template when it was changed.
    void saveShown();

    QString m_folder;
    // The node whose template the memo or the editor holds.
    QTreeWidgetItem *m_shown = nullptr;
};
