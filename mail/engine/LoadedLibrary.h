#pragma once

#include <QString>

namespace mail {

// A shared library loaded at run time (dlopen), unloaded when the object goes:
// the window that loads the HTML editor library owns one and drops it after
// deleting its editor.
class LoadedLibrary
{
public:
    LoadedLibrary() = default;
    ~LoadedLibrary();
    LoadedLibrary(LoadedLibrary &&other) noexcept;
    LoadedLibrary &operator=(LoadedLibrary &&other) noexcept;
    LoadedLibrary(const LoadedLibrary &) = delete;
    LoadedLibrary &operator=(const LoadedLibrary &) = delete;

    [[nodiscard]] bool isLoaded() const { return m_handle != nullptr; }
    [[nodiscard]] QString fileName() const { return m_fileName; }
    // The address of an export, null when absent or nothing is loaded.
    [[nodiscard]] void *symbol(const char *name) const;
    // Unloads the library.
    void reset();

private:
    friend LoadedLibrary LoadLibraryChecked(const QString &fileName);
    void *m_handle = nullptr;
    QString m_fileName;
};

// Loads a library. A name without a folder is looked for in the program folder
// only (never along the search path or in the current folder, where another
// file of that name could stand). On failure the box "无法加载动态链接库:" +
// fileName captioned "提示" is shown and the result is not loaded.
[[nodiscard]] LoadedLibrary LoadLibraryChecked(const QString &fileName);

// The address of an export; null after the box "GetProcAddress获取的" + name +
// "入口为空" captioned "系统提示信息" when it is missing (or the library is not
// loaded).
[[nodiscard]] void *GetProcAddressChecked(const LoadedLibrary &library, const char *name);

} // namespace mail
