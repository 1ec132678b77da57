/*
 * Draws and edits JPEG picture blobs in the Picture columns of every grid. The delegate paints
 * each cell's background, then a scaled copy of the picture taken from the pixmap cache. Its
 * editor, PictureEditor, shows the picture small and opens a menu with a larger view, loading and
 * clearing. Loading and clearing emit changed, which the delegate turns into commitData, so
 * setModelData stores the new bytes while the editor stays open.
 */
#include "app/core/grid/PictureCellDelegate.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QToolButton>
#include <QWidgetAction>

#include "app/core/kit/AppMessages.h"
#include "platform/grid/DelegateRegistry.h"
#include "platform/ui/DialogService.h"

namespace {

// Every grid of the program shows and edits its picture columns with one.
[[maybe_unused]] const bool installed = [] {
    grid::DelegateRegistry::setFactory(grid::ColumnKind::Picture, [](QObject *parent) -> QAbstractItemDelegate * {
        return new PictureCellDelegate(parent);
    });
    return true;
}();

// The picture scaled into the size; a JPEG is decoded at the smaller size
// straight away rather than whole and then scaled.
QPixmap fitted(const QByteArray &bytes, const QSize &size)
{
    if (bytes.isEmpty() || size.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize whole = reader.size();
    // The decoder scales while reading. A 1600x1200 picture fitted into 100x50 is read as 66x50.
    if (whole.isValid())
        reader.setScaledSize(whole.scaled(size, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // When the header gives no size, the whole picture is decoded and then scaled, keeping its
    // aspect ratio.
    if (!whole.isValid())
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(image);
}

// A grid paints its cells again at every scroll and every move of the
// current row: each picture is decoded once per cell size, then drawn from
// the cache.
QPixmap cellPicture(const QByteArray &bytes, const QSize &size)
{
    if (bytes.isEmpty() || size.isEmpty())
        return {};
    // The key joins the content hash, the byte count and the target size, so one picture at two
    // cell sizes takes two cache entries.
    const QString key = QStringLiteral("PictureCell/%1/%2/%3x%4")
                            .arg(qHash(bytes))
                            .arg(bytes.size())
                            .arg(size.width())
                            .arg(size.height());
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = fitted(bytes, size);
    // A failed decode is not cached, so bytes that cannot be read are tried again at every paint.
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace

PictureEditor::PictureEditor(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    m_preview = new QLabel(this);
    m_preview->setAlignment(Qt::AlignCenter);
    btnDrop = new QToolButton(this);
    btnDrop->setArrowType(Qt::DownArrow);
    btnDrop->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_preview, 1);
    layout->addWidget(btnDrop);
    connect(btnDrop, &QToolButton::clicked, this, &PictureEditor::dropDown);
}

void PictureEditor::setBytes(const QByteArray &bytes)
{
    m_bytes = bytes;
    showPicture();
}

std::optional<QByteArray> PictureEditor::readJpeg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The JPEG start of image, then a picture the JPEG reader takes.
    QImage image;
    // The file must begin with the JPEG start-of-image bytes and also decode as JPEG; only then
    // are the bytes kept unchanged.
    if (!bytes.startsWith("\xFF\xD8\xFF") || !image.loadFromData(bytes, "JPEG"))
        return std::nullopt;
    return bytes;
}

bool PictureEditor::loadFile(const QString &path)
{
    const std::optional<QByteArray> bytes = readJpeg(path);
    if (!bytes) {
        // On refusal the current picture stays, and changed is not emitted.
        AppMessageBox(QStringLiteral("只能载入JPEG格式的图片文件！"));
        return false;
    }
    setBytes(*bytes);
    emit changed();
    return true;
}

void PictureEditor::clear()
{
    setBytes({});
    emit changed();
}

void PictureEditor::showPicture()
{
    // The label has no size before its first layout, so a 16x16 preview stands in until then.
    const QSize room = m_preview->size().isEmpty() ? QSize(16, 16) : m_preview->size();
    m_preview->setPixmap(fitted(m_bytes, room));
}

void PictureEditor::dropDown()
{
    QMenu menu(this);
    auto *large = new QLabel(&menu);
    large->setAlignment(Qt::AlignCenter);
    large->setMinimumSize(240, 180);
    const QPixmap picture = fitted(m_bytes, QSize(320, 240));
    if (picture.isNull())
        large->setText(QStringLiteral("（无图片）"));
    else
        large->setPixmap(picture);
    auto *view = new QWidgetAction(&menu);
    view->setDefaultWidget(large);
    menu.addAction(view);
    menu.addSeparator();
    QAction *load = menu.addAction(QStringLiteral("载入图片…"));
    QAction *wipe = menu.addAction(QStringLiteral("清除"));
    wipe->setEnabled(!m_bytes.isEmpty());
    // The menu opens under the editor's left edge and blocks until an action is chosen or it is
    // dismissed.
    QAction *chosen = menu.exec(mapToGlobal(QPoint(0, height())));
    if (chosen == load) {
        const QString path = ui::dialogs().openFileName(this, QStringLiteral("载入图片"),
                                                        QStringLiteral("JPEG 图片(*.jpg;*.jpeg)|*.jpg;*.jpeg"));
        // An empty path means the file dialog was cancelled.
        if (!path.isEmpty())
            loadFile(path);
    } else if (chosen == wipe) {
        clear();
    }
}

void PictureCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cell's background and selection, without the blob's text.
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // Clearing the text keeps the blob's bytes from being drawn as text over the cell.
    plain.text.clear();
    plain.features &= ~QStyleOptionViewItem::HasDisplay;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, option.widget);
    // The picture fits a 1-pixel inset on each side. In a 100x40 cell it fits 98x38, and is then
    // centred in the cell.
    const QPixmap picture = cellPicture(index.data(Qt::EditRole).toByteArray(), option.rect.size() - QSize(2, 2));
    if (picture.isNull())
        return;
    const QRect at = QStyle::alignedRect(option.direction, Qt::AlignCenter, picture.size(), option.rect);
    painter->drawPixmap(at, picture);
}

QWidget *PictureCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new PictureEditor(parent);
    // Committing on every change writes a load or a clear to the model at once, without waiting
    // for the editor to close.
    connect(editor, &PictureEditor::changed, this, [this, editor] { emit const_cast<PictureCellDelegate *>(this)->commitData(editor); });
    return editor;
}

void PictureCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<PictureEditor *>(editor)->setBytes(index.data(Qt::EditRole).toByteArray());
}

void PictureCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QByteArray &bytes = static_cast<PictureEditor *>(editor)->bytes();
    // Unchanged bytes are not written back, so the model receives no needless setData call.
    if (bytes == index.data(Qt::EditRole).toByteArray())
        return;
    // An empty picture is stored as a null value.
    model->setData(index, bytes.isEmpty() ? QVariant() : QVariant(bytes), Qt::EditRole);
}
