#pragma once

#include <QWidget>

#include "platform/db/Value.h"

class QLabel;
class QPushButton;

namespace db {
class DataSet;
}

// The two pictures of a goods (BAS_WAREPIC, IMAGE1 on the left, IMAGE2 on
// the right), each with "显示图像&E", "装载图像&L" and "清除图像&E"; a
// double click shows a picture at full size. The picture rows follow the
// goods shown (showGoods) and are written at once, each change committed by
// itself. Nothing is written while the goods is not writable (a goods not
// saved yet, or one only viewed).
class GoodsPictures : public QWidget
{
    Q_OBJECT
public:
    explicit GoodsPictures(QWidget *parent = nullptr);

    // Reads the picture rows of the goods (none for a null key) and clears
    // what was shown.
    void showGoods(const db::Value &goodsId);
    [[nodiscard]] const db::Value &goodsId() const { return m_goodsId; }
    void setWritable(bool writable);

    // The buttons' work, by picture (0 left, 1 right).
    void showPicture(int picture);
    void loadPicture(int picture);
    void clearPicture(int picture);

    db::DataSet *qryPic;
    QLabel *Image[2];
    QPushButton *btnShow[2];
    QPushButton *btnLoad[2];
    QPushButton *btnClear[2];

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The goods' first picture row, made (and keyed) when it has none.
    void editPictureRow();

    db::Value m_goodsId;
};
