/*
 * Wraps the editor library's exports as Qt-typed functions. Each wrapper resolves its export
 * through lookUp and does nothing, or returns its default, when that gives null. QString arguments
 * go in as GBK-plus bytes held by GbkArgument. Texts the library returns come back through
 * takeText or takeList, which convert them and free them. A ScrivaneForm handle is filled by
 * CreateScrivane, passed to the other wrappers, and set back to 0 by DeleteScrivane.
 */
#include "mail/engine/ScrivaneBinding.h"

#include "mail/engine/LoadedLibrary.h"

#include "htmleditor/ScrivaneApi.h"
#include "platform/win/GbkPlus.h"

#include <cstdlib>
#include <cstring>

namespace mail {
namespace {

template<typename Fn>
Fn lookUp(const LoadedLibrary &library, const char *name)
{
    // A null result is how every wrapper recognises a missing export.
    return reinterpret_cast<Fn>(GetProcAddressChecked(library, name));
}

// A GBK text the library reads during the call; null for an empty text.
class GbkArgument
{
public:
    explicit GbkArgument(const QString &text) : m_bytes(win::GbkPlus::fromUnicode(text)) {}
    // The library receives null rather than a pointer to an empty string.
    [[nodiscard]] const char *get() const { return m_bytes.isEmpty() ? nullptr : m_bytes.constData(); }

private:
    QByteArray m_bytes;
};

// Takes over a text the library allocated with malloc().
QString takeText(char *text)
{
    if (!text)
        return {};
    // The bytes are converted before they are freed; the QString owns its own copy.
    QString result = win::GbkPlus::toUnicode(QByteArrayView(text, qsizetype(std::strlen(text))));
    std::free(text);
    return result;
}

// Takes over a list of zero-terminated texts ended by an empty one.
QStringList takeList(char *block)
{
    QStringList items;
    if (!block)
        return items;
    // Each entry ends with its own zero byte, and an entry whose first byte is zero ends the list,
    // so "a.png\0b.png\0\0" gives two paths.
    for (const char *p = block; *p; p += std::strlen(p) + 1)
        items.append(win::GbkPlus::toUnicode(QByteArrayView(p, qsizetype(std::strlen(p)))));
    std::free(block);
    return items;
}

} // namespace

void CreateScrivane(const LoadedLibrary &library, ScrivaneForm &form, QObject *owner, QWidget *parent)
{
    if (auto fn = lookUp<CreateScrivaneFn>(library, "CreateScrivane"))
        fn(&form, reinterpret_cast<std::uintptr_t>(owner), reinterpret_cast<std::uintptr_t>(parent));
}

void DeleteScrivane(const LoadedLibrary &library, ScrivaneForm &form)
{
    if (auto fn = lookUp<DeleteScrivaneFn>(library, "DeleteScrivane")) {
        fn(form);
        // The handle is cleared only when the export was found and called.
        form = 0;
    }
}

void DHTMLInsertHtmlStr(const LoadedLibrary &library, ScrivaneForm form, const QString &html)
{
    if (auto fn = lookUp<DHTMLInsertHtmlStrFn>(library, "DHTMLInsertHtmlStr"))
        fn(form, GbkArgument(html).get());
}

void DHTMLSetDocument(const LoadedLibrary &library, ScrivaneForm form, const QString &html, const QString &baseFolder)
{
    if (auto fn = lookUp<DHTMLSetDocumentFn>(library, "DHTMLSetDocument"))
        fn(form, GbkArgument(html).get(), GbkArgument(baseFolder).get());
}

QString DHTMLGetDocument(const LoadedLibrary &library, ScrivaneForm form, QStringList &pictures)
{
    pictures.clear();
    auto fn = lookUp<DHTMLGetDocumentFn>(library, "DHTMLGetDocument");
    if (!fn)
        return {};
    // Starting from null means that outputs the library leaves untouched come back as an empty
    // text and an empty list.
    char *html = nullptr;
    char *files = nullptr;
    fn(&html, form, &files);
    pictures = takeList(files);
    return takeText(html);
}

QString DHTMLGetInnerText(const LoadedLibrary &library, ScrivaneForm form)
{
    auto fn = lookUp<DHTMLGetInnerTextFn>(library, "DHTMLGetInnerText");
    if (!fn)
        return {};
    char *text = nullptr;
    fn(&text, form);
    return takeText(text);
}

void DHTMLSaveToFile(const LoadedLibrary &library, ScrivaneForm form, const QString &path)
{
    if (auto fn = lookUp<DHTMLSaveToFileFn>(library, "DHTMLSaveToFile"))
        fn(form, GbkArgument(path).get());
}

void DHTMLLoadFromFile(const LoadedLibrary &library, ScrivaneForm form, const QString &path)
{
    if (auto fn = lookUp<DHTMLLoadFromFileFn>(library, "DHTMLLoadFromFile"))
        fn(form, GbkArgument(path).get());
}

bool ScrivaneIsDirty(const LoadedLibrary &library, ScrivaneForm form)
{
    auto fn = lookUp<ScrivaneIsDirtyFn>(library, "ScrivaneIsDirty");
    // The && skips the call when the export is missing, so the result is false.
    return fn && fn(form);
}

bool DHTMLGetModified(const LoadedLibrary &library, ScrivaneForm form)
{
    auto fn = lookUp<DHTMLGetModifiedFn>(library, "DHTMLGetModified");
    return fn && fn(form);
}

void DHTMLSetModified(const LoadedLibrary &library, ScrivaneForm form, bool modified)
{
    if (auto fn = lookUp<DHTMLSetModifiedFn>(library, "DHTMLSetModified"))
        fn(form, modified);
}

} // namespace mail
