/*
 * Two picture slots, each a label with three buttons, over one cached data set of the BAS_WAREPIC
 * rows of a goods. For a stored goods, loading and clearing change the goods' picture row in
 * qryPic, and the data module writes it. For a new goods (m_new) the picture bytes wait in m_kept,
 * and m_keepsRow notes that a load was asked for. storeNewGoods then writes them under the new
 * key. showGoods resets all of this state, so storeNewGoods copies what was kept before calling
 * it.
 */
#include "app/masterdata/GoodsPictures.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"

namespace {

// Field names by picture index: 0 is IMAGE1, 1 is IMAGE2.
const QString kColumns[2] = {QStringLiteral("IMAGE1"), QStringLiteral("IMAGE2")};

} // namespace

GoodsPictures::GoodsPictures(QWidget *parent)
    : QWidget(parent), qryPic(new db::DataSet(appContext().dataModule()->dbDemo(), this))
{
    qryPic->setObjectName(QStringLiteral("qryPic"));
    qryPic->setCachedUpdates(true);
    qryPic->setSelectSql(QStringLiteral("select *  from bas_warepic where goodsid=:goodsid"));
    auto *layout = new QGridLayout(this);
    for (int i = 0; i < 2; ++i) {
        Image[i] = new QLabel(this);
        Image[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        Image[i]->setFrameShape(QFrame::StyledPanel);
        Image[i]->setScaledContents(true);
        Image[i]->setMinimumSize(200, 160);
        // Double clicks on the label reach eventFilter, which shows the picture at full size.
        Image[i]->installEventFilter(this);
        btnShow[i] = new QPushButton(QStringLiteral("显示图像&E"), this);
        btnLoad[i] = new QPushButton(QStringLiteral("装载图像&L"), this);
        btnClear[i] = new QPushButton(QStringLiteral("清除图像&E"), this);
        layout->addWidget(Image[i], 0, i * 3, 1, 3);
        layout->addWidget(btnShow[i], 1, i * 3);
        layout->addWidget(btnLoad[i], 1, i * 3 + 1);
        layout->addWidget(btnClear[i], 1, i * 3 + 2);
        // Not auto-default, so Enter in the dialog does not press a picture button.
        for (QPushButton *b : {btnShow[i], btnLoad[i], btnClear[i]})
            b->setAutoDefault(false);
        CommandBoundary::connect(btnShow[i], &QPushButton::clicked, this, [this, i] { showPicture(i); });
        CommandBoundary::connect(btnLoad[i], &QPushButton::clicked, this, [this, i] { loadPicture(i); });
        CommandBoundary::connect(btnClear[i], &QPushButton::clicked, this, [this, i] { clearPicture(i); });
    }
    // Loading and clearing start disabled until the goods is made writable.
    setWritable(false);
}

void GoodsPictures::showGoods(const db::Value &goodsId)
{
    m_new = false;
    m_keepsRow = false;
    m_kept[0] = m_kept[1] = db::Value();
    m_goodsId = goodsId;
    for (QLabel *image : Image)
        image->clear();
    qryPic->close();
    // A transaction still active from the previous goods is committed before the next goods' rows
    // are read.
    if (qryPic->transaction().isActive())
        qryPic->transaction().commit();
    qryPic->setParam(QStringLiteral("GOODSID"), goodsId);
    // Once an insert statement exists the data set is just opened again; until then the data
    // module prepares its update statements, keyed on GOODSID and ITEMNO.
    if (qryPic->insertSql().isEmpty())
        appContext().dataModule()->PrepareUpdateSQL(QStringLiteral("GOODSID;ITEMNO"), QStringLiteral("BAS_WAREPIC"), *qryPic);
    else
        qryPic->open();
}

void GoodsPictures::showNewGoods()
{
    showGoods(db::Value());
    // Set after showGoods, which clears m_new.
    m_new = true;
}

void GoodsPictures::storeNewGoods(const db::Value &goodsId)
{
    const bool write = m_new && m_keepsRow;
    // Copied first because showGoods empties m_kept and clears m_new and m_keepsRow.
    const db::Value kept[2] = {m_kept[0], m_kept[1]};
    showGoods(goodsId);
    // Nothing is written when no load was asked for the new goods or when the key is null.
    if (!write || goodsId.isNull())
        return;
    editPictureRow();
    for (int i = 0; i < 2; ++i)
        qryPic->setValue(kColumns[i], kept[i]);
    // A refused post leaves the row being edited; it is cancelled and its cached update dropped,
    // so the shown rows match the database.
    if (appContext().dataModule()->PostAndCommit(*qryPic) != RecordResult::Done && qryPic->isEditing()) {
        qryPic->cancel();
        qryPic->cancelUpdates();
    }
    for (int i = 0; i < 2; ++i)
        showPicture(i);
}

void GoodsPictures::setWritable(bool writable)
{
    for (int i = 0; i < 2; ++i) {
        btnLoad[i]->setEnabled(writable);
        btnClear[i]->setEnabled(writable);
    }
}

void GoodsPictures::showPicture(int picture)
{
    if (m_new) {
        LoadPictureField(Image[picture], m_kept[picture]);
        return;
    }
    const bool hasRow = qryPic->isActive() && !qryPic->isEmpty();
    LoadPictureField(Image[picture], hasRow ? qryPic->value(kColumns[picture]) : db::Value());
}

void GoodsPictures::editPictureRow()
{
    if (qryPic->isEmpty()) {
        qryPic->append();
        // ITEMNO is the record number plus one, and GOODSID is the goods shown.
        qryPic->setValue(u"ITEMNO", qryPic->recNo() + 1);
        qryPic->setValue(u"GOODSID", m_goodsId);
    } else if (qryPic->state() == db::DataSet::State::Browse) {
        qryPic->edit();
    }
}

void GoodsPictures::loadPicture(int picture)
{
    // The enabled check also stops direct calls, not only button presses, while the goods is not
    // writable.
    if (!btnLoad[picture]->isEnabled())
        return;
    if (m_new) {
        // Set even when the file choice is cancelled, so the stored goods still gets a picture
        // row.
        m_keepsRow = true;
        if (const std::optional<QByteArray> bytes = ChooseFileBytes(1))
            m_kept[picture] = db::Value(*bytes);
        showPicture(picture);
        return;
    }
    // A stored goods needs a key; with none (showGoods of a null key) nothing is written.
    if (m_goodsId.isNull())
        return;
    editPictureRow();
    if (LoadBlobFromFile(*qryPic, kColumns[picture], 1) != RecordResult::Done) {
        // A cancelled choice still leaves the goods its (empty) picture row;
        // a save the database refused has been told and is dropped.
        if (qryPic->state() == db::DataSet::State::Insert && qryPic->value(kColumns[picture]).isNull())
            appContext().dataModule()->PostAndCommit(*qryPic);
        if (qryPic->isEditing()) {
            qryPic->cancel();
            qryPic->cancelUpdates();
        }
    }
    showPicture(picture);
}

void GoodsPictures::clearPicture(int picture)
{
    if (!btnClear[picture]->isEnabled())
        return;
    if (m_new) {
        m_kept[picture] = db::Value();
        showPicture(picture);
        return;
    }
    if (m_goodsId.isNull())
        return;
    // With no row there is no picture to clear.
    if (!qryPic->isEmpty())
        appContext().dataModule()->ClearBlobField(*qryPic, kColumns[picture]);
    showPicture(picture);
}

bool GoodsPictures::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QLabel *image : Image)
            if (watched == image)
                ShowImageFullSize(image);
    }
    return QWidget::eventFilter(watched, event);
}
