/*
 * Owns a dlopen handle and closes it exactly once, either in reset() or in the destructor. Moving
 * an object transfers the handle and nulls the source. LoadLibraryChecked, a friend, fills in the
 * handle and the name, and GetProcAddressChecked looks up exports through symbol(), showing a box
 * when either step fails.
 */
#include "mail/engine/LoadedLibrary.h"

#include "mail/engine/MailMessageBox.h"

#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

#include <dlfcn.h>

#include <utility>

namespace mail {

LoadedLibrary::~LoadedLibrary()
{
    reset();
}

// Nulling the source's handle keeps its destructor from closing the library again.
LoadedLibrary::LoadedLibrary(LoadedLibrary &&other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_fileName(std::move(other.m_fileName))
{
}

LoadedLibrary &LoadedLibrary::operator=(LoadedLibrary &&other) noexcept
{
    // Without this check, a self-move would close the handle and then keep the now-null value.
    if (this != &other) {
        reset();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_fileName = std::move(other.m_fileName);
    }
    return *this;
}

void *LoadedLibrary::symbol(const char *name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

void LoadedLibrary::reset()
{
    // The handle is nulled afterwards, so a second reset or the destructor does nothing.
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

LoadedLibrary LoadLibraryChecked(const QString &fileName)
{
    LoadedLibrary library;
    // The name is stored even when loading fails, so fileName() still reports what was asked for.
    library.m_fileName = fileName;
    // A name containing "/" is used as given. Any other name is joined to the program folder, so
    // dlopen never runs its own search.
    const QString path = fileName.contains(u'/') ? fileName : QDir(win::ProgramFolder::path()).filePath(fileName);
    // RTLD_NOW resolves every symbol at load time, so unresolved dependencies fail here rather
    // than at a later call. RTLD_LOCAL keeps the library's symbols out of the global namespace.
    library.m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library.m_handle) {
        qWarning() << "dlopen failed:" << dlerror();
        ShowMailMessage(QStringLiteral("提示"), QStringLiteral("无法加载动态链接库:") + fileName);
    }
    return library;
}

void *GetProcAddressChecked(const LoadedLibrary &library, const char *name)
{
    void *address = library.symbol(name);
    // The box is also shown when the library is not loaded, because symbol() then returns null.
    if (!address)
        ShowMailMessage(QStringLiteral("系统提示信息"),
                        QStringLiteral("GetProcAddress获取的") + QString::fromLatin1(name) + QStringLiteral("入口为空"));
    return address;
}

} // namespace mail
