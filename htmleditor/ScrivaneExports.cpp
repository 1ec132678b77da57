// The flat exports through which the e-mail library drives the HTML editor.
// The contract (handles, texts, who frees what) is in ScrivaneApi.h.
#define SCRIVANE_EXPORT extern "C" __attribute__((visibility("default")))

#include "htmleditor/ScrivaneApi.h"
#include "htmleditor/TFormScrivane.h"
#include "platform/win/GbkPlus.h"

#include <QApplication>
#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

using Handle = std::uintptr_t;

// Live editors by handle. A handle is never reused, so a stale one stays
// unknown; an editor its parent destroyed reads as null and is dropped.
struct Registry
{
    // Guarded pointers: an editor deleted through its parent widget reads as null here instead of
    // dangling.
    QHash<Handle, QPointer<TFormScrivane>> editors;
    // Handles count up by one from this starting value for each editor created; none is handed out
    // twice.
    Handle next = 0x5C0000;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

bool onGuiThread()
{
    // True only when a QApplication, not just a core application, exists and the call comes from
    // its thread, since widgets may only be touched there.
    return qobject_cast<QApplication *>(QCoreApplication::instance())
           && QThread::currentThread() == QCoreApplication::instance()->thread();
}

TFormScrivane *editorOf(Handle handle)
{
    // Zero or off-thread calls find nothing, which callers treat like an unknown handle.
    if (handle == 0 || !onGuiThread())
        return nullptr;
    auto it = registry().editors.find(handle);
    if (it == registry().editors.end())
        return nullptr;
    // A null entry means the widget was destroyed elsewhere; it is erased so the table does not
    // keep dead handles.
    if (it->isNull()) {
        registry().editors.erase(it);
        return nullptr;
    }
    return it->data();
}

// The parent handle names a live widget; anything else is refused rather
// than dereferenced.
QWidget *widgetOf(Handle handle)
{
    if (handle == 0)
        return nullptr;
    // The number is compared with every live widget's address instead of being cast, so a stale or
    // made-up value gives null; the cost is a scan of all widgets on each creation.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (reinterpret_cast<Handle>(widget) == handle)
            return widget;
    }
    return nullptr;
}

QString textOf(const char *gbk)
{
    // Null gives an empty string; otherwise the bytes up to the terminator are decoded as GBK.
    return gbk ? win::GbkPlus::toUnicode(QByteArrayView(gbk, qsizetype(std::strlen(gbk)))) : QString();
}

// A malloc()ed copy the caller frees; null for an empty text.
char *newText(const QByteArray &bytes)
{
    // An empty text returns null, not an empty string, so callers must take null as empty.
    if (bytes.isEmpty())
        return nullptr;
    // One extra byte for the terminator; a failed malloc also returns null.
    char *copy = static_cast<char *>(std::malloc(size_t(bytes.size()) + 1));
    if (copy) {
        std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
        copy[bytes.size()] = '\0';
    }
    return copy;
}

char *newText(const QString &text)
{
    return newText(win::GbkPlus::fromUnicode(text));
}

// Paths one after another, each ended by a zero byte, then one more.
char *newList(const QStringList &items)
{
    // An empty list gives null rather than a lone terminator.
    if (items.isEmpty())
        return nullptr;
    QByteArray block;
    for (const QString &item : items)
        block += win::GbkPlus::fromUnicode(item) + '\0';
    // E.g. ["a", "b"] gives the bytes a \0 b \0 \0.
    block += '\0';
    char *copy = static_cast<char *>(std::malloc(size_t(block.size())));
    if (copy)
        std::memcpy(copy, block.constData(), size_t(block.size()));
    return copy;
}

// Runs an operation on a known editor; unknown handles and any exception
// give the fallback, so nothing crosses the C boundary.
template<class Result, class Operation>
Result withEditor(Handle handle, Result fallback, Operation operation) noexcept
{
    // Lookup and operation both run inside the try, so a throwing text conversion or editor call
    // returns the fallback.
    try {
        if (TFormScrivane *editor = editorOf(handle))
            return operation(editor);
    } catch (...) {
    }
    return fallback;
}

template<class Operation>
void withEditor(Handle handle, Operation operation) noexcept
{
    // The void form reuses the valued one with a dummy result of 0.
    withEditor(handle, 0, [&](TFormScrivane *editor) {
        operation(editor);
        return 0;
    });
}

} // namespace

SCRIVANE_EXPORT void CreateScrivane(Handle *window, Handle owner, Handle parent)
{
    Q_UNUSED(owner);
    // Without a place to write the handle, or off the GUI thread, nothing is created and *window
    // keeps its value.
    if (!window || !onGuiThread())
        return;
    try {
        QWidget *host = widgetOf(parent);
        // A non-zero parent that is not a live widget refuses creation instead of making a
        // top-level window.
        if (parent != 0 && !host)
            return;
        auto *editor = new TFormScrivane(host);
        if (host) {
            // A host without a layout gets a margin-free vertical one so the editor fills it.
            if (!host->layout()) {
                auto *fill = new QVBoxLayout(host);
                fill->setContentsMargins(0, 0, 0, 0);
            }
            host->layout()->addWidget(editor);
        }
        editor->show();
        // The handle is written last, after the editor is registered, so the caller only sees a
        // handle that resolves.
        const Handle handle = registry().next++;
        registry().editors.insert(handle, editor);
        *window = handle;
    } catch (...) {
    }
}

SCRIVANE_EXPORT void DeleteScrivane(Handle window)
{
    withEditor(window, [&](TFormScrivane *editor) {
        // Removed before delete, so the table never points at the destroyed editor.
        registry().editors.remove(window);
        delete editor;
    });
}

SCRIVANE_EXPORT void DHTMLInsertHtmlStr(Handle window, const char *html)
{
    withEditor(window, [&](TFormScrivane *editor) { editor->insertHtml(textOf(html)); });
}

SCRIVANE_EXPORT void DHTMLSetDocument(Handle window, const char *html, const char *baseFolder)
{
    withEditor(window, [&](TFormScrivane *editor) { editor->setDocument(textOf(html), textOf(baseFolder)); });
}

SCRIVANE_EXPORT void DHTMLSetDocumentHTML(Handle window, const char *html)
{
    withEditor(window, [&](TFormScrivane *editor) { editor->setDocumentHtml(textOf(html)); });
}

SCRIVANE_EXPORT void DHTMLGetDocument(char **result, Handle window, char **files)
{
    // Outputs are nulled first, so an unknown handle or an exception leaves null for the caller
    // rather than an old value.
    if (result)
        *result = nullptr;
    if (files)
        *files = nullptr;
    withEditor(window, [&](TFormScrivane *editor) {
        QStringList pictures;
        const QString html = editor->documentForMail(&pictures);
        if (result)
            *result = newText(html);
        if (files)
            *files = newList(pictures);
    });
}

SCRIVANE_EXPORT void DHTMLGetInnerText(char **result, Handle window)
{
    if (!result)
        return;
    *result = nullptr;
    // An empty text or unknown handle leaves *result null.
    withEditor(window, [&](TFormScrivane *editor) { *result = newText(editor->innerText()); });
}

SCRIVANE_EXPORT void DHTMLSaveToFile(Handle window, const char *path)
{
    withEditor(window, [&](TFormScrivane *editor) { editor->saveToFile(textOf(path)); });
}

SCRIVANE_EXPORT void DHTMLLoadFromFile(Handle window, const char *path)
{
    withEditor(window, [&](TFormScrivane *editor) { editor->loadFromFile(textOf(path)); });
}

SCRIVANE_EXPORT void DHTMLSetBrowseMode(Handle window, bool on)
{
    withEditor(window, [&](TFormScrivane *editor) { editor->setBrowseMode(on); });
}

SCRIVANE_EXPORT bool ScrivaneIsDirty(Handle window)
{
    // Unknown handles read as not dirty.
    return withEditor(window, false, [](TFormScrivane *editor) { return editor->isDirty(); });
}

SCRIVANE_EXPORT bool DHTMLGetModified(Handle window)
{
    // Unknown handles read as not modified.
    return withEditor(window, false, [](TFormScrivane *editor) { return editor->isModified(); });
}

SCRIVANE_EXPORT void DHTMLSetModified(Handle window, bool modified)
{
    withEditor(window, [&](TFormScrivane *editor) { editor->setModified(modified); });
}

// The exports keep the signatures the binding looks them up with.
static_assert(std::is_same_v<decltype(&CreateScrivane), CreateScrivaneFn>);
// A mismatch with the API header's function types stops the build.
static_assert(std::is_same_v<decltype(&DeleteScrivane), DeleteScrivaneFn>);
static_assert(std::is_same_v<decltype(&DHTMLInsertHtmlStr), DHTMLInsertHtmlStrFn>);
static_assert(std::is_same_v<decltype(&DHTMLSetDocument), DHTMLSetDocumentFn>);
static_assert(std::is_same_v<decltype(&DHTMLSetDocumentHTML), DHTMLSetDocumentHTMLFn>);
static_assert(std::is_same_v<decltype(&DHTMLGetDocument), DHTMLGetDocumentFn>);
static_assert(std::is_same_v<decltype(&DHTMLGetInnerText), DHTMLGetInnerTextFn>);
static_assert(std::is_same_v<decltype(&DHTMLSaveToFile), DHTMLSaveToFileFn>);
static_assert(std::is_same_v<decltype(&DHTMLLoadFromFile), DHTMLLoadFromFileFn>);
static_assert(std::is_same_v<decltype(&DHTMLSetBrowseMode), DHTMLSetBrowseModeFn>);
static_assert(std::is_same_v<decltype(&ScrivaneIsDirty), ScrivaneIsDirtyFn>);
static_assert(std::is_same_v<decltype(&DHTMLGetModified), DHTMLGetModifiedFn>);
static_assert(std::is_same_v<decltype(&DHTMLSetModified), DHTMLSetModifiedFn>);
