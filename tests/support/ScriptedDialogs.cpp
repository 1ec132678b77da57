/*
 * Implements the scripted dialog service: each expect call appends an Expected entry to the back
 * of a queue, and each dialog the code under test opens is recorded as a ShownDialog. That dialog
 * is then matched through take, which pops the front entry only when its kind matches. The
 * message, prompt and file-dialog overrides turn the popped entry into the value their interface
 * returns, or into the cancelled value when take refused it. Failures are reported with
 * ADD_FAILURE, so a test keeps running after a mismatch, and verifyAllConsumed reports any entry
 * still queued.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

namespace testsupport {

namespace {

// Names a kind for failure messages; the fallback after the switch covers a value outside the
// listed enumerators.
const char *kindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message: return "message box";
    case DialogKind::Prompt: return "prompt";
    case DialogKind::OpenFile: return "open-file dialog";
    case DialogKind::OpenFiles: return "open-files dialog";
    case DialogKind::SaveFile: return "save dialog";
    case DialogKind::Folder: return "folder dialog";
    }
    return "dialog";
}

// Builds the one-line form used in every failure, for example: message box "Save": "Discard
// changes?".
std::string describe(const ShownDialog &d)
{
    return std::string(kindName(d.kind)) + " \"" + d.caption.toStdString() + "\": \"" + d.text.toStdString() + '"';
}

} // namespace

ScriptedDialogs::~ScriptedDialogs() = default;

ScriptedDialogs &ScriptedDialogs::expectMessage(Button answer, const QString &text, const QString &caption)
{
    // A message entry carries its answer in the button field and leaves the prompt answer and the
    // paths empty; the filter index of 1 is only read for save dialogs.
    m_expected.push_back({DialogKind::Message, text, caption, answer, {}, {}, 1});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectPrompt(std::optional<QString> answer, const QString &label,
                                               const QString &caption)
{
    m_expected.push_back({DialogKind::Prompt, label, caption, NoButton, std::move(answer), {}, 1});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectOpenFile(const QString &path)
{
    // The single path is stored as a one-element list and read back with paths.value(0), so an
    // empty path comes back as an empty string, the cancelled answer.
    m_expected.push_back({DialogKind::OpenFile, {}, {}, NoButton, {}, {path}, 1});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectOpenFiles(const QStringList &paths)
{
    m_expected.push_back({DialogKind::OpenFiles, {}, {}, NoButton, {}, paths, 1});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectSaveFile(const QString &path, int filterIndex)
{
    // Only save entries carry a filter index of their own, which saveFileName hands back through
    // its out parameter.
    m_expected.push_back({DialogKind::SaveFile, {}, {}, NoButton, {}, {path}, filterIndex});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectFolder(const QString &path)
{
    m_expected.push_back({DialogKind::Folder, {}, {}, NoButton, {}, {path}, 1});
    return *this;
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const ShownDialog &d : m_shown)
        if (d.kind == DialogKind::Message)
            texts.append(d.text);
    return texts;
}

void ScriptedDialogs::verifyAllConsumed()
{
    // Each leftover entry gets its own failure, naming the caption and text only when they were
    // set, so an unchecked expectation prints as just its kind.
    for (const Expected &e : m_expected)
        ADD_FAILURE() << "expected a " << kindName(e.kind) << " that was never shown"
                      << (e.caption.isEmpty() ? std::string() : " \"" + e.caption.toStdString() + '"')
                      << (e.text.isEmpty() ? std::string() : ": \"" + e.text.toStdString() + '"');
    // Clearing keeps a second call from reporting the same entries twice.
    m_expected.clear();
}

void ScriptedDialogs::reset()
{
    m_expected.clear();
    m_shown.clear();
}

std::optional<ScriptedDialogs::Expected> ScriptedDialogs::take(const ShownDialog &dialog)
{
    // Without a QCoreApplication there is no GUI thread to compare with, so the check is skipped;
    // a dialog from another thread is neither recorded in m_shown nor dequeued.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        ADD_FAILURE() << describe(dialog) << " asked from a thread other than the GUI thread";
        return std::nullopt;
    }
    // Recorded before the queue checks, so shown() also lists dialogs that then fail as
    // unexpected.
    m_shown.append(dialog);
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected " << describe(dialog);
        return std::nullopt;
    }
    if (m_expected.front().kind != dialog.kind) {
        // The queued answer stays for the dialog it was meant for.
        ADD_FAILURE() << "unexpected " << describe(dialog) << " while a " << kindName(m_expected.front().kind)
                      << " was expected";
        return std::nullopt;
    }
    // The entry is consumed before text and caption are compared, so a mismatch here uses up its
    // answer and the next dialog is checked against the following entry.
    Expected e = std::move(m_expected.front());
    m_expected.pop_front();
    bool matches = true;
    // An empty expected text or caption matches anything; both checks run, so one dialog can
    // report two failures.
    if (!e.text.isEmpty() && e.text != dialog.text) {
        ADD_FAILURE() << describe(dialog) << " shown where the text \"" << e.text.toStdString() << "\" was expected";
        matches = false;
    }
    if (!e.caption.isEmpty() && e.caption != dialog.caption) {
        ADD_FAILURE() << describe(dialog) << " shown where the caption \"" << e.caption.toStdString()
                      << "\" was expected";
        matches = false;
    }
    if (!matches)
        return std::nullopt;
    return e;
}

ui::DialogService::Button ScriptedDialogs::messageBox(QWidget *, const QString &caption, const QString &text,
                                                  Buttons buttons, Icon icon, Button defaultButton)
{
    // An empty button set is treated as OK only, so a scripted Ok is accepted and escapeButton has
    // a button to fall back on.
    if (!buttons)
        buttons = OkOnly;
    ShownDialog shown;
    shown.kind = DialogKind::Message;
    shown.caption = caption;
    shown.text = text;
    shown.buttons = buttons;
    shown.icon = icon;
    shown.defaultButton = defaultButton;
    const std::optional<Expected> e = take(shown);
    if (!e)
        return escapeButton(buttons);
    // A scripted button that the box does not offer, or NoButton, is not a possible click; the box
    // then answers as its escape button would.
    if (!buttons.testFlag(e->button) || e->button == NoButton) {
        ADD_FAILURE() << describe(shown) << " does not offer the scripted answer (button " << unsigned(e->button)
                      << ")";
        return escapeButton(buttons);
    }
    return e->button;
}

std::optional<QString> ScriptedDialogs::prompt(QWidget *, const QString &caption, const QString &label,
                                               const QString &initialText, bool password)
{
    ShownDialog shown;
    shown.kind = DialogKind::Prompt;
    shown.caption = caption;
    shown.text = label;
    shown.initialText = initialText;
    shown.password = password;
    const std::optional<Expected> e = take(shown);
    // A scripted cancel and a refused dialog both return nullopt; only the recorded test failure
    // tells them apart.
    return e ? e->answer : std::nullopt;
}

// Shared by the four file-dialog overrides; the text stays empty, as the file expect calls leave
// theirs, so only kind and caption are compared.
std::optional<ScriptedDialogs::Expected> ScriptedDialogs::takeFileDialog(DialogKind kind, const QString &caption,
                                                                         const QString &filter,
                                                                         const QString &initialPath,
                                                                         const QString &defaultSuffix)
{
    ShownDialog shown;
    shown.kind = kind;
    shown.caption = caption;
    shown.filter = filter;
    shown.initialPath = initialPath;
    shown.defaultSuffix = defaultSuffix;
    return take(shown);
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &caption, const QString &filter,
                                      const QString &initialPath)
{
    const auto e = takeFileDialog(DialogKind::OpenFile, caption, filter, initialPath, {});
    // value(0) gives an empty string for an empty list, which is the cancelled answer.
    return e ? e->paths.value(0) : QString();
}

QStringList ScriptedDialogs::openFileNames(QWidget *, const QString &caption, const QString &filter,
                                           const QString &initialPath)
{
    const auto e = takeFileDialog(DialogKind::OpenFiles, caption, filter, initialPath, {});
    return e ? e->paths : QStringList();
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &caption, const QString &filter,
                                      const QString &initialPath, const QString &defaultSuffix, int *filterIndex)
{
    const auto e = takeFileDialog(DialogKind::SaveFile, caption, filter, initialPath, defaultSuffix);
    const QString path = e ? e->paths.value(0) : QString();
    // The index is 0 whenever no path comes back, whether scripted as empty or refused; e is only
    // dereferenced for a non-empty path, which can only come from a taken entry.
    if (filterIndex)
        *filterIndex = path.isEmpty() ? 0 : e->filterIndex;
    return path;
}

QString ScriptedDialogs::folderName(QWidget *, const QString &caption, const QString &initialDir)
{
    const auto e = takeFileDialog(DialogKind::Folder, caption, {}, initialDir, {});
    return e ? e->paths.value(0) : QString();
}

} // namespace testsupport
