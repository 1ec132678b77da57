/*
 * Drives pastes into QTextEdit and QPlainTextEdit fields by each route a user has: two key
 * shortcuts, the context menu's paste action and a synthetic drag and drop. The private helpers
 * branch on the two editor classes, which share no text API. pasteInto feeds the data by one
 * route, and the expect functions run it over every route and compare the field's plain text
 * before and after. expectTextFieldsGuarded walks a window's widget tree and sends each editable
 * guarded field through the unreadable-data checks.
 */
#include "support/PasteProbe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextEdit>

#include "platform/ui/TextEdit.h"

namespace testsupport {

namespace {

std::unique_ptr<QMimeData> textData(const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// Sends the press and then the release straight to the field through sendEvent, so neither focus
// nor an active window is needed.
void press(QWidget *field, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(field, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(field, &up);
}

// createStandardContextMenu hands the new menu to the caller, and the unique_ptr deletes it when
// the paste is done.
std::unique_ptr<QMenu> contextMenu(QWidget *field)
{
    if (auto *edit = qobject_cast<QTextEdit *>(field))
        return std::unique_ptr<QMenu>(edit->createStandardContextMenu());
    return std::unique_ptr<QMenu>(qobject_cast<QPlainTextEdit *>(field)->createStandardContextMenu());
}

// Matches the paste entry by its object name, not its text, so the lookup does not depend on the
// menu's language; null when there is none.
QAction *pasteAction(const QMenu &menu)
{
    for (QAction *action : menu.actions())
        if (action->objectName() == QLatin1String("edit-paste"))
            return action;
    return nullptr;
}

// Drag events go to a scroll area's viewport, not the field itself; a drag enter comes before the
// drop, as in a real drag, both near the top-left corner.
void drop(QWidget *field, std::unique_ptr<QMimeData> data)
{
    QWidget *target = static_cast<QAbstractScrollArea *>(field)->viewport();
    const QPointF at(4, 4);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

void selectAll(QWidget *field)
{
    if (auto *edit = qobject_cast<QTextEdit *>(field))
        edit->selectAll();
    else
        qobject_cast<QPlainTextEdit *>(field)->selectAll();
}

QString selectedText(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QTextEdit *>(field))
        return edit->textCursor().selectedText();
    return qobject_cast<const QPlainTextEdit *>(field)->textCursor().selectedText();
}

void setFieldText(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QTextEdit *>(field))
        edit->setPlainText(text);
    else
        qobject_cast<QPlainTextEdit *>(field)->setPlainText(text);
}

bool isReadOnly(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QTextEdit *>(field))
        return edit->isReadOnly();
    return qobject_cast<const QPlainTextEdit *>(field)->isReadOnly();
}

QString describe(const QWidget *field)
{
    return QStringLiteral("%1 \"%2\" in %3")
        .arg(QLatin1String(field->metaObject()->className()), field->objectName(),
             QLatin1String(field->window()->metaObject()->className()));
}

} // namespace

// The labels go into SCOPED_TRACE messages; the empty string after the switch is reached only for
// a value outside the enum.
const char *routeName(PasteRoute route)
{
    switch (route) {
    case PasteRoute::CtrlV: return "Ctrl+V";
    case PasteRoute::ShiftInsert: return "Shift+Insert";
    case PasteRoute::ContextMenu: return "the context menu's paste";
    case PasteRoute::Drop: return "a drop";
    }
    return "";
}

// Each entry makes fresh data on every call, because pasteInto takes ownership of what it is
// given.
const UnreadableData AllUnreadableData[2] = {
    {"no formats", [] { return std::make_unique<QMimeData>(); }},
    {"formats that give nothing", []() -> std::unique_ptr<QMimeData> { return std::make_unique<SilentMimeData>(); }},
};

// The key routes hand the data to the clipboard, which then owns it. For a drop the unique_ptr
// keeps ownership and frees the data on return.
void pasteInto(QWidget *field, PasteRoute route, std::unique_ptr<QMimeData> data)
{
    QClipboard *clipboard = QApplication::clipboard();
    switch (route) {
    case PasteRoute::CtrlV:
        clipboard->setMimeData(data.release());
        press(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case PasteRoute::ShiftInsert:
        clipboard->setMimeData(data.release());
        press(field, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PasteRoute::ContextMenu: {
        // The menu is built while the clipboard holds readable text, so its paste action reflects
        // only whether the field is read-only; the test's data is swapped in afterwards.
        clipboard->setMimeData(textData(QStringLiteral("offered")).release());
        const std::unique_ptr<QMenu> menu = contextMenu(field);
        QAction *paste = pasteAction(*menu);
        ASSERT_NE(paste, nullptr) << describe(field).toStdString();
        EXPECT_EQ(paste->isEnabled(), !isReadOnly(field)) << describe(field).toStdString();
        clipboard->setMimeData(data.release());
        paste->trigger();
        break;
    }
    case PasteRoute::Drop:
        drop(field, std::move(data));
        break;
    }
    // Clearing afterwards keeps one case's data from reaching the next route or test.
    clipboard->clear();
}

bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
}

QString fieldText(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QTextEdit *>(field))
        return edit->toPlainText();
    return qobject_cast<const QPlainTextEdit *>(field)->toPlainText();
}

// Two kinds of data by four routes make eight pastes. Each starts with the whole text selected, so
// a paste that did go in would replace it and change the text.
void expectUnreadablePastesIgnored(QWidget *field)
{
    const QString before = fieldText(field);
    for (const UnreadableData &data : AllUnreadableData) {
        for (PasteRoute route : AllPasteRoutes) {
            SCOPED_TRACE(describe(field).toStdString() + ", " + data.name + " by " + routeName(route));
            selectAll(field);
            pasteInto(field, route, data.make());
            EXPECT_EQ(fieldText(field), before);
            // The selection's length is compared with the text's, since the whole text was
            // selected before the paste.
            if (route != PasteRoute::Drop)
                EXPECT_EQ(selectedText(field).size(), before.size()) << "the selection stays";
        }
    }
}

void expectReadablePastesInserted(QWidget *field)
{
    // HTML is expected as its text only from a QTextEdit that accepts rich text; a QPlainTextEdit
    // or a plain-only QTextEdit should take the text/plain part.
    const auto *rich = qobject_cast<QTextEdit *>(field);
    const bool takesHtml = rich && rich->acceptRichText();
    const struct
    {
        const char *name;
        std::unique_ptr<QMimeData> (*make)();
        const char16_t *rich, *plain;
    } cases[] = {
        {"text", [] { return textData(QStringLiteral("粘贴的字")); }, u"粘贴的字", u"粘贴的字"},
        {"HTML beside text",
         [] {
             auto data = textData(QStringLiteral("plain"));
             data->setHtml(QStringLiteral("<b>粗体</b>"));
             return data;
         },
         u"粗体", u"plain"},
    };
    for (const auto &c : cases) {
        for (PasteRoute route : AllPasteRoutes) {
            SCOPED_TRACE(describe(field).toStdString() + ", " + c.name + " by " + routeName(route));
            // Each paste starts from an empty field, so the field's whole text is what the paste
            // put in.
            setFieldText(field, {});
            pasteInto(field, route, c.make());
            EXPECT_EQ(fieldText(field), QString::fromUtf16(takesHtml ? c.rich : c.plain));
        }
    }
}

int expectTextFieldsGuarded(QWidget *window)
{
    QList<QWidget *> fields;
    const auto collect = [&fields](QWidget *w) {
        if (isTextField(w))
            fields.append(w);
    };
    // The window itself is checked too, because findChildren returns only its descendants.
    collect(window);
    for (QWidget *w : window->findChildren<QWidget *>())
        collect(w);
    for (QWidget *field : fields) {
        const std::string name = describe(field).toStdString();
        // QTextBrowser derives from QTextEdit, so it is handled before the guarded check and is
        // only required to be read-only.
        if (auto *browser = qobject_cast<QTextBrowser *>(field)) {
            EXPECT_TRUE(browser->isReadOnly()) << name << ": an editable browser";
            continue;
        }
        const bool guarded = qobject_cast<ui::TextEdit *>(field) || qobject_cast<ui::PlainTextEdit *>(field);
        EXPECT_TRUE(guarded) << name << " is not a ui::TextEdit or ui::PlainTextEdit";
        // An unguarded field has already failed above and is not pasted into; a read-only one has
        // nothing to guard.
        if (guarded && !isReadOnly(field))
            expectUnreadablePastesIgnored(field);
    }
    // The count lets a test assert that it found the fields it meant to check.
    return int(fields.size());
}

} // namespace testsupport
