/*
 * Builds the editor widget: a two-row toolbar above a text edit whose document is a
 * ScrivaneDocument. Formatting requests go to m_commands, and followSelection refreshes the
 * toolbar from the selection after each command, cursor move or load. Text enters through
 * setDocument, setDocumentHtml, insertHtml and loadFromFile, which set the base folder before
 * setHtmlText so relative pictures resolve against it. Text leaves through documentHtml,
 * documentForMail, innerText and saveToFile. isDirty reports either the document's own modified
 * flag or m_modified, which typed keys and toolbar loads set.
 */
#include "htmleditor/TFormScrivane.h"

#include "htmleditor/FileReferences.h"
#include "htmleditor/ScrivaneApi.h"
#include "htmleditor/ScrivaneDocument.h"
#include "platform/ui/TextEdit.h"
#include "platform/win/Charset.h"
#include "platform/win/Gbk.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Attribute names handed to FileReferences when picture references are rewritten.
const QString SrcAttribute = QStringLiteral("src");
const QString BackgroundAttribute = QStringLiteral("background");

// The lines of a file as a list reads them: CR LF, LF or CR end a line, and a
// final line end adds no empty line.
QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Trace: "a\r\nb\rc\n" gives "a", "b", "c", because a CR directly followed by LF counts as one
    // line end; "a\n\nb" keeps an empty middle line.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '\r' && bytes.at(i) != '\n')
            continue;
        lines.append(bytes.sliced(start, i - start));
        if (bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end forms a final line; if the data ends with a line end, nothing
    // more is added.
    if (start < bytes.size())
        lines.append(bytes.sliced(start));
    return lines;
}

// Reads an HTML file's text: a byte-order mark or a declared charset other
// than the GBK family decides; anything else is GBK.
QString decodeHtml(const QByteArray &bytes)
{
    // A UTF-8 byte-order mark is dropped and the rest read as UTF-8.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom);
        return decoder(bytes);
    }
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Only the first 2048 bytes are searched, read as Latin-1 so every byte maps to one character;
    // e.g. charset=utf-8 picks UTF-8, while a GBK-family name or a name the decoder cannot take
    // falls back to GBK.
    const QRegularExpressionMatch declared = charset.match(QString::fromLatin1(bytes.left(2048)));
    if (declared.hasMatch()) {
        const QByteArray name = declared.captured(1).toLatin1();
        if (!win::Charset::isGbk(name)) {
            if (const std::optional<QString> text = win::Charset::decode(bytes, name))
                return *text;
        }
    }
    return win::Gbk::toUnicode(bytes);
}

QString colorText(const QColor &color)
{
    // E.g. pure red gives "#FF0000".
    return color.name(QColor::HexRgb).toUpper();
}

} // namespace

TFormScrivane::TFormScrivane(QWidget *parent)
    : QWidget(parent)
    , m_document(new ScrivaneDocument(this))
    , m_edit(new ui::TextEdit(this))
    , m_commands(m_edit, m_document)
{
    setObjectName(QStringLiteral("FormScrivane"));
    resize(792, 360);
    // Set before anything is loaded, so picture loads from the edit go through this document's
    // loadResource.
    m_edit->setDocument(m_document);
    // Lets eventFilter see typed keys for m_modified.
    m_edit->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Must come before followSelection, which reads m_style, m_font and m_fontSize.
    buildToolBar();
    layout->addWidget(m_toolBar);
    layout->addWidget(m_edit, 1);

    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &TFormScrivane::followSelection);
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, &TFormScrivane::followSelection);
    followSelection();
}

TFormScrivane::~TFormScrivane() = default;

QToolButton *TFormScrivane::addButton(QWidget *row, const QString &hint, const char *icon)
{
    auto *button = new QToolButton(row);
    button->setToolTip(hint);
    button->setText(hint);
    // A button with no theme icon shows its text instead, so it stays usable without an icon
    // theme.
    const QIcon themed = QIcon::fromTheme(QLatin1String(icon));
    if (themed.isNull()) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        button->setIcon(themed);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // Every caller here passes one of the two QToolBar rows built in buildToolBar, which this
    // unchecked cast relies on.
    static_cast<QToolBar *>(row)->addWidget(button);
    return button;
}

void TFormScrivane::addCommandButton(QWidget *row, const QString &hint, int id, const char *icon, bool stateButton)
{
    QToolButton *button = addButton(row, hint, icon);
    if (stateButton) {
        button->setCheckable(true);
        // Only state buttons are listed, so only they are checked and enabled by followSelection;
        // the others stay enabled and are tested at click time in runCommandButton.
        m_stateButtons.append({button, id});
    }
    connect(button, &QToolButton::clicked, this, [this, id] { runCommandButton(id); });
}

void TFormScrivane::buildToolBar()
{
    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBarHTMLEdit"));
    auto *rows = new QVBoxLayout(m_toolBar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *first = new QToolBar(m_toolBar);
    auto *second = new QToolBar(m_toolBar);
    rows->addWidget(first);
    rows->addWidget(second);

    m_style = new QComboBox(first);
    m_style->setObjectName(QStringLiteral("cbStyle"));
    m_style->addItems(DhtmlCommands::blockFormatNames());
    connect(m_style, &QComboBox::textActivated, this,
            [this](const QString &name) { execCommand(DhtmlCommands::SetBlockFormat, name); });
    first->addWidget(m_style);

    m_font = new QComboBox(first);
    m_font->setObjectName(QStringLiteral("cbFont"));
    m_font->addItems(QFontDatabase::families());
    connect(m_font, &QComboBox::textActivated, this,
            [this](const QString &family) { execCommand(DhtmlCommands::SetFontName, family); });
    first->addWidget(m_font);

    m_fontSize = new QComboBox(first);
    m_fontSize->setObjectName(QStringLiteral("cbFontSize"));
    // Entry i of the box stands for font size i + 1, which the activated handler below relies on.
    for (int size = 1; size <= 7; ++size)
        m_fontSize->addItem(QString::number(DhtmlCommands::pointSizeOfFontSize(size)));
    connect(m_fontSize, &QComboBox::activated, this,
            [this](int index) { execCommand(DhtmlCommands::SetFontSize, index + 1); });
    first->addWidget(m_fontSize);

    addCommandButton(first, QStringLiteral("粗体"), DhtmlCommands::Bold, "format-text-bold", true);
    addCommandButton(first, QStringLiteral("斜体"), DhtmlCommands::Italic, "format-text-italic", true);
    addCommandButton(first, QStringLiteral("下划线"), DhtmlCommands::Underline, "format-text-underline", true);
    addCommandButton(first, QStringLiteral("字体颜色"), DhtmlCommands::SetForeColor, "format-text-color", false);
    addCommandButton(first, QStringLiteral("字体背景颜色"), DhtmlCommands::SetBackColor, "format-fill-color", false);
    addCommandButton(first, QStringLiteral("剪切"), DhtmlCommands::Cut, "edit-cut", false);
    addCommandButton(first, QStringLiteral("复制"), DhtmlCommands::Copy, "edit-copy", false);
    addCommandButton(first, QStringLiteral("粘贴"), DhtmlCommands::Paste, "edit-paste", false);
    addCommandButton(first, QStringLiteral("撤销"), DhtmlCommands::Undo, "edit-undo", false);
    addCommandButton(first, QStringLiteral("重复"), DhtmlCommands::Redo, "edit-redo", false);

    addCommandButton(second, QStringLiteral("左对齐"), DhtmlCommands::JustifyLeft, "format-justify-left", true);
    addCommandButton(second, QStringLiteral("居中"), DhtmlCommands::JustifyCenter, "format-justify-center", true);
    addCommandButton(second, QStringLiteral("右对齐"), DhtmlCommands::JustifyRight, "format-justify-right", true);
    addCommandButton(second, QStringLiteral("向左移动"), DhtmlCommands::Outdent, "format-indent-less", false);
    addCommandButton(second, QStringLiteral("向右移动"), DhtmlCommands::Indent, "format-indent-more", false);
    addCommandButton(second, QStringLiteral("数字项目"), DhtmlCommands::OrderList, "format-list-ordered", true);
    addCommandButton(second, QStringLiteral("符号项目"), DhtmlCommands::UnorderList, "format-list-unordered", true);
    addCommandButton(second, QStringLiteral("插入图片"), DhtmlCommands::Image, "insert-image", false);
    addCommandButton(second, QStringLiteral("超链接"), DhtmlCommands::Hyperlink, "insert-link", false);

    connect(addButton(second, QStringLiteral("插入横线"), "insert-horizontal-rule"), &QToolButton::clicked, this,
            &TFormScrivane::insertHorizontalLine);
    // askPicture's path goes to setBackgroundPicture, which registers it as allowed before showing
    // it.
    connect(addButton(second, QStringLiteral("背景图片"), "image-x-generic"), &QToolButton::clicked, this, [this] {
        const QString path = askPicture();
        if (!path.isEmpty())
            setBackgroundPicture(path);
    });
    connect(addButton(second, QStringLiteral("背景颜色"), "color-fill"), &QToolButton::clicked, this, [this] {
        const QColor color = QColorDialog::getColor(Qt::white, this);
        if (color.isValid())
            setBackgroundColor(color);
    });
    connect(addButton(second, QStringLiteral("加载文件"), "document-open"), &QToolButton::clicked, this, [this] {
        const QString path = ui::dialogs().openFileName(
            this, QString(), QStringLiteral("*.htm,*.html|*.htm;*.html|*.txt|*.txt|*.*|*.*"));
        if (!path.isEmpty())
            loadFileFromToolBar(path);
    });

}

QString TFormScrivane::askPicture()
{
    return ui::dialogs().openFileName(
        this, QString(), QStringLiteral("*.gif;*.jpg;*.jpeg;*.png;*.bmp|*.gif;*.jpg;*.jpeg;*.png;*.bmp|*.*|*.*"));
}

void TFormScrivane::runCommandButton(int id)
{
    // A disabled command is not run; the toolbar is refreshed instead so a stale button takes the
    // current state.
    if (queryStatus(id) <= DhtmlCommands::Disabled) {
        followSelection();
        return;
    }
    QVariant argument;
    switch (id) {
    case DhtmlCommands::Image:
        // A cancelled dialog gives an empty path, which is still passed on as the argument.
        argument = askPicture();
        break;
    case DhtmlCommands::Hyperlink: {
        const QString current = m_edit->currentCharFormat().anchorHref();
        const std::optional<QString> address = ui::dialogs().prompt(
            this, QStringLiteral("超链接"), QStringLiteral("URL:"), current.isEmpty() ? QStringLiteral("http://") : current);
        if (!address)
            return;
        argument = *address;
        break;
    }
    case DhtmlCommands::SetForeColor:
    case DhtmlCommands::SetBackColor: {
        const QColor color = QColorDialog::getColor(Qt::black, this);
        if (!color.isValid())
            return;
        // The colour is passed as "#RRGGBB" text, e.g. "#00FF00" for pure green.
        argument = colorText(color);
        break;
    }
    default:
        break;
    }
    execCommand(id, argument);
}

int TFormScrivane::queryStatus(int id) const
{
    return m_commands.queryStatus(id);
}

bool TFormScrivane::execCommand(int id, const QVariant &argument)
{
    const bool done = m_commands.exec(id, argument);
    // Refreshed after every command, done or not, so the toolbar follows the new formatting.
    followSelection();
    return done;
}

void TFormScrivane::followSelection()
{
    for (const auto &[button, id] : std::as_const(m_stateButtons)) {
        const int status = m_commands.queryStatus(id);
        // Latched checks the button; any status above Disabled enables it.
        button->setChecked(status == DhtmlCommands::Latched);
        button->setEnabled(status > DhtmlCommands::Disabled);
    }
    // A block format missing from the list makes findText give -1, so the first entry is shown.
    m_style->setCurrentIndex(std::max(0, m_style->findText(m_commands.currentBlockFormat())));
    const QTextCharFormat chars = m_edit->currentCharFormat();
    const QStringList families = chars.fontFamilies().toStringList();
    // The format's first family, or the edit's font when the format names none; a family not in
    // the list leaves the box unchanged.
    const int font = m_font->findText(families.isEmpty() ? m_edit->font().family() : families.front());
    if (font >= 0)
        m_font->setCurrentIndex(font);
    // A point size of 0 means the format sets none and the edit font is used; e.g. 10.5 points
    // rounds to 11, and a value not among the seven entries leaves the box with no selection.
    const int points = qRound(chars.fontPointSize() > 0 ? chars.fontPointSize() : m_edit->font().pointSizeF());
    m_fontSize->setCurrentIndex(m_fontSize->findText(QString::number(points)));
}

bool TFormScrivane::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses that produce text in an editable edit count; arrows and bare modifiers have
    // empty text. The event is never consumed.
    if (watched == m_edit && event->type() == QEvent::KeyPress && !m_edit->isReadOnly()
        && !static_cast<QKeyEvent *>(event)->text().isEmpty())
        m_modified = true;
    return QWidget::eventFilter(watched, event);
}

void TFormScrivane::setHtmlText(const QString &html)
{
    // The background is taken from the raw HTML, because setHtml would drop it.
    m_document->takeBodyBackground(html);
    // The rich-text reader takes a CR between blocks, and blanks after the end
    // of the page, for a trailing blank of the paragraph before them, one more
    // with every save and load of a file. In HTML all of these are blanks.
    QString text = html;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    // E.g. "<p>x</p>\r\n  " becomes "<p>x</p>" once line ends are unified and trailing blanks
    // trimmed.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    m_edit->setHtml(text);
    showBackground();
    followSelection();
}

void TFormScrivane::showBackground()
{
    QPalette palette = m_edit->viewport()->palette();
    // Reset to the application's base brush first, so an earlier picture does not survive into a
    // document without one.
    palette.setBrush(QPalette::Base, QApplication::palette(m_edit).brush(QPalette::Base));
    const QString value = m_document->bodyBackground();
    // The value passes the same local-file and policy checks as loadResource, so a remote or
    // refused picture leaves the plain base.
    const QString path = value.isEmpty() ? QString() : m_document->localFileOf(QUrl(value));
    if (!path.isEmpty() && m_document->mayUseFile(path)) {
        const QImage picture(path);
        if (!picture.isNull())
            palette.setBrush(QPalette::Base, QBrush(picture));
    }
    m_edit->viewport()->setPalette(palette);
}

void TFormScrivane::insertHtml(const QString &html)
{
    // The edit's cursor is used and then given back, so typing continues after the inserted HTML.
    QTextCursor cursor = m_edit->textCursor();
    cursor.insertHtml(html);
    m_edit->setTextCursor(cursor);
}

void TFormScrivane::setDocument(const QString &html, const QString &baseFolder)
{
    // The base folder is set first and read back in its normalised form, with the trailing "/"
    // that makeAbsolute and later picture loads expect.
    m_document->setBaseFolder(baseFolder);
    const QString base = m_document->baseFolder();
    QString text = FileReferences::makeAbsolute(html, base, SrcAttribute);
    text = FileReferences::makeAbsolute(text, base, BackgroundAttribute);
    // An empty text becomes one blank, which setHtmlText's trimming then reduces to an empty
    // string.
    setHtmlText(text.isEmpty() ? QStringLiteral(" ") : text);
}

void TFormScrivane::setDocumentHtml(const QString &html)
{
    // The base folder is cleared, so relative references resolve to nothing, though folders
    // allowed earlier stay allowed.
    m_document->setBaseFolder(QString());
    setHtmlText(html.isEmpty() ? QStringLiteral(" ") : html);
}

QString TFormScrivane::documentHtml() const
{
    return m_document->exportHtml();
}

QString TFormScrivane::documentForMail(QStringList *files) const
{
    // Cleared first so the list holds only the files found in this call.
    if (files)
        files->clear();
    const QString domain = QStringLiteral(SCRIVANE_CID_DOMAIN);
    const QString base = m_document->baseFolder();
    // The display policy is also the filter for what gets inlined; the src and background passes
    // append to the same list.
    const auto mayInline = [this](const QString &path) { return m_document->mayUseFile(path); };
    QString html = FileReferences::toContentIds(documentHtml(), base, SrcAttribute, domain, files, mayInline);
    return FileReferences::toContentIds(html, base, BackgroundAttribute, domain, files, mayInline);
}

QString TFormScrivane::innerText() const
{
    return m_document->innerText();
}

bool TFormScrivane::saveToFile(const QString &path)
{
    // GBK bytes, matching the gb2312 charset that exportHtml declares.
    const QByteArray bytes = win::Gbk::fromUnicode(documentHtml());
    QSaveFile file(path);
    // QSaveFile writes a temporary file and renames it on commit; the fallback writes in place
    // where no temporary file can be made beside the target.
    file.setDirectWriteFallback(true);
    // An empty path, failed open, short write or failed commit all show one message and return
    // false.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ui::dialogs().messageBox(this, QApplication::applicationDisplayName(), QStringLiteral("保存文件失败:") + path);
        return false;
    }
    return true;
}

void TFormScrivane::loadFromFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file leaves an empty document with no base folder instead of the old
    // text.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        setDocument(QString(), QString());
        return;
    }
    QList<QByteArray> lines = splitLines(file.readAll());
    file.close();

    // Whatever follows the line that closes the page is not shown (trailers
    // appended to saved pages). The file itself is never written here: only
    // saving writes it.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The first line containing "</html>" in any case is kept and later ones dropped; e.g.
        // "<html>", "</HTML>", "tail" keeps the first two.
        if (lines.at(i).toLower().contains("</html>")) {
            lines.resize(i + 1);
            break;
        }
    }
    QByteArray text;
    // Each line, the last included, is rejoined with CR LF.
    for (const QByteArray &line : std::as_const(lines))
        text += line + "\r\n";

    // The file's own folder becomes the base, so its relative pictures resolve there and are
    // allowed.
    m_document->setBaseFolder(QFileInfo(path).absolutePath() + u'/');
    setHtmlText(decodeHtml(text));
}

void TFormScrivane::setBrowseMode(bool on)
{
    // Read-only also stops eventFilter from counting keys, and the toolbar is hidden.
    m_edit->setReadOnly(on);
    m_toolBar->setVisible(!on);
    followSelection();
}

bool TFormScrivane::isBrowseMode() const
{
    return m_edit->isReadOnly();
}

bool TFormScrivane::isDirty() const
{
    // Either source of change counts: edits the document records, or keys and toolbar loads noted
    // in m_modified.
    return m_document->isModified() || m_modified;
}

void TFormScrivane::insertHorizontalLine()
{
    insertHtml(QStringLiteral("<HR>"));
}

void TFormScrivane::setBackgroundPicture(const QString &path)
{
    // Anything that is not a file is ignored.
    if (!QFileInfo(path).isFile())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Registered as an inserted picture before it becomes the background, so the policy check in
    // showBackground accepts it.
    m_document->addInsertedPicture(absolute);
    m_document->setBodyBackground(absolute);
    // No text changed, so the flag is set by hand for isDirty to see it.
    m_document->setModified(true);
    showBackground();
}

void TFormScrivane::setBackgroundColor(const QColor &color)
{
    QTextFrameFormat format = m_document->rootFrame()->frameFormat();
    // The colour goes through its "#RRGGBB" text, so any alpha is dropped.
    format.setBackground(QColor::fromString(colorText(color)));
    m_document->rootFrame()->setFrameFormat(format);
    m_document->setModified(true);
}

void TFormScrivane::loadFileFromToolBar(const QString &path)
{
    loadFromFile(path);
    // Set after loading, so a file opened from the toolbar makes isDirty true, while a load
    // through loadFromFile alone does not set m_modified.
    m_modified = true;
}
