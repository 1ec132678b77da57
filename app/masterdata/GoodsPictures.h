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
// itself. A new goods, not saved yet (showNewGoods), keeps its pictures
// here until it is stored (storeNewGoods), when they are written with its
// key. Nothing is written while the goods is not writable (one only viewed).
class GoodsPictures : public QWidget
{
    Q_OBJECT
public:
    explicit GoodsPictures(QWidget *parent = nullptr);

    // Reads the picture rows of the goods (none for a null key) and clears
    // what was shown; what a new goods kept is dropped.
    void showGoods(const db::Value &goodsId);
    // A new goods: nothing shown, nothing kept yet.
    void showNewGoods();
    // The new goods has been stored under that key: what it kept is written
    // as its picture row and committed (a refusal is told), then its rows
    // are shown.
    void storeNewGoods(const db::Value &goodsId);
    [[nodiscard]] bool isNewGoods() const { return m_new; }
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
    // A new goods' pictures, and whether it asked for its picture row (a
    // cancelled choice too).
    bool m_new = false;
    bool m_keepsRow = false;
    db::Value m_kept[2];
};
