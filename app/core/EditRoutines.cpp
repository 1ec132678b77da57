/*
 * Small helpers the windows share for dialogs, text checks and focus. Every dialog goes through
 * the dialog service. Its parent is the active modal widget, or else the active window, or else
 * the context's main widget. CheckRequiredEdits reads each edit through editText, focuses the
 * first empty edit and reports it with AppMessageBox.
 */
#include "app/core/EditRoutines.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/core/AppContext.h"

namespace {

// The modal widget comes first so the new box is parented to whatever currently blocks input, not
// to a window behind it.
QWidget *dialogParent()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return appContext().mainWidget();
}

QString editText(const QWidget *edit)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(edit))
        return e->text();
    if (const auto *e = qobject_cast<const QComboBox *>(edit))
        return e->currentText();
    if (const auto *e = qobject_cast<const QTextEdit *>(edit))
        return e->toPlainText();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(edit))
        return e->toPlainText();
    if (const auto *e = qobject_cast<const QAbstractSpinBox *>(edit))
        return e->text();
    // Any other widget is read through its "text" property. A widget without that property, or a
    // null pointer, gives an empty string and so counts as empty.
    return edit ? edit->property("text").toString() : QString();
}

} // namespace

ui::DialogService::Button AppMessageBox(const QString &text, const QString &caption,
                                        ui::DialogService::Buttons buttons, ui::DialogService::Icon icon,
                                        ui::DialogService::Button defaultButton)
{
    const QString shown = caption.isEmpty() ? appContext().appTitle() : caption;
    return ui::dialogs().messageBox(dialogParent(), shown, text, buttons, icon, defaultButton);
}

QString PromptText(const QString &caption, const QString &prompt, const QString &initialText)
{
    // A cancelled prompt gives no value, which becomes an empty string, so the caller cannot tell
    // Cancel from OK on an empty line.
    return ui::dialogs().prompt(dialogParent(), caption, prompt, initialText, true).value_or(QString());
}

QString DecimalFormat(int decimals)
{
    // Negative counts are clamped to zero: -3 gives "#." and 3 gives "#.###".
    return QStringLiteral("#.") + QString(qMax(decimals, 0), QLatin1Char('#'));
}

QString TextBeforeBar(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : text.left(bar).trimmed();
}

int CheckRequiredEdits(const QStringList &labels, const QList<QWidget *> &edits)
{
    if (labels.size() != edits.size())
        return -1;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        // Blanks count as text here, so an edit holding " " passes the check.
        if (!editText(edits[i]).isEmpty())
            continue;
        TryFocus(edits[i]);
        AppMessageBox(labels[i] + QStringLiteral("不能为空"), {}, ui::DialogService::OkOnly,
                      ui::DialogService::Icon::Error);
        return 0;
    }
    return 1;
}

void TryFocus(QWidget *control)
{
    if (control && control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
}

void PopupUnder(QMenu *menu, QWidget *control)
{
    menu->popup(control->mapToGlobal(QPoint(0, control->height())));
}
