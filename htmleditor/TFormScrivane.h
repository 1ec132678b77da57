#pragma once

#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "htmleditor/DhtmlCommands.h"

class QColor;
class QComboBox;
class QTextEdit;
class QToolButton;
class ScrivaneDocument;

// The HTML editor window: a two-row format tool bar over a rich-text editor.
// The e-mail library reaches it only through the exports of libScrivane.so;
// the operations below are what those exports do.
//
// Two change marks are kept apart: the document's own dirty mark (any change
// since the document was set or loaded) and the modified flag, which only
// typing and the tool bar's file load set and which the caller reads and
// clears.
class TFormScrivane : public QWidget
{
    Q_OBJECT

public:
    explicit TFormScrivane(QWidget *parent = nullptr);
    ~TFormScrivane() override;

    // Pastes HTML over the selection, leaving the caret behind it.
    void insertHtml(const QString &html);
    // Sets the document after making relative src and background references
    // that name files under baseFolder absolute; stores the base folder.
    void setDocument(const QString &html, const QString &baseFolder);
    // Sets the document unchanged and clears the base folder.
    void setDocumentHtml(const QString &html);
    // The document as HTML.
    [[nodiscard]] QString documentHtml() const;
    // The document for sending: local pictures the editor may send become
    // "cid:" references, their paths listed in files in reference order.
    [[nodiscard]] QString documentForMail(QStringList *files) const;
    [[nodiscard]] QString innerText() const;
    // Writes the document's HTML as GBK; a failure is told to the user.
    bool saveToFile(const QString &path);
    // Loads an HTML file without what follows its "</html>" line; the file
    // itself is left as it is. A missing file gives an empty document.
    void loadFromFile(const QString &path);
    void setBrowseMode(bool on);
    [[nodiscard]] bool isBrowseMode() const;
    [[nodiscard]] bool isDirty() const;
    [[nodiscard]] bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The editing commands by id (see DhtmlCommands); what the tool bar sends.
    [[nodiscard]] int queryStatus(int id) const;
    bool execCommand(int id, const QVariant &argument = {});

    // The tool bar's own actions.
    void insertHorizontalLine();
    void setBackgroundPicture(const QString &path);
    void setBackgroundColor(const QColor &color);
    void loadFileFromToolBar(const QString &path);

    [[nodiscard]] QTextEdit *editor() const { return m_edit; }
    [[nodiscard]] ScrivaneDocument *scrivaneDocument() const { return m_document; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Q_DISABLE_COPY(TFormScrivane)

    void buildToolBar();
    QToolButton *addButton(QWidget *row, const QString &hint, const char *icon);
    void addCommandButton(QWidget *row, const QString &hint, int id, const char *icon, bool stateButton);
    void runCommandButton(int id);
    void followSelection();
    void setHtmlText(const QString &html);
    void showBackground();
    QString askPicture();

    ScrivaneDocument *m_document = nullptr;
    QTextEdit *m_edit = nullptr;
    DhtmlCommands m_commands;
    QWidget *m_toolBar = nullptr;
    QComboBox *m_style = nullptr;
    QComboBox *m_font = nullptr;
    QComboBox *m_fontSize = nullptr;
    QList<std::pair<QToolButton *, int>> m_stateButtons;
    bool m_modified = false;
};
