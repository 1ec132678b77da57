// A stand-in for the HTML editor library: the same exports, no editor. It
// keeps what the caller set and inserted so that tests can read the exact
// texts, and gives back the document it was given last.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

#include "ScrivaneStub.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using Handle = std::uintptr_t;
constexpr Handle kEditor = 0x57AB;

ScrivaneStubRecord &record()
{
    static ScrivaneStubRecord instance;
    return instance;
}

char *newText(const std::string &text)
{
    if (text.empty())
        return nullptr;
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string textOf(const char *text)
{
    return text ? std::string(text) : std::string();
}

} // namespace

STUB_EXPORT ScrivaneStubRecord *ScrivaneStubState()
{
    return &record();
}

STUB_EXPORT void CreateScrivane(Handle *window, Handle, Handle)
{
    ++record().created;
    *window = kEditor;
}

STUB_EXPORT void DeleteScrivane(Handle window)
{
    if (window == kEditor)
        ++record().deleted;
}

STUB_EXPORT void DHTMLInsertHtmlStr(Handle, const char *html)
{
    record().inserted.push_back(textOf(html));
}

STUB_EXPORT void DHTMLSetDocument(Handle, const char *html, const char *baseFolder)
{
    record().documents.push_back(textOf(html));
    record().baseFolders.push_back(textOf(baseFolder));
    record().document = textOf(html);
}

STUB_EXPORT void DHTMLGetDocument(char **result, Handle, char **files)
{
    *result = newText(record().document);
    if (files)
        *files = nullptr;
}

STUB_EXPORT void DHTMLGetInnerText(char **result, Handle)
{
    *result = newText(record().innerText);
}

STUB_EXPORT bool DHTMLGetModified(Handle)
{
    return record().modified;
}

STUB_EXPORT void DHTMLSetModified(Handle, bool modified)
{
    record().modified = modified;
}
