#include "app/core/bases/Tfrm_baseabcAddtion.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/datamodule/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataBinder.h"
#include "platform/ui/EnterMovesOn.h"

Tfrm_baseabcAddtion::Tfrm_baseabcAddtion(QWidget *owner) : Tfrm_baseabcAddtion(owner, Descriptor{}) {}

Tfrm_baseabcAddtion::Tfrm_baseabcAddtion(QWidget *owner, const Descriptor &descriptor)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), m_descriptor(descriptor),
      m_binder(new grid::DataBinder(this)), m_panel1(new QWidget(this)), m_panel2(new QWidget(this))
{
    btnPrior = new QPushButton(QStringLiteral("上一条&U"), m_panel2);
    btnNext = new QPushButton(QStringLiteral("下一条&X"), m_panel2);
    btnSaveClose = new QPushButton(QStringLiteral("保存退出&S"), m_panel2);
    btnCancelClose = new QPushButton(QStringLiteral("取消退出&C"), m_panel2);
    btnSaveNew = new QPushButton(QStringLiteral("保存新增&N"), m_panel2);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    auto *buttons = new QVBoxLayout(m_panel2);
    for (QPushButton *b : {btnPrior, btnNext, btnSaveClose, btnCancelClose, btnSaveNew}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_panel1, 1);
    layout->addWidget(m_panel2);

    connect(btnPrior, &QPushButton::clicked, this, [this] { priorClick(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { nextClick(); });
    connect(btnSaveClose, &QPushButton::clicked, this, [this] { saveCloseClick(); });
    connect(btnCancelClose, &QPushButton::clicked, this, [this] { cancelCloseClick(); });
    connect(btnSaveNew, &QPushButton::clicked, this, [this] { saveNewClick(); });
    ui::EnterMovesOn::install(this);
}

Tfrm_baseabcAddtion::~Tfrm_baseabcAddtion()
{
    // Whatever way the dialog ended, the data set keeps no hook into it.
    unbindHooks();
}

db::DataSet *Tfrm_baseabcAddtion::qryMaster()
{
    if (!m_own) {
        m_own = new db::DataSet(appContext().dataModule()->dbDemo(), this);
        m_own->setObjectName(QStringLiteral("qryMaster"));
        m_own->setCachedUpdates(true);
        if (m_descriptor.selectSql)
            m_own->setSelectSql(QString::fromUtf16(m_descriptor.selectSql));
    }
    return m_own;
}

void Tfrm_baseabcAddtion::openDataSet(db::DataSet *ds)
{
    if (ds->isActive())
        return;
    if (ds == m_own && ds->insertSql().isEmpty() && m_descriptor.keyTable && m_descriptor.keyField)
        ds->generateStatements(QString::fromUtf16(m_descriptor.keyTable), {QString::fromUtf16(m_descriptor.keyField)});
    if (!ds->isActive())
        ds->open();
}

void Tfrm_baseabcAddtion::bindDataSet(db::DataSet *dataSet)
{
    m_dataSet = dataSet;
    m_binder->setDataSet(dataSet);
}

void Tfrm_baseabcAddtion::bindHooks(db::DataSet *ds)
{
    unbindHooks();
    if (!ds)
        return;
    m_hooked = ds;
    QPointer<Tfrm_baseabcAddtion> self(this);
    ds->setBeforePost([self](db::DataSet &d) {
        if (self)
            self->DataBeforePost(d);
        return true;
    });
    ds->setAfterScroll([self](db::DataSet &d) {
        if (self)
            self->DataAfterScroll(d);
    });
    ds->setAfterInsert([self](db::DataSet &d) {
        if (self)
            self->DataAfterInsert(d);
    });
}

void Tfrm_baseabcAddtion::unbindHooks()
{
    if (!m_hooked)
        return;
    m_hooked->setBeforePost({});
    m_hooked->setAfterScroll({});
    m_hooked->setAfterInsert({});
    m_hooked.clear();
}

bool Tfrm_baseabcAddtion::isEditing() const
{
    return m_dataSet && (m_dataSet->state() == db::DataSet::State::Edit || m_dataSet->state() == db::DataSet::State::Insert);
}

bool Tfrm_baseabcAddtion::ValidateRecord()
{
    if (!m_dataSet)
        return true;
    if (m_descriptor.keyField && m_descriptor.keyTable) {
        const QString keyField = QString::fromUtf16(m_descriptor.keyField);
        if (m_dataSet->value(keyField).isNull())
            m_dataSet->setValue(keyField, appContext().dataModule()->GetNewKey(QString(), QString::fromUtf16(m_descriptor.keyTable)));
    }
    QStringList labels;
    QList<QWidget *> edits;
    for (const Required &r : m_descriptor.required) {
        QWidget *edit = m_binder->control(QString::fromUtf16(r.field));
        if (!edit)
            continue;
        labels << QString::fromUtf16(r.label);
        edits << edit;
    }
    return CheckRequiredEdits(labels, edits) == 1;
}

void Tfrm_baseabcAddtion::DataBeforePost(db::DataSet &) {}
void Tfrm_baseabcAddtion::DataAfterScroll(db::DataSet &) {}
void Tfrm_baseabcAddtion::DataAfterInsert(db::DataSet &) {}

bool Tfrm_baseabcAddtion::saveRecord()
{
    if (!isEditing())
        return true;
    try {
        return ValidateRecord() && appContext().dataModule()->PostAndCommit(*m_dataSet) == 1;
    } catch (const db::DbError &error) {
        Tfrm_Base0003::ShowDbError(error);
        return false;
    }
}

void Tfrm_baseabcAddtion::move(bool forward)
{
    if (!m_dataSet)
        return;
    if (appContext().dataModule()->AskSaveRecord(*m_dataSet) == 6 && isEditing() && !saveRecord())
        return;
    try {
        if (forward && m_dataSet->recNo() + 1 < m_dataSet->rowCount() + (m_dataSet->isAllFetched() ? 0 : 1))
            m_dataSet->next();
        else if (!forward && m_dataSet->recNo() > 0)
            m_dataSet->prior();
    } catch (const db::DbError &error) {
        Tfrm_Base0003::ShowDbError(error);
    }
}

void Tfrm_baseabcAddtion::priorClick() { move(false); }
void Tfrm_baseabcAddtion::nextClick() { move(true); }

void Tfrm_baseabcAddtion::saveCloseClick()
{
    if (saveRecord())
        accept();
}

void Tfrm_baseabcAddtion::saveNewClick()
{
    if (!m_dataSet)
        return;
    try {
        if (m_dataSet->state() == db::DataSet::State::Browse && !m_dataSet->isEmpty())
            m_dataSet->edit();
        if (isEditing() && saveRecord())
            m_dataSet->insert();
    } catch (const db::DbError &error) {
        Tfrm_Base0003::ShowDbError(error);
    }
}

void Tfrm_baseabcAddtion::cancelCloseClick()
{
    if (!m_dataSet || appContext().dataModule()->CancelWithConfirm(*m_dataSet) == 1)
        reject();
}

void Tfrm_baseabcAddtion::CloseDialog()
{
    if (m_dataSet && m_descriptor.keyField && !m_dataSet->isEmpty() && m_dataSet->state() != db::DataSet::State::Inactive) {
        const db::Value key = m_dataSet->value(QString::fromUtf16(m_descriptor.keyField));
        if (!key.isNull())
            Tag = key.toLongLong();
    }
    if (m_dataSet && appContext().dataModule()->AskSaveRecord(*m_dataSet) == 6) {
        if (!saveRecord()) {
            m_keepOpen = true;
            return;
        }
        m_savedOnClose = true;
        if (m_descriptor.keyField)
            Tag = m_dataSet->value(QString::fromUtf16(m_descriptor.keyField)).toLongLong();
    }
    if (m_own) {
        try {
            if (m_own->transaction().isActive())
                m_own->transaction().rollback();
            m_own->close();
        } catch (const db::DbError &) {
        }
    }
    unbindHooks();
    bindDataSet(nullptr);
}

void Tfrm_baseabcAddtion::done(int result)
{
    if (m_closing) {
        QDialog::done(result);
        return;
    }
    m_closing = true;
    m_keepOpen = false;
    m_savedOnClose = false;
    CloseDialog();
    m_closing = false;
    if (m_keepOpen)
        return;
    QDialog::done(m_savedOnClose ? int(Accepted) : result);
}
