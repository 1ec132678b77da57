/*
 * Edits the rows of BAS_BGPIC that are not default pictures, in a list with a picture preview
 * beside it, built on the Tfrm_Baseabc list base. The constructor moves the base's grid into a
 * splitter with the preview, cuts the pop-up menu down, and hooks the data set so that a posted
 * new row gets a key and each row change redraws the preview. Loading a file puts its bytes, as
 * JPEG, into the PIC field of the current or a new row. Saving posts and commits, clears ISUSE on
 * the other rows when this one is ticked, and has the main window reload its background.
 */
#include "app/core/mainwindow/Tfrm_bkPicture.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/DialogService.h"

TARVO_REGISTER_WINDOW(Tfrm_bkPicture)

namespace {

// The grid shows NAME as text and ISUSE as a check box; PICID and PIC are read by the query but
// are not shown as columns.
constexpr Tfrm_Baseabc::Column kColumns[] = {
    {u"NAME", u"样式名称", grid::ColumnKind::Text, grid::FooterType::None, 180},
    {u"ISUSE", u"用作背景", grid::ColumnKind::Check, grid::FooterType::None, 70},
};

// The query leaves out rows with ISDEFAULT=1, so the account set's own pictures never appear here;
// a row whose ISDEFAULT is null is listed like one with 0.
constexpr Tfrm_Baseabc::Descriptor kList{
    u"select PICID, NAME, PIC, ISUSE, ISDEFAULT from BAS_BGPIC where ISDEFAULT=0 or ISDEFAULT is null",
    u"BAS_BGPIC", u"PICID", u"name", nullptr, kColumns, nullptr};

// A picture larger than this is refused: it is drawn behind every window.
constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;

const QString kPictureFilter =
    QStringLiteral("图片文件(*.jpg;*.jpeg;*.png;*.bmp;*.gif)|*.jpg;*.jpeg;*.png;*.bmp;*.gif|所有文件(*.*)|*.*");

} // namespace

Tfrm_bkPicture::Tfrm_bkPicture(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
{
    setObjectName(QStringLiteral("frm_bkPicture"));
    setWindowTitle(QStringLiteral("背景设置"));
    DBGridEh1->setReadOnly(false);

    imgPicture = new QLabel(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setAlignment(Qt::AlignCenter);
    imgPicture->setMinimumSize(240, 180);
    imgPicture->setFrameShape(QFrame::StyledPanel);
    btnLoadPicture = new QPushButton(QStringLiteral("选择图片…"), this);
    auto *picturePanel = new QWidget(this);
    auto *pictureLayout = new QVBoxLayout(picturePanel);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(imgPicture, 1);
    pictureLayout->addWidget(btnLoadPicture);
    auto *split = new QSplitter(Qt::Horizontal, this);
    // replaceWidget puts the splitter where the grid stood in the base layout, and only then is
    // the grid moved into the splitter, left of the preview, which takes the extra width.
    layout()->replaceWidget(DBGridEh1, split);
    split->addWidget(DBGridEh1);
    split->addWidget(picturePanel);
    split->setStretchFactor(1, 1);

    // Only "新增", "编辑" and "保存"; the base's other list commands are hidden.
    act_Save->setEnabled(true);
    PopupMenu1->clear();
    PopupMenu1->addActions({act_add, act_Edit, act_Save});
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton3), static_cast<QWidget *>(SpeedButton4),
                       static_cast<QWidget *>(dbRptName), static_cast<QWidget *>(btnReportManage)})
        w->hide();
    btnSystemPicture = new QPushButton(QStringLiteral("用系统自带背景"), GroupBox1);
    GroupBox1->layout()->addWidget(btnSystemPicture);

    onCommand(act_Save, &QAction::triggered, [this] { act_SaveExecute(); });
    onCommand(btnLoadPicture, &QPushButton::clicked, [this] { LoadPictureFile(); });
    onCommand(btnSystemPicture, &QPushButton::clicked, [this] { UseSystemPicture(); });

    // A new row takes its key when it is posted.
    viewFDB->setBeforePost([](db::DataSet &ds) {
        // Only a row without a key gets one, so posting an edited row keeps its PICID; returning
        // true lets the post go on.
        if (ds.value(u"PICID").isNull())
            ds.setValue(QStringLiteral("PICID"), appContext().dataModule()->GetNewKey(QString(), QStringLiteral("BAS_BGPIC")));
        return true;
    });
    // Every move to another row redraws the preview from that row's PIC.
    viewFDB->setAfterScroll([this](db::DataSet &) { showPicture(); });
    setUpGrid();
    showPicture();
}

void Tfrm_bkPicture::act_addExecute()
{
    openList();
    if (viewFDB->append()) {
        // A new row starts out not in use, so saving it alone leaves the background as it was.
        viewFDB->setValue(QStringLiteral("ISUSE"), 0);
        DBGridEh1->setFocus();
    }
    showPicture();
}

void Tfrm_bkPicture::act_EditExecute()
{
    openList();
    if (!viewFDB->isEmpty())
        viewFDB->edit();
}

void Tfrm_bkPicture::act_SaveExecute()
{
    // Nothing is saved when the list is closed, or when no row is being edited and no updates are
    // waiting.
    if (!viewFDB->isActive() || (!viewFDB->isEditing() && !viewFDB->hasPendingUpdates()))
        return;
    Tfrm_Base0003 *dm = appContext().dataModule();
    // If posting and committing do not report Done, the other rows and the main window's
    // background are left untouched.
    if (dm->PostAndCommit(*viewFDB) != RecordResult::Done)
        return;
    // One picture is in use at a time: the one saved with "用作背景" ticked.
    const db::Value id = viewFDB->value(u"PICID");
    // Example: saving row 7 with ISUSE 1 sets ISUSE 0 on every other row that had 1, default
    // pictures included, then reopens the list so the grid shows the cleared ticks.
    if (viewFDB->value(u"ISUSE").toInt() == 1 && !id.isNull()) {
        dm->RunSQL(QStringLiteral("update BAS_BGPIC set ISUSE=0 where ISUSE=1 and PICID<>?"), {id});
        viewFDB->reopen();
    }
    // The background is reloaded after every successful save, whether or not ISUSE changed.
    if (Tfrm_XD0001 *main = Tfrm_XD0001::current())
        main->LoadBackground();
}

void Tfrm_bkPicture::LoadPictureFile()
{
    openList();
    const QString path = ui::dialogs().openFileName(this, QString(), kPictureFilter);
    if (path.isEmpty())
        return;
    QFile file(path);
    // The size is checked before anything is read: a 9 MB file is refused, and the message gives
    // the limit as 8MB (8*1024*1024 / (1024*1024)).
    if (file.size() > kMaxPictureBytes) {
        AppMessageBox(QStringLiteral("图片文件“%1”太大，不能超过%2MB。").arg(path).arg(kMaxPictureBytes / (1024 * 1024)));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        AppMessageBox(QStringLiteral("无法读取文件“%1”：%2").arg(path, file.errorString()));
        return;
    }
    QByteArray bytes = file.readAll();
    // The background is read as JPEG: other pictures are converted.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // The format is taken from the file's own bytes before read(); a file that does not decode
    // leaves the row untouched.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) {
        AppMessageBox(QStringLiteral("文件“%1”不是可以识别的图片。").arg(path));
        return;
    }
    // A JPEG keeps its original bytes; a PNG, for one, is encoded again as JPEG at quality 90, and
    // those bytes replace the file's.
    if (format != "jpeg") {
        QByteArray jpeg;
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "JPEG", 90);
        bytes = jpeg;
    }
    // With no rows and none being added, a new row is appended; otherwise the current row is put
    // into edit unless it is already editing, so the picture goes into a row that "保存" can post.
    if (viewFDB->isEmpty() && !viewFDB->isEditing())
        act_addExecute();
    else if (!viewFDB->isEditing())
        viewFDB->edit();
    // The field is only set here; it reaches the table when "保存" is used.
    viewFDB->setValue(QStringLiteral("PIC"), db::Value(bytes));
    showPicture();
}

void Tfrm_bkPicture::UseSystemPicture()
{
    // Every row of the table, listed or not, gets ISUSE 1 exactly when its ISDEFAULT is 1; a null
    // ISDEFAULT gives 0.
    appContext().dataModule()->RunSQL(QStringLiteral("update BAS_BGPIC set ISUSE=case when ISDEFAULT=1 then 1 else 0 end"));
    if (viewFDB->isActive())
        viewFDB->reopen();
    if (Tfrm_XD0001 *main = Tfrm_XD0001::current())
        main->LoadBackground();
}

void Tfrm_bkPicture::showPicture()
{
    // Cleared first, so a row without a readable picture shows nothing rather than the previous
    // row's picture.
    imgPicture->clear();
    if (!viewFDB->isActive() || viewFDB->isEmpty())
        return;
    QPixmap picture;
    // Bytes that decode are scaled to the label's current size, keeping their aspect ratio; bytes
    // that don't leave the preview empty.
    if (picture.loadFromData(viewFDB->value(u"PIC").toByteArray()))
        imgPicture->setPixmap(picture.scaled(imgPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
