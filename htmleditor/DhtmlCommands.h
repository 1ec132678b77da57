#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QTextEdit;
class ScrivaneDocument;

// The editing commands of the editor by their long-established numeric ids,
// with the status each reports, carried out on a QTextEdit. A command whose
// status is not above Disabled is not carried out.
class DhtmlCommands
{
public:
    enum Id : int {
        Bold = 5000,
        Copy = 5002,
        Cut = 5003,
        Hyperlink = 5016,
        Image = 5017,
        Indent = 5018,
        Italic = 5023,
        JustifyCenter = 5024,
        JustifyLeft = 5025,
        JustifyRight = 5026,
        OrderList = 5030,
        Outdent = 5031,
        Paste = 5032,
        Redo = 5033,
        SelectAll = 5035,
        SetBackColor = 5042,
        SetBlockFormat = 5043,
        SetFontName = 5044,
        SetFontSize = 5045,
        SetForeColor = 5046,
        Underline = 5048,
        Undo = 5049,
        UnorderList = 5051,
    };

    enum Status : int {
        NotSupported = 0,
        Disabled = 1,
        Enabled = 3,
        Latched = 7,
        Ninched = 11,
    };

    // The block formats offered by name, in the order the tool bar lists them.
    static const QStringList &blockFormatNames();
    // Point sizes of the font sizes 1 to 7.
    static int pointSizeOfFontSize(int size);

    DhtmlCommands(QTextEdit *edit, ScrivaneDocument *document);

    [[nodiscard]] Status queryStatus(int id) const;
    // Runs the command. The argument: the file path for Image, the address for
    // Hyperlink, "#RRGGBB" for the colours, a name of blockFormatNames() for
    // SetBlockFormat, a font family for SetFontName, 1 to 7 for SetFontSize;
    // none for the others. False when the command is unknown, not enabled or
    // its argument unusable.
    bool exec(int id, const QVariant &argument = {});

    // The block format name of the caret's block ("Normal" when plain).
    [[nodiscard]] QString currentBlockFormat() const;

private:
    void toggleList(int style);
    void changeIndent(int delta);
    bool insertPicture(const QString &path);
    bool makeLink(const QString &address);
    bool setBlockFormat(const QString &name);

    QTextEdit *m_edit;
    ScrivaneDocument *m_document;
};
