#pragma once

#include <QPlainTextEdit>
#include <QTextEdit>

#include <memory>

class QMimeData;

namespace ui {

// What a paste or drop can insert, each format read from the source once:
// the clipboard's data comes from another program, which may stop answering
// or answer differently from one question to the next, so the source's
// formats are asked for once and nothing is read from it twice. The copy
// holds HTML (when the field takes rich text and the HTML gives any content)
// and the plain text, when not empty; nothing else is inserted. A copy with
// no formats means there is nothing to insert.
[[nodiscard]] std::unique_ptr<QMimeData> readableCopy(const QMimeData &source, bool richText);

// Whether the source lists a format that readableCopy takes; asks for the
// formats only and reads no data (a drag asks at every move).
[[nodiscard]] bool listsReadableFormat(const QMimeData &source, bool richText);

// The program's multi-line text fields. Every paste and drop (Ctrl+V,
// Shift+Insert, the context menu's "粘贴", a middle click, a drop) comes to
// insertFromMimeData, which reads the source once into a readable copy and
// inserts that copy only: a clipboard with no formats, or whose formats give
// nothing, inserts nothing and leaves the text and the selection as they were.
// (Qt's own paste reads the first of the formats, even when there are none.)
class TextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextEdit(QWidget *parent = nullptr);

protected:
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) final;
    // Inserts the readable copy of a paste or drop (it holds at least one
    // format). A field with rules of its own (a length limit, protected
    // text) checks them here before it passes the copy on.
    virtual void insertReadable(const QMimeData &copy);
};

// The plain-text kind of the same guard.
class PlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PlainTextEdit(QWidget *parent = nullptr);

protected:
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) final;
};

} // namespace ui
