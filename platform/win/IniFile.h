#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace win {

// An INI file held in memory, read and written in GBK like the INI files of
// Windows.
//
// Sections and keys are matched without case; the stored spelling is kept. A
// value is the text after the first "=", keys and values are trimmed. Lines the
// store does not understand (comments, blank lines, junk) stay in place, and
// lines that were not changed are written back byte for byte. A file with LF
// line ends, without a final line end or with a UTF-8 byte-order mark (then
// read and written as UTF-8) is read fine; CR LF is written.
//
// Nothing reaches the disk before save(), which replaces the file atomically.
// Line breaks in written texts would split the line and are written as blanks;
// a key cannot hold "=" and a section name cannot hold "]".
//
// The store locks itself: worker threads may read while another thread writes.
class IniFile
{
public:
    // Loads the file when it exists. A file that exists but cannot be read
    // leaves the store empty and makes save() refuse to overwrite it.
    explicit IniFile(const QString &path);
    ~IniFile();
    IniFile(IniFile &&) noexcept;
    IniFile &operator=(IniFile &&) noexcept;
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    [[nodiscard]] QString path() const;
    [[nodiscard]] bool isModified() const;
    [[nodiscard]] bool hasLoadError() const;

    [[nodiscard]] QString readString(QStringView section, QStringView key, const QString &def = {}) const;
    // The value as a decimal integer (or "0x"/"$" hexadecimal); def when the
    // key is missing or its value is not a number.
    [[nodiscard]] int readInteger(QStringView section, QStringView key, int def) const;
    // Windows semantics: 0 is false, any other number true, def otherwise.
    [[nodiscard]] bool readBool(QStringView section, QStringView key, bool def) const;

    void writeString(QStringView section, QStringView key, const QString &value);
    void writeInteger(QStringView section, QStringView key, int value);
    void writeBool(QStringView section, QStringView key, bool value); // "1" or "0"

    [[nodiscard]] QStringList sections() const;
    [[nodiscard]] QStringList keys(QStringView section) const;
    [[nodiscard]] bool sectionExists(QStringView section) const;
    [[nodiscard]] bool valueExists(QStringView section, QStringView key) const;
    // Adds an empty section unless one of that name exists.
    void addSection(QStringView section);
    void eraseSection(QStringView section);
    void deleteKey(QStringView section, QStringView key);
    // Removes every section and line.
    void clear();

    // Writes the store to path(); false when the file cannot be written (the
    // old file then stays as it was). Clears isModified() on success.
    bool save();
    // Writes a copy of the store to another file; path() and isModified() do
    // not change.
    bool saveAs(const QString &path) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace win
