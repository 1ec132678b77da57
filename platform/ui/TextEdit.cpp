/*
 * Guards pastes and drops into multi-line text fields. readableCopy reads the plain text, plus
 * HTML for rich fields, into a fresh QMimeData. listsReadableFormat answers drag-over questions
 * from the format names alone. insertReadableCopy runs readableCopy once and passes the copy on
 * only when it holds a format. TextEdit routes that copy through the virtual insertReadable, while
 * PlainTextEdit inserts it directly.
 */
#include "platform/ui/TextEdit.h"

#include <QMimeData>
#include <QTextDocumentFragment>

namespace ui {

namespace {

// A source counts as holding plain text when it lists either of these names.
const QLatin1String PlainFormats[] = {QLatin1String("text/plain"), QLatin1String("text/plain;charset=utf-8")};
const QLatin1String HtmlFormat("text/html");

bool listsPlain(const QStringList &formats)
{
    for (const QLatin1String &format : PlainFormats)
        if (formats.contains(format))
            return true;
    return false;
}

// Reads the source once and hands its readable copy on, when it holds any.
template <typename Insert>
void insertReadableCopy(const QMimeData *source, bool richText, Insert insert)
{
    if (!source)
        return;
    const std::unique_ptr<QMimeData> readable = readableCopy(*source, richText);
    // A copy with no formats means nothing readable was found, so the insert callback is never
    // called.
    if (!readable->formats().isEmpty())
        insert(*readable);
}

} // namespace

std::unique_ptr<QMimeData> readableCopy(const QMimeData &source, bool richText)
{
    auto copy = std::make_unique<QMimeData>();
    const QStringList formats = source.formats();
    if (listsPlain(formats)) {
        // Empty text is not set, so a source whose text is empty adds no format to the copy.
        if (const QString text = source.text(); !text.isEmpty())
            copy->setText(text);
    }
    if (richText && formats.contains(HtmlFormat)) {
        const QString html = source.html();
        // HTML that parses to an empty fragment is left out, so markup with no content does not
        // count as something to insert.
        if (!html.isEmpty() && !QTextDocumentFragment::fromHtml(html).isEmpty())
            copy->setHtml(html);
    }
    return copy;
}

bool listsReadableFormat(const QMimeData &source, bool richText)
{
    const QStringList formats = source.formats();
    return listsPlain(formats) || (richText && formats.contains(HtmlFormat));
}

TextEdit::TextEdit(QWidget *parent) : QTextEdit(parent) {}

bool TextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && listsReadableFormat(*source, acceptRichText());
}

void TextEdit::insertFromMimeData(const QMimeData *source)
{
    // A read-only field inserts nothing and reads no data from the source.
    if (!isReadOnly())
        insertReadableCopy(source, acceptRichText(), [this](const QMimeData &copy) { insertReadable(copy); });
}

void TextEdit::insertReadable(const QMimeData &copy)
{
    // The base class inserts the copy, which holds only the plain text and HTML that readableCopy
    // kept.
    QTextEdit::insertFromMimeData(&copy);
}

PlainTextEdit::PlainTextEdit(QWidget *parent) : QPlainTextEdit(parent) {}

bool PlainTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && listsReadableFormat(*source, false);
}

void PlainTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!isReadOnly())
        insertReadableCopy(source, false,
                           [this](const QMimeData &copy) { QPlainTextEdit::insertFromMimeData(&copy); });
}

} // namespace ui
