#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace win {

class IniFile;

// The Windows registry as a per-user settings file: keys keep their paths
// ("Software\Microsoft\Quindal\GridSave\grid1") and values their names and
// types (string or integer).
//
// Key paths are matched without case and keep the spelling they were created
// with. As on Windows, a path beginning with "\" starts at the root, any other
// path starts at the open key (at the root when none is open); creating a key
// creates its missing parents.
//
// Storage: one INI file (section per key, escaped names and typed values),
// by default <config>/Tarvo/registry.ini, overridden by the environment
// variable TARVO_REGISTRY_FILE or setStorageFile(). Every change is written at
// once (atomically, under a lock file), and each access re-reads the file when
// another object or process changed it. A Registry object is used by one
// thread at a time.
class Registry
{
public:
    enum class Root { CurrentUser, LocalMachine };

    explicit Registry(Root root);
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    [[nodiscard]] static QString storageFile();
    // Empty: back to the environment variable or the default.
    static void setStorageFile(const QString &path);

    // Opens the key (creating it and its parents when canCreate); false, and
    // the open key unchanged, when it does not exist or cannot be written.
    bool openKey(QStringView keyPath, bool canCreate);
    [[nodiscard]] bool keyExists(QStringView keyPath) const;
    // Deletes the key with all its subkeys; false when it did not exist or the
    // change could not be written.
    bool deleteKey(QStringView keyPath);
    void closeKey();
    // The open key's full path without the root, as it was asked for; empty
    // when none is open.
    [[nodiscard]] QString currentPath() const;

    // Values of the open key. Reading a missing value gives "" or 0 (ok false);
    // an integer read as a string gives its decimal text, a string read as an
    // integer gives 0 with ok false. Writes return false when no key is open or
    // the file cannot be written.
    [[nodiscard]] QString readString(QStringView name) const;
    bool writeString(QStringView name, const QString &value);
    [[nodiscard]] int readInteger(QStringView name, bool *ok = nullptr) const;
    bool writeInteger(QStringView name, int value);
    [[nodiscard]] bool valueExists(QStringView name) const;
    [[nodiscard]] QStringList valueNames() const;
    bool deleteValue(QStringView name);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace win
