/*
 * A read-only viewer for one received message, filled from the current row of a message data set,
 * plus a helper that runs a select for one message, can mark it read and then shows it. The
 * operator the message came to is looked up by its OPID in BAS_OPTER rather than read from the
 * row.
 */
#include "app/messaging/Tfrm_viewInbox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/CommandRegistry.h"
#include "app/messaging/SmsBoxSql.h"
#include "platform/db/DataSet.h"
#include "platform/ui/TextEdit.h"

Tfrm_viewInbox::Tfrm_viewInbox(QWidget *owner)
    : QDialog(owner ? owner : appContext().mainWidget()), edtName(new QLineEdit(this)),
      edtMoveNo(new QLineEdit(this)), edtOpter(new QLineEdit(this)), edtSendNo(new QLineEdit(this)),
      memText(new ui::PlainTextEdit(this))
{
    setObjectName(QStringLiteral("frm_viewInbox"));
    setWindowTitle(QStringLiteral("短信资料查看"));
    auto *basic = new QGroupBox(QStringLiteral("基本信息"), this);
    auto *form = new QFormLayout(basic);
    form->addRow(QStringLiteral("发信人"), edtName);
    form->addRow(QStringLiteral("发送手机"), edtMoveNo);
    form->addRow(QStringLiteral("收信人"), edtOpter);
    form->addRow(QStringLiteral("收信人号码"), edtSendNo);
    auto *content = new QGroupBox(QStringLiteral("短信内容"), this);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->addWidget(memText);
    // Every field is disabled, so nothing in the viewer can be edited.
    for (QWidget *w : {static_cast<QWidget *>(edtName), static_cast<QWidget *>(edtMoveNo),
                       static_cast<QWidget *>(edtOpter), static_cast<QWidget *>(edtSendNo),
                       static_cast<QWidget *>(memText)})
        w->setEnabled(false);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(content, 1);
    layout->addWidget(ok, 0, Qt::AlignRight);
    setFixedSize(380, 360);
}

void Tfrm_viewInbox::showRow(const db::DataSet &dataSet)
{
    // A closed or empty data set leaves every field blank.
    if (!dataSet.isActive() || dataSet.isEmpty())
        return;
    edtName->setText(dataSet.value(u"NAME").toString());
    edtMoveNo->setText(dataSet.value(u"MOVENO").toString());
    edtSendNo->setText(dataSet.value(u"SENDNO").toString());
    memText->setPlainText(dataSet.value(u"MESSAGETEXT").toString());
    const db::Value opName = appContext().dataModule()->SelectValue(
        QStringLiteral("select OPNAME from BAS_OPTER where OPID=?"), {dataSet.value(u"OPID")});
    // An operator that is not found, or whose name is "0", is shown as an empty name.
    edtOpter->setText(opName.isNull() || opName.toString() == QLatin1String("0") ? QString() : opName.toString());
}

// The query is opened only for mode 1; any other mode shows an empty viewer. The update SQL is
// what lets PostAndCommit write the KIND change back.
void ViewReceivedSms(const QString &sql, int mode, const QHash<QString, db::Value> &params)
{
    Tfrm_Base0003 &dm = *appContext().dataModule();
    db::DataSet qryUnRead(dm.dbDemo());
    qryUnRead.setTransaction(&dm.trWrite());
    qryUnRead.setSelectSql(sql);
    qryUnRead.setUpdateSql(kSmsBoxUpdate);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        qryUnRead.setParam(it.key(), it.value());
    Tfrm_viewInbox viewer;
    if (mode == 1) {
        qryUnRead.open();
        if (!qryUnRead.isEmpty()) {
            qryUnRead.edit();
            qryUnRead.setValue(u"KIND", 6);
            dm.PostAndCommit(qryUnRead);
        }
        viewer.showRow(qryUnRead);
    }
    viewer.exec();
    qryUnRead.close();
}

// The main window's arrival popup shows the one message it announced, if it
// is still the operator's and unread.
TARVO_REGISTER_COMMAND(ViewArrivedSms, [](int smsId) {
    // A message that is already read, is another operator's or no longer exists is not found, so
    // the viewer still opens, with empty fields.
    ViewReceivedSms(kSmsBoxSelect + QStringLiteral("(kind=7) and opid=:OPID and a.id=:ID order by sendtime desc "), 1,
                    {{QStringLiteral("OPID"), appContext().logInfo().OpId}, {QStringLiteral("ID"), smsId}});
})
