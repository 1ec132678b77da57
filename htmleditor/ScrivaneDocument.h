#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextDocument>

// The editor's document: the rich text plus what the editor keeps beside it,
// namely the base folder, the folders and pictures whose files the editor
// may read and send, and the body's background picture, which the rich-text
// model has no place for.
//
// Resources load only from data: URLs and from local files the policy allows
// (under a base folder this document was given, or pictures inserted with the
// editor's picture command). Nothing remote is ever fetched and no script runs.
class ScrivaneDocument : public QTextDocument
{
    Q_OBJECT

public:
    explicit ScrivaneDocument(QObject *parent = nullptr);

    // The folder relative references resolve against; ends with "/" unless
    // empty. A trailing backslash is taken as "/". Every non-empty base folder
    // stays allowed for the document's life.
    [[nodiscard]] QString baseFolder() const { return m_baseFolder; }
    void setBaseFolder(const QString &folder);

    void addInsertedPicture(const QString &path);
    // Whether the file may be shown and sent: it lies under an allowed folder
    // or was inserted with the picture command (symbolic links resolved).
    [[nodiscard]] bool mayUseFile(const QString &path) const;
    // The local file a reference names, relative ones taken against the base
    // folder; empty for anything that is not a local file reference.
    [[nodiscard]] QString localFileOf(const QUrl &name) const;

    [[nodiscard]] QString bodyBackground() const { return m_bodyBackground; }
    void setBodyBackground(const QString &value) { m_bodyBackground = value; }
    // Takes the "background" attribute of the HTML's body tag (empty if none).
    void takeBodyBackground(const QString &html);

    // The document as HTML declaring charset gb2312, the text's charset
    // wherever it leaves the editor.
    [[nodiscard]] QString exportHtml() const;
    // The body's plain text, CR LF between lines, pictures left out.
    [[nodiscard]] QString innerText() const;

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    Q_DISABLE_COPY(ScrivaneDocument)

    QString m_baseFolder;
    QStringList m_allowedFolders;
    QSet<QString> m_insertedPictures;
    QString m_bodyBackground;
};
