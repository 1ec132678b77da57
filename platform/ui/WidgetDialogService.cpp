/*
 * Implements the dialog service with Qt widgets: message boxes, a one-line text prompt, and open,
 * save and folder dialogs. Each public method first checks with onGuiThread() that it runs on the
 * application's thread; if not, it shows nothing and answers as if cancelled. A null parent falls
 * back to the active window through owner(). The three file dialogs share prepare() for the filter
 * list, the starting folder or file and the Chinese labels. saveFileName() asks its own question
 * before replacing a file, through messageBox().
 */
#include "platform/ui/WidgetDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QThread>

#include "platform/ui/FileFilter.h"

namespace ui {

namespace {

// Pairs a button flag with its UTF-8 label. The order of kButtons is the order in which
// messageBox() adds the buttons.
struct ButtonText
{
    DialogService::Button button;
    const char *text;
};

// In the order Windows lays them out: Abort Retry Ignore, Yes No Cancel,
// Ok Cancel, Retry Cancel.
constexpr ButtonText kButtons[] = {
    {DialogService::Abort, "中止(&A)"}, {DialogService::Retry, "重试(&R)"}, {DialogService::Ignore, "忽略(&I)"},
    {DialogService::Yes, "是(&Y)"},     {DialogService::No, "否(&N)"},     {DialogService::Ok, "确定"},
    {DialogService::Cancel, "取消"},
};

// Icon::None, and any value the switch does not list, falls through to NoIcon.
QMessageBox::Icon toQt(DialogService::Icon icon)
{
    switch (icon) {
    case DialogService::Icon::Information: return QMessageBox::Information;
    case DialogService::Icon::Warning: return QMessageBox::Warning;
    case DialogService::Icon::Error: return QMessageBox::Critical;
    case DialogService::Icon::Question: return QMessageBox::Question;
    case DialogService::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Returns true only when an application object exists and the caller is on that object's thread;
// with no application object at all it also returns false. The warning names the dialog through
// what, and callers turn false into their cancelled answer.
bool onGuiThread(const char *what)
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        return true;
    qWarning("DialogService: %s asked from a thread other than the GUI thread; answered as cancelled", what);
    return false;
}

// A null parent means the active window, which may itself be null; the dialog is then unowned.
QWidget *owner(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}

// A file dialog as the Windows common dialogs look: Chinese labels, the
// system's filter form, the initial folder or proposed file.
void prepare(QFileDialog &dialog, const QString &filter, const QString &initialPath)
{
    // When the converted list is empty, Qt's default filter stays in place.
    const QStringList filters = FileFilter::toQt(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
    }
    if (!initialPath.isEmpty()) {
        const QFileInfo info(initialPath);
        // A folder only sets the starting folder. A file path proposes its name, and it also sets
        // its folder, but only if that folder exists; otherwise the dialog keeps its own starting
        // folder.
        if (info.isDir()) {
            dialog.setDirectory(info.absoluteFilePath());
        } else {
            if (info.dir().exists())
                dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型:"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
}

} // namespace

// An empty button set is treated as OkOnly. Off the GUI thread the answer is
// escapeButton(buttons), the same answer as closing the box.
DialogService::Button WidgetDialogService::messageBox(QWidget *parent, const QString &caption, const QString &text,
                                                      Buttons buttons, Icon icon, Button defaultButton)
{
    if (!buttons)
        buttons = OkOnly;
    if (!onGuiThread("a message box"))
        return escapeButton(buttons);
    QMessageBox box(toQt(icon), caption, text, QMessageBox::NoButton, owner(parent));
    // Plain text keeps characters that look like markup from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    // One role for all keeps the buttons in the order they are added, whatever
    // the desktop's button order; default and escape buttons are set here.
    const Button preferred = (defaultButton != NoButton && buttons.testFlag(defaultButton)) ? defaultButton : NoButton;
    // Records each added widget with its flag, so that the clicked widget can be mapped back to a
    // Button after exec().
    QList<QPair<QAbstractButton *, Button>> made;
    for (const ButtonText &b : kButtons) {
        if (!buttons.testFlag(b.button))
            continue;
        QPushButton *widget = box.addButton(QString::fromUtf8(b.text), QMessageBox::ActionRole);
        made.append({widget, b.button});
        // The default is defaultButton when it belongs to the set; otherwise it is the first
        // button added. Example: YesNo with default No gives No; YesNo with default Cancel gives
        // Yes.
        if (b.button == preferred || (preferred == NoButton && made.size() == 1))
            box.setDefaultButton(widget);
        // Esc and the close button then give the same answer as the fallback after the loop.
        if (b.button == escapeButton(buttons))
            box.setEscapeButton(widget);
    }
    // Wide enough for its whole caption: the title bar would cut it short.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        // A caption 100 pixels wide gives a 240-pixel spacer, placed in a new bottom row that
        // spans every column. If the layout is not a grid, no spacer is added.
        const int width = box.fontMetrics().horizontalAdvance(caption) + 140;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    // If no recorded widget was clicked, for example when the box was closed, the answer is the
    // escape button.
    for (const auto &[widget, button] : made)
        if (box.clickedButton() == widget)
            return button;
    return escapeButton(buttons);
}

// Returns std::nullopt off the GUI thread or on cancel. An accepted empty field gives an empty
// string, not std::nullopt.
std::optional<QString> WidgetDialogService::prompt(QWidget *parent, const QString &caption, const QString &label,
                                                   const QString &initialText, bool password)
{
    if (!onGuiThread("a prompt"))
        return std::nullopt;
    QInputDialog dialog(owner(parent));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextValue(initialText);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (password) {
        dialog.setTextEchoMode(QLineEdit::Password);
        // The style sheet sets the echo character by its code point.
        dialog.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

// Takes the first of the chosen files, or an empty string when there is none.
// QStringList::value(0) is empty for an empty list.
QString WidgetDialogService::openFileName(QWidget *parent, const QString &caption, const QString &filter,
                                          const QString &initialPath)
{
    const QStringList files = onGuiThread("an open dialog") ? openFileNames(parent, caption, filter, initialPath)
                                                            : QStringList();
    return files.value(0);
}

QStringList WidgetDialogService::openFileNames(QWidget *parent, const QString &caption, const QString &filter,
                                               const QString &initialPath)
{
    if (!onGuiThread("an open dialog"))
        return {};
    QFileDialog dialog(owner(parent), caption.isEmpty() ? QStringLiteral("打开") : caption);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only existing files can be chosen, several at once.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    prepare(dialog, filter, initialPath);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("打开(&O)"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString WidgetDialogService::saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                                          const QString &initialPath, const QString &defaultSuffix,
                                          int *filterIndex)
{
    // Set to 0 before any return, so every early or cancelled exit leaves 0.
    if (filterIndex)
        *filterIndex = 0;
    if (!onGuiThread("a save dialog"))
        return {};
    QFileDialog dialog(owner(parent), caption.isEmpty() ? QStringLiteral("另存为") : caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question before replacing a file is ours, so that it is worded as on
    // Windows and goes through the service.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    prepare(dialog, filter, initialPath);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存(&S)"));
    // A leading dot is dropped: ".txt" becomes "txt".
    QString suffix = defaultSuffix;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    // Each accepted choice of an existing file asks Yes/No, with No as the default, over the file
    // dialog. Any answer but Yes reopens the dialog. Cancel ends the loop with an empty string.
    while (dialog.exec() == QDialog::Accepted) {
        const QString file = dialog.selectedFiles().value(0);
        if (file.isEmpty())
            return {};
        if (QFileInfo::exists(file)
            && messageBox(&dialog, QStringLiteral("确认另存为"),
                          QFileInfo(file).fileName() + QStringLiteral(" 已存在。\n要替换它吗?"), YesNo, Icon::Warning,
                          No)
                != Yes)
            continue;
        if (filterIndex)
            *filterIndex = FileFilter::entryNumber(dialog.nameFilters(), dialog.selectedNameFilter());
        return file;
    }
    return {};
}

QString WidgetDialogService::folderName(QWidget *parent, const QString &caption, const QString &initialDir)
{
    if (!onGuiThread("a folder dialog"))
        return {};
    // Unlike the other file dialogs, an empty caption is used as given.
    QFileDialog dialog(owner(parent), caption);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // No filter is passed, so only the starting folder and the labels are set.
    prepare(dialog, {}, initialDir);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("确定"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace ui
