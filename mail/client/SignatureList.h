#pragma once

#include <QString>
#include <QStringList>

// The signatures of "signature.txt" in the program folder (GBK, CR LF): one
// signature a line, its name, "=", and its content with each line break
// stored as the byte 0xFF. Names compare without case. Read by the compose
// window, the account dialog and the mail centre; written only by the
// signatures dialog.
class SignatureList
{
public:
    // Replaces the list by the file's lines; false (and empty) when the file
    // is missing or cannot be read.
    bool load(const QString &path);
    // Writes every line followed by CR LF; false when the file cannot be
    // written (the old file then stays).
    bool save(const QString &path) const;

    [[nodiscard]] QStringList names() const;
    // The line of a name, -1 when none.
    [[nodiscard]] qsizetype indexOfName(const QString &name) const;
    // The content of a name with its line breaks as CR LF; empty when none.
    [[nodiscard]] QString content(const QString &name) const;
    // Sets the content of a name (line breaks stored as 0xFF): a new name is
    // appended, an empty content removes the name.
    void setContent(const QString &name, const QString &content);
    void removeAt(qsizetype index);

    [[nodiscard]] const QStringList &lines() const { return m_lines; }
    [[nodiscard]] qsizetype count() const { return m_lines.size(); }

    // A text with CR LF (or LF) turned into 0xFF, and back.
    [[nodiscard]] static QString toStored(const QString &text);
    [[nodiscard]] static QString fromStored(const QString &stored);

private:
    QStringList m_lines;
};
