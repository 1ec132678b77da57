/*
 * Carries out the editor's commands, chosen by numeric id, on a QTextEdit and reports each
 * command's status. queryStatus decides whether a command is available, and for toggles whether it
 * is latched, from the read-only flag, the selection, the current character format, the alignment
 * and the caret's list. exec asks queryStatus first. It then either builds a QTextCharFormat that
 * is merged into the current format, or hands off to helpers that work on whole blocks inside one
 * edit block, so that a single undo reverts the change. The block format names link
 * blockFormatNames, currentBlockFormat and setBlockFormat, which compare these exact strings.
 */
#include "htmleditor/DhtmlCommands.h"

#include "htmleditor/ScrivaneDocument.h"

#include <QColor>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include <array>

namespace {

// Block format names; setBlockFormat and currentBlockFormat compare against these strings, so
// blockFormatNames must be built from the same values.
const QString Normal = QStringLiteral("Normal");
const QString Preformatted = QStringLiteral("已编排格式");
const QString Address = QStringLiteral("地址");
const QString NumberedList = QStringLiteral("带编号的列表");
const QString BulletedList = QStringLiteral("带项目符号的列表");
const QString DirectoryList = QStringLiteral("目录列表");
const QString MenuList = QStringLiteral("菜单列表");
const QString Definition = QStringLiteral("定义");
// A heading's name is this prefix followed by its level, e.g. prefix + "3" for level 3.
const QString HeadingPrefix = QStringLiteral("标题 ");

// Gives 0 for any name that is not a heading. A suffix that is not a number (toInt gives 0) or
// lies outside 1 to 6 also gives 0, e.g. prefix + "7".
int headingLevelOf(const QString &name)
{
    if (!name.startsWith(HeadingPrefix))
        return 0;
    const int level = name.sliced(HeadingPrefix.size()).toInt();
    return level >= 1 && level <= 6 ? level : 0;
}

// A cursor spanning the whole blocks that the selection touches.
QTextCursor wholeBlocks(QTextCursor cursor)
{
    // The selection end is saved first because setPosition drops the selection. With no selection,
    // the result spans just the caret's block.
    const int end = cursor.selectionEnd();
    cursor.setPosition(cursor.selectionStart());
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    return cursor;
}

// Toggles report Latched or Enabled and never Disabled, so exec still carries them out.
DhtmlCommands::Status latchedIf(bool on)
{
    return on ? DhtmlCommands::Latched : DhtmlCommands::Enabled;
}

} // namespace

const QStringList &DhtmlCommands::blockFormatNames()
{
    // The two entries written as literals have no constant, so setBlockFormat treats them as plain
    // blocks: heading level 0, not preformatted, no indent set.
    static const QStringList names{Normal,       Preformatted,      Address,       HeadingPrefix + u'1',
                                   HeadingPrefix + u'2', HeadingPrefix + u'3', HeadingPrefix + u'4',
                                   HeadingPrefix + u'5', HeadingPrefix + u'6', NumberedList,
                                   BulletedList, DirectoryList,     MenuList,      QStringLiteral("术语定义"),
                                   Definition,   QStringLiteral("段落")};
    return names;
}

int DhtmlCommands::pointSizeOfFontSize(int size)
{
    // Size 1 gives 8 points and 7 gives 36; any other size gives 0, which exec treats as an
    // unusable argument.
    static constexpr std::array<int, 7> points{8, 10, 12, 14, 18, 24, 36};
    return size >= 1 && size <= 7 ? points[size - 1] : 0;
}

DhtmlCommands::DhtmlCommands(QTextEdit *edit, ScrivaneDocument *document)
    : m_edit(edit)
    , m_document(document)
{
}

DhtmlCommands::Status DhtmlCommands::queryStatus(int id) const
{
    const bool editable = !m_edit->isReadOnly();
    const bool selected = m_edit->textCursor().hasSelection();
    const Status editing = editable ? Enabled : Disabled;
    const QTextCharFormat chars = m_edit->currentCharFormat();
    // The mask drops the vertical bits and Qt::AlignAbsolute, so AlignRight | AlignAbsolute set by
    // exec still compares equal to Qt::AlignRight.
    const Qt::Alignment align = m_edit->alignment() & Qt::AlignHorizontal_Mask;
    const QTextList *list = m_edit->textCursor().currentList();

    switch (id) {
    case Copy:
        return selected ? Enabled : Disabled;
    case SelectAll:
        return Enabled;
    case Cut:
        return editable && selected ? Enabled : Disabled;
    case Paste:
        return editable && m_edit->canPaste() ? Enabled : Disabled;
    case Undo:
        return editable && m_document->isUndoAvailable() ? Enabled : Disabled;
    case Redo:
        return editable && m_document->isRedoAvailable() ? Enabled : Disabled;
    case Hyperlink:
    case Image:
    case Indent:
    case Outdent:
    case SetBackColor:
    case SetForeColor:
    case SetBlockFormat:
    case SetFontName:
    case SetFontSize:
        return editing;
    default:
        break;
    }
    // When read-only, toggles report Disabled and ids this class does not know report
    // NotSupported.
    if (!editable) {
        switch (id) {
        case Bold: case Italic: case Underline: case JustifyLeft: case JustifyCenter: case JustifyRight:
        case OrderList: case UnorderList:
            return Disabled;
        default:
            return NotSupported;
        }
    }
    switch (id) {
    case Bold:
        return latchedIf(chars.fontWeight() >= QFont::Bold);
    case Italic:
        return latchedIf(chars.fontItalic());
    case Underline:
        return latchedIf(chars.fontUnderline());
    case JustifyCenter:
        return latchedIf(align == Qt::AlignHCenter);
    case JustifyRight:
        return latchedIf(align == Qt::AlignRight);
    case JustifyLeft:
        // Left counts as latched for every alignment except centre, right and justify, so
        // justified text shows no alignment as latched.
        return latchedIf(align != Qt::AlignHCenter && align != Qt::AlignRight && align != Qt::AlignJustify);
    case OrderList:
        // Only decimal and disc lists count; a list of another style latches neither list command.
        return latchedIf(list && list->format().style() == QTextListFormat::ListDecimal);
    case UnorderList:
        return latchedIf(list && list->format().style() == QTextListFormat::ListDisc);
    default:
        return NotSupported;
    }
}

bool DhtmlCommands::exec(int id, const QVariant &argument)
{
    // NotSupported (0) and Disabled (1) are both refused; Enabled and Latched go on.
    if (queryStatus(id) <= Disabled)
        return false;

    QTextCharFormat chars;
    switch (id) {
    case Bold:
        // The state is read before the change, so a latched bold selection is set to normal
        // weight.
        chars.setFontWeight(queryStatus(Bold) == Latched ? QFont::Normal : QFont::Bold);
        break;
    case Italic:
        chars.setFontItalic(queryStatus(Italic) != Latched);
        break;
    case Underline:
        chars.setFontUnderline(queryStatus(Underline) != Latched);
        break;
    case SetForeColor:
    case SetBackColor: {
        const QColor color = QColor::fromString(argument.toString());
        // An unparsable colour returns false before anything is changed.
        if (!color.isValid())
            return false;
        if (id == SetForeColor)
            chars.setForeground(color);
        else
            chars.setBackground(color);
        break;
    }
    case SetFontName:
        if (argument.toString().isEmpty())
            return false;
        chars.setFontFamilies(QStringList{argument.toString()});
        break;
    case SetFontSize: {
        const int points = pointSizeOfFontSize(argument.toInt());
        if (points == 0)
            return false;
        chars.setFontPointSize(points);
        break;
    }
    case JustifyLeft:
        // AlignAbsolute keeps left meaning left whatever the layout direction.
        m_edit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        return true;
    case JustifyCenter:
        m_edit->setAlignment(Qt::AlignHCenter);
        return true;
    case JustifyRight:
        m_edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        return true;
    case OrderList:
        toggleList(QTextListFormat::ListDecimal);
        return true;
    case UnorderList:
        toggleList(QTextListFormat::ListDisc);
        return true;
    case Indent:
        changeIndent(1);
        return true;
    case Outdent:
        changeIndent(-1);
        return true;
    case Cut:
        m_edit->cut();
        return true;
    case Copy:
        m_edit->copy();
        return true;
    case Paste:
        m_edit->paste();
        return true;
    case Undo:
        m_edit->undo();
        return true;
    case Redo:
        m_edit->redo();
        return true;
    case SelectAll:
        m_edit->selectAll();
        return true;
    case Image:
        return insertPicture(argument.toString());
    case Hyperlink:
        return makeLink(argument.toString());
    case SetBlockFormat:
        return setBlockFormat(argument.toString());
    default:
        return false;
    }
    // Only the character-format cases reach here. Just the properties set on chars are merged into
    // the selection, or into the format for the next typed text when nothing is selected.
    m_edit->mergeCurrentCharFormat(chars);
    return true;
}

QString DhtmlCommands::currentBlockFormat() const
{
    const QTextCursor cursor = m_edit->textCursor();
    // Every list that is not decimal reads back as bulleted, including the directory and menu
    // lists that setBlockFormat creates.
    if (const QTextList *list = cursor.currentList())
        return list->format().style() == QTextListFormat::ListDecimal ? NumberedList : BulletedList;
    const QTextBlockFormat block = cursor.blockFormat();
    if (block.headingLevel() >= 1 && block.headingLevel() <= 6)
        return HeadingPrefix + QString::number(block.headingLevel());
    if (block.nonBreakableLines())
        return Preformatted;
    return Normal;
}

// Three cases. If the list already has this style, its touched blocks leave it (object index -1).
// If it has another style, the whole list is restyled, not only the selection. With no list, a new
// one is created one level deeper than the block's indent, and the block's own indent is reset to
// 0 so the two do not add up; e.g. block indent 1 gives list indent 2 and block indent 0.
void DhtmlCommands::toggleList(int style)
{
    QTextCursor cursor = m_edit->textCursor();
    // The edit block makes the change a single undo step.
    cursor.beginEditBlock();
    QTextList *list = cursor.currentList();
    if (list && list->format().style() == style) {
        QTextBlockFormat plain;
        plain.setObjectIndex(-1);
        wholeBlocks(cursor).mergeBlockFormat(plain);
    } else if (list) {
        QTextListFormat format = list->format();
        format.setStyle(QTextListFormat::Style(style));
        list->setFormat(format);
    } else {
        QTextListFormat format;
        format.setStyle(QTextListFormat::Style(style));
        format.setIndent(cursor.blockFormat().indent() + 1);
        QTextBlockFormat block = cursor.blockFormat();
        block.setIndent(0);
        cursor.setBlockFormat(block);
        cursor.createList(format);
    }
    cursor.endEditBlock();
}

void DhtmlCommands::changeIndent(int delta)
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.beginEditBlock();
    if (QTextList *list = cursor.currentList()) {
        QTextListFormat format = list->format();
        // Outdenting a list at indent 1 gives 0, below 1, so its blocks leave the list instead.
        if (format.indent() + delta < 1) {
            QTextBlockFormat plain;
            plain.setObjectIndex(-1);
            wholeBlocks(cursor).mergeBlockFormat(plain);
        } else {
            format.setIndent(format.indent() + delta);
            list->setFormat(format);
        }
    } else {
        const QTextCursor span = wholeBlocks(cursor);
        // Outside a list, each block from the span's first to its last is shifted, and no indent
        // goes below 0. The isValid check stops the walk at the document's end.
        QTextBlock block = m_document->findBlock(span.selectionStart());
        const QTextBlock last = m_document->findBlock(span.selectionEnd());
        while (block.isValid()) {
            QTextCursor at(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(std::max(0, format.indent() + delta));
            at.setBlockFormat(format);
            if (block == last)
                break;
            block = block.next();
        }
    }
    cursor.endEditBlock();
}

bool DhtmlCommands::insertPicture(const QString &path)
{
    const QFileInfo file(path);
    // An empty path, a missing file or a folder is refused.
    if (path.isEmpty() || !file.isFile())
        return false;
    // The absolute path is recorded with the document before the image goes in at the caret.
    m_document->addInsertedPicture(file.absoluteFilePath());
    QTextImageFormat picture;
    picture.setName(file.absoluteFilePath());
    m_edit->textCursor().insertImage(picture);
    return true;
}

bool DhtmlCommands::makeLink(const QString &address)
{
    if (address.trimmed().isEmpty())
        return false;
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(address.trimmed());
    link.setForeground(QColor(Qt::blue));
    link.setFontUnderline(true);
    QTextCursor cursor = m_edit->textCursor();
    // With a selection, the selected text becomes the link; otherwise the trimmed address is
    // inserted as the link's text.
    if (cursor.hasSelection())
        cursor.mergeCharFormat(link);
    else
        cursor.insertText(address.trimmed(), link);
    return true;
}

bool DhtmlCommands::setBlockFormat(const QString &name)
{
    // Names outside blockFormatNames are refused with no change.
    if (!blockFormatNames().contains(name))
        return false;
    // Read before any change, because the character properties of the previous format must be
    // undone below.
    const QString before = currentBlockFormat();
    QTextCursor cursor = m_edit->textCursor();
    cursor.beginEditBlock();
    // Directory and menu lists both become disc lists. toggleList runs only when the style
    // differs, so choosing a list format never removes an existing list. Its own edit block nests
    // inside this one.
    if (name == NumberedList || name == BulletedList || name == DirectoryList || name == MenuList) {
        const int style = name == NumberedList ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
        if (const QTextList *list = cursor.currentList(); !list || list->format().style() != style)
            toggleList(style);
        cursor.endEditBlock();
        return true;
    }
    // Every other format takes the touched blocks out of their list first.
    if (cursor.currentList()) {
        QTextBlockFormat plain;
        plain.setObjectIndex(-1);
        wholeBlocks(cursor).mergeBlockFormat(plain);
    }

    const int level = headingLevelOf(name);
    QTextBlockFormat block;
    // Level 0 clears a heading and false clears preformatted. Only Definition sets an indent;
    // other names keep the blocks' current indent.
    block.setHeadingLevel(level);
    block.setNonBreakableLines(name == Preformatted);
    if (name == Definition)
        block.setIndent(1);
    QTextCursor span = wholeBlocks(cursor);
    span.mergeBlockFormat(block);

    // Undo what the previous format put on the characters, then apply the new one.
    QTextCharFormat chars;
    if (level > 0 || headingLevelOf(before) > 0) {
        chars.setFontWeight(level > 0 ? QFont::Bold : QFont::Normal);
        // Levels 1 to 6 get size adjustments +3 down to -2 (level 3 gives +1); leaving a heading
        // resets the weight and the adjustment to 0.
        chars.setProperty(QTextFormat::FontSizeAdjustment, level > 0 ? 4 - level : 0);
    }
    if (name == Preformatted || before == Preformatted) {
        chars.setFontFixedPitch(name == Preformatted);
        // Leaving preformatted brings back the editor's own font family.
        chars.setFontFamilies(QStringList{name == Preformatted ? QStringLiteral("monospace")
                                                               : m_edit->font().family()});
    }
    if (name == Address)
        chars.setFontItalic(true);
    // Nothing is merged when no character property was set, e.g. Normal chosen over Normal.
    if (chars.propertyCount() > 0)
        span.mergeCharFormat(chars);
    cursor.endEditBlock();
    return true;
}
