#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

#include "platform/ui/DialogService.h"

namespace testsupport {

enum class DialogKind { Message, Prompt, OpenFile, OpenFiles, SaveFile, Folder };

// What the code under test showed.
struct ShownDialog
{
    DialogKind kind = DialogKind::Message;
    QString caption;
    QString text; // the message, or the prompt's label
    ui::DialogService::Buttons buttons;
    ui::DialogService::Icon icon = ui::DialogService::Icon::None;
    ui::DialogService::Button defaultButton = ui::DialogService::NoButton;
    QString initialText; // prompt
    bool password = false;
    QString filter; // file dialogs, as given
    QString initialPath;
    QString defaultSuffix;
};

// A dialog service that answers from a script. The test queues the answers in
// the order the dialogs are to come; every dialog shown is recorded. A dialog
// nobody expected (queue empty, or the next answer is for another kind), a
// text or caption other than the expected one, or an answer the box does not
// offer records a test failure naming the dialog, and is answered at once as
// if cancelled (Cancel, else No; nullopt; empty). Nothing ever blocks.
class ScriptedDialogs : public ui::DialogService
{
public:
    ~ScriptedDialogs() override;

    // An empty expected text or caption is not checked.
    ScriptedDialogs &expectMessage(Button answer, const QString &text = {}, const QString &caption = {});
    // nullopt: the operator cancels.
    ScriptedDialogs &expectPrompt(std::optional<QString> answer, const QString &label = {},
                                  const QString &caption = {});
    // An empty path or list: the operator cancels.
    ScriptedDialogs &expectOpenFile(const QString &path);
    ScriptedDialogs &expectOpenFiles(const QStringList &paths);
    ScriptedDialogs &expectSaveFile(const QString &path, int filterIndex = 1);
    ScriptedDialogs &expectFolder(const QString &path);

    [[nodiscard]] const QList<ShownDialog> &shown() const { return m_shown; }
    // The texts of the message boxes shown, in order.
    [[nodiscard]] QStringList messageTexts() const;
    [[nodiscard]] qsizetype pendingCount() const { return qsizetype(m_expected.size()); }
    // Records a failure for every answer still queued, then forgets them.
    void verifyAllConsumed();
    // Forgets the queue and the record.
    void reset();

    Button messageBox(QWidget *parent, const QString &caption, const QString &text, Buttons buttons, Icon icon,
                      Button defaultButton) override;
    std::optional<QString> prompt(QWidget *parent, const QString &caption, const QString &label,
                                  const QString &initialText, bool password) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &initialPath) override;
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &filter,
                              const QString &initialPath) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter, const QString &initialPath,
                         const QString &defaultSuffix, int *filterIndex) override;
    QString folderName(QWidget *parent, const QString &caption, const QString &initialDir) override;

private:
    struct Expected
    {
        DialogKind kind;
        QString text;
        QString caption;
        Button button = NoButton;
        std::optional<QString> answer;
        QStringList paths;
        int filterIndex = 1;
    };
    // The expectation for a dialog just shown, or nullopt after recording why
    // it was not expected.
    std::optional<Expected> take(const ShownDialog &dialog);
    std::optional<Expected> takeFileDialog(DialogKind kind, const QString &caption, const QString &filter,
                                           const QString &initialPath, const QString &defaultSuffix);

    std::deque<Expected> m_expected;
    QList<ShownDialog> m_shown;
};

} // namespace testsupport
