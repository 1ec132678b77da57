/*
 * Maps a list of lines onto the blocks of the control's QTextDocument, one block per line, and
 * loads or saves the whole text as RTF or GBK plain text. Line edits work through QTextCursor on
 * the control's document, so they are ordinary document edits. Loading and saving pass the bytes
 * through a TConversion in ChunkSize pieces; the converter is made on first use, or chosen by file
 * name when a file is loaded or saved, and is dropped after a failed file operation. Loads block
 * the control's signals and put back its modified flag.
 */
#include "mail/client/TRichEditStrings.h"

#include <QFile>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "mail/client/RtfReader.h"
#include "mail/client/RtfWriter.h"
#include "mail/client/TConversion.h"
#include "mail/client/TRichEdit2.h"
#include "platform/win/Gbk.h"

namespace {

// Bytes handed to the converter per call, when reading and when writing.
constexpr qint64 ChunkSize = 4096;

// The text with every line break, CR LF, lone CR or lone LF, as "\n".
QString withNewlines(QString text)
{
    // CR LF must go first: turning lone CRs into LF first would make "a\r\nb" into "a\n\nb", an
    // extra empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

TRichEditStrings::TRichEditStrings(TRichEdit2 &control) : m_control(control) {}

TRichEditStrings::~TRichEditStrings() = default;

int TRichEditStrings::Count() const
{
    const QTextDocument *document = m_control.document();
    const int blocks = document->blockCount();
    // A document always has at least one block, and a block's length counts its separator, so an
    // empty last block has length 1; it is the place after a final break and is not a line.
    // "a\nb\n" has three blocks and 2 lines; an empty document has 0 lines.
    return document->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QString TRichEditStrings::Get(int index) const
{
    return m_control.document()->findBlockByNumber(index).text();
}

void TRichEditStrings::Put(int index, const QString &text)
{
    const QTextBlock block = m_control.document()->findBlockByNumber(index);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // The selection stops before the block separator, so only the line's text is replaced; line
    // breaks in text split it into several lines.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(withNewlines(text));
}

void TRichEditStrings::Insert(int index, const QString &text)
{
    QTextDocument *document = m_control.document();
    const QTextBlock block = document->findBlockByNumber(index);
    if (block.isValid()) {
        // Inserting at the block's start pushes that line down; the added break ends the new
        // text's last line. Appending to "a\n" (empty last block) gives "a\nx\n".
        QTextCursor(block).insertText(withNewlines(text) + QLatin1Char('\n'));
        return;
    }
    const QTextBlock previous = document->findBlockByNumber(index - 1);
    // When the last line has text, e.g. "a", there is no block at Count(); the text is joined
    // after it with a leading break, giving "a\nx".
    if (!previous.isValid() || previous.length() <= 1)
        return;
    QTextCursor cursor(previous);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QLatin1Char('\n') + withNewlines(text));
}

void TRichEditStrings::AddStrings(const QStringList &lines)
{
    // No control signals fire while adding; the edit block on the document makes all the inserts
    // one undo step.
    const QSignalBlocker blocker(&m_control);
    QTextCursor cursor(m_control.document());
    cursor.beginEditBlock();
    for (const QString &line : lines)
        Add(line);
    cursor.endEditBlock();
}

void TRichEditStrings::Delete(int index)
{
    const QTextBlock block = m_control.document()->findBlockByNumber(index);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // Taking the following separator too moves the next line up; the last line has none, so only
    // its text goes and the break before it stays, leaving an empty last block that Count() does
    // not count.
    if (block.next().isValid())
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    else
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TRichEditStrings::Clear()
{
    m_control.Clear();
}

QString TRichEditStrings::Text() const
{
    QString text;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        text += Get(i) + QLatin1String("\r\n");
    return text;
}

void TRichEditStrings::SetText(const QString &text)
{
    const QSignalBlocker blocker(&m_control);
    m_control.setPlainText(withNewlines(text));
}

void TRichEditStrings::BeginUpdate()
{
    // Nested calls only count; the outermost call stops repainting, and only when the control is
    // shown.
    if (m_updateCount++ == 0 && m_control.isVisible())
        m_control.setUpdatesEnabled(false);
}

void TRichEditStrings::EndUpdate()
{
    // An EndUpdate without a BeginUpdate is ignored; only the call that brings the count to 0
    // repaints and announces.
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    m_control.setUpdatesEnabled(true);
    m_control.viewport()->update();
    emit m_control.OnChange();
}

TConversion &TRichEditStrings::converter()
{
    // Made on first stream use and kept for later loads and saves.
    if (!m_converter)
        m_converter = std::make_unique<TConversion>();
    return *m_converter;
}

bool TRichEditStrings::LoadFromStream(QIODevice &stream)
{
    // The start is kept so that bytes which are not RTF can be read again as text.
    const qint64 start = stream.pos();
    auto readAll = [&](QByteArray &bytes) {
        // Cleared so a second read does not append to the first; a negative count from the
        // converter fails the load, 0 ends it.
        bytes.clear();
        QByteArray chunk(ChunkSize, Qt::Uninitialized);
        for (;;) {
            const qint64 n = converter().ConvertReadStream(stream, chunk.data(), chunk.size());
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            bytes.append(chunk.constData(), n);
        }
    };
    QByteArray bytes;
    if (!readAll(bytes))
        return false;
    // Replacing the text marks the document modified; the earlier state is put back after the
    // load.
    const bool wasModified = m_control.Modified();
    if (!m_control.PlainText()) {
        // Parsing into a separate document leaves the control's text untouched when the bytes are
        // not RTF; the control's default font is copied for text without font settings.
        QTextDocument document;
        document.setDefaultFont(m_control.document()->defaultFont());
        if (RtfReader::Read(bytes, document, m_control.ScreenPixelsPerInch())) {
            const QSignalBlocker blocker(&m_control);
            QTextCursor cursor(m_control.document());
            cursor.select(QTextCursor::Document);
            cursor.insertFragment(QTextDocumentFragment(&document));
            m_control.SetModified(wasModified);
            return true;
        }
        // A stream that cannot seek back fails the load here.
        if (!stream.seek(start) || !readAll(bytes))
            return false;
    }
    const QSignalBlocker blocker(&m_control);
    QTextCursor cursor(m_control.document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(withNewlines(win::Gbk::toUnicode(bytes)));
    m_control.SetModified(wasModified);
    return true;
}

bool TRichEditStrings::SaveToStream(QIODevice &stream)
{
    QByteArray bytes;
    if (m_control.PlainText()) {
        QString text = m_control.toPlainText();
        // The document keeps "\n" breaks; CR LF matches what Text() gives.
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        bytes = win::Gbk::fromUnicode(text);
    } else {
        bytes = RtfWriter::Write(*m_control.document(), m_control.ScreenPixelsPerInch());
    }
    // The converter may take fewer bytes than offered, so done moves by what it took; 0 or less
    // stops with false, leaving whatever was already written in the stream.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = converter().ConvertWriteStream(stream, bytes.constData() + done, qMin(ChunkSize, bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool TRichEditStrings::LoadFromFile(const QString &fileName)
{
    // A converter already made is kept and used for this file too.
    if (!m_converter)
        m_converter = TConversion::ForFile(fileName);
    QFile file(fileName);
    const bool loaded = file.open(QIODevice::ReadOnly) && LoadFromStream(file);
    if (!loaded) {
        // Dropping it lets the next file choose its converter by its own name.
        m_converter.reset();
        return false;
    }
    // A loaded file lifts the length limit.
    m_control.SetMaxLength(0);
    return true;
}

bool TRichEditStrings::SaveToFile(const QString &fileName)
{
    if (!m_converter)
        m_converter = TConversion::ForFile(fileName);
    QFile file(fileName);
    // The flush must succeed as well, so buffered bytes that never reach the file count as a
    // failure.
    const bool saved = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && SaveToStream(file) && file.flush();
    if (!saved)
        m_converter.reset();
    return saved;
}
