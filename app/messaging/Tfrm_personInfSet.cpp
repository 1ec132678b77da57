/*
 * Lets the logged-in operator edit their own SMS_SIGN row (service number, extension and
 * signature) through a data binder, while a worker thread asks the SMS SDK how many messages
 * remain. The constructor opens the dataset for the operator's OPID, binds the three edits to its
 * columns and leaves it in insert or edit state. Save then stamps OPID, posts and commits; cancel
 * drops the pending change.
 */
#include "app/messaging/Tfrm_personInfSet.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataBinder.h"
#include "platform/sms/SmsSdk.h"
#include "platform/ui/LengthLimit.h"

Tfrm_personInfSet::Tfrm_personInfSet(QWidget *owner)
    : QDialog(owner ? owner : appContext().mainWidget()), edtServerNo(new QLineEdit(this)),
      edtSubServerNo(new QLineEdit(this)), edtSignName(new QLineEdit(this)), edtCount(new QLineEdit(this)),
      m_sign(std::make_unique<db::DataSet>(appContext().dataModule()->dbDemo())),
      m_binder(new grid::DataBinder(this))
{
    setObjectName(QStringLiteral("frm_personInfSet"));
    setWindowTitle(QStringLiteral("个人信息设定"));
    ui::setLengthLimit(edtServerNo, 64);
    ui::setLengthLimit(edtSubServerNo, 16);
    ui::setLengthLimit(edtSignName, 32);
    edtCount->setReadOnly(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("服务号"), edtServerNo);
    form->addRow(QStringLiteral("端口号"), edtSubServerNo);
    form->addRow(QStringLiteral("短信签名"), edtSignName);
    form->addRow(QStringLiteral("可用短信"), edtCount);
    auto *save = new QPushButton(QStringLiteral("保存退出"), this);
    auto *cancel = new QPushButton(QStringLiteral("放弃退出"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(340, 200);
    CommandBoundary::connect(save, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    CommandBoundary::connect(cancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    Tfrm_Base0003 &dm = *appContext().dataModule();
    m_sign->setTransaction(&dm.trWrite());
    m_sign->setSelectSql(QStringLiteral("select * from SMS_SIGN where OPID=:OPID"));
    m_sign->setParam(QStringLiteral("OPID"), appContext().logInfo().OpId);
    dm.PrepareUpdateSQL(QStringLiteral("OPID"), QStringLiteral("SMS_SIGN"), *m_sign);
    m_binder->setDataSet(m_sign.get());
    m_binder->bind(edtServerNo, QStringLiteral("SERVERNO"));
    m_binder->bind(edtSubServerNo, QStringLiteral("SUBSERVERNO"));
    m_binder->bind(edtSignName, QStringLiteral("SIGNNAME"));
    // The count is asked on a worker: the dialog is there at once and takes
    // the answer when it comes, whatever the gateway does.
    edtCount->setText(QStringLiteral("正在查询……"));
    // The count is held in a shared_ptr so it outlives the dialog while the worker still writes
    // it. The finished handler uses this dialog as its context, so it is dropped if the dialog
    // goes first, and the thread deletes itself after finishing.
    auto count = std::make_shared<int>(-2);
    QThread *asking = QThread::create([count] { *count = Sms_KYSms(); });
    connect(asking, &QThread::finished, this, [this, count] { edtCount->setText(CountText(*count)); });
    connect(asking, &QThread::finished, asking, &QObject::deleteLater);
    asking->start();
    // With no row for the operator a new one is appended; otherwise the existing one is opened for
    // edit. Either way the bound edits write into a pending change that save posts or cancel
    // discards.
    if (m_sign->isEmpty())
        m_sign->append();
    else
        m_sign->edit();
}

Tfrm_personInfSet::~Tfrm_personInfSet()
{
    // The binder is a child of the dialog and is deleted by the QDialog base after m_sign's
    // unique_ptr has already freed the dataset, so it is detached here first.
    m_binder->setDataSet(nullptr);
}

QString Tfrm_personInfSet::CountText(int count)
{
    // Only -1 and -2 get fixed texts; any other value, zero included, is shown as a number, e.g.
    // 57 gives "57".
    switch (count) {
    case -1:
        return QStringLiteral("未连接短信服务器，不能得到可用短信数！");
    case -2:
        return QStringLiteral("等短信数返回超时！");
    default:
        return QString::number(count);
    }
}

void Tfrm_personInfSet::btnSaveClick()
{
    // The dataset is reopened for edit if it is back in browse state, because OPID is written into
    // the pending change.
    if (m_sign->state() == db::DataSet::State::Browse)
        m_sign->edit();
    m_sign->setValue(u"OPID", appContext().logInfo().OpId);
    appContext().dataModule()->PostAndCommit(*m_sign);
    accept();
}

void Tfrm_personInfSet::btnCancelClick()
{
    m_sign->cancel();
    reject();
}
