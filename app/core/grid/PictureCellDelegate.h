#pragma once

#include <QByteArray>

#include <optional>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QToolButton;

// The drop-down picture editor of a Picture cell: the picture small in the
// cell, and a drop-down with it larger, "载入图片…" and "清除". Only JPEG
// files load; their bytes are kept as read, never encoded again.
class PictureEditor : public QWidget
{
    Q_OBJECT
public:
    explicit PictureEditor(QWidget *parent = nullptr);

    [[nodiscard]] const QByteArray &bytes() const { return m_bytes; }
    void setBytes(const QByteArray &bytes);
    // Loads a JPEG file; any other file is refused (the operator told), the
    // picture kept. True when loaded.
    bool loadFile(const QString &path);
    void clear();

    // The bytes of a JPEG file as stored, nothing for any other file.
    [[nodiscard]] static std::optional<QByteArray> readJpeg(const QString &path);

    QToolButton *btnDrop;

signals:
    void changed();

private:
    void showPicture();
    void dropDown();

    QByteArray m_bytes;
    QLabel *m_preview;
};

// The delegate of a grid's Picture columns (blobs of JPEG pictures): draws
// the picture fitted into the cell, edits it with a PictureEditor.
class PictureCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
