#include "app/core/bases/BillHeaderRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/FieldRules.h"
#include "app/core/bases/Tfrm_MasterDetail2.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "platform/grid/DataBinder.h"
#include "platform/ui/LookupComboBox.h"

using bill::text;

namespace {

QStringList names(const char16_t *list) { return text(list).split(u';', Qt::SkipEmptyParts); }

// The value of a column of the chosen row of a lookup's list.
db::Value chosen(Tfrm_MasterDetail2 &w, const bill::Lookup &l, const QString &column)
{
    const db::Value key = w.qryMaster->value(text(l.field));
    db::DataSet *list = w.lookupList(text(l.field));
    if (key.isNull() || !list || !list->isActive())
        return {};
    return list->lookup(text(l.field), {key}, column);
}

} // namespace

BillHeaderRules::BillHeaderRules(Tfrm_MasterDetail2 &window, QGridLayout *head, int row, grid::DataBinder *binder)
    : QObject(&window), m_window(window)
{
    const bill::Descriptor &d = window.descriptor();
    QWidget *parent = head->parentWidget();
    int col = 0;
    for (const bill::HeaderEdit &e : d.edits) {
        QWidget *box;
        if (e.kind == bill::HeaderEdit::Kind::Days) {
            auto *days = new QComboBox(parent);
            days->setEditable(true);
            days->addItems({QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60"), QStringLiteral("75"),
                            QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("120")});
            days->lineEdit()->setValidator(new QIntValidator(0, 99999, days));
            box = days;
        } else if (e.kind == bill::HeaderEdit::Kind::Flag) {
            auto *mark = new QCheckBox(text(e.label), parent);
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
            mark->setFocusPolicy(Qt::NoFocus);
            box = mark;
        } else {
            auto *edit = new QLineEdit(parent);
            if (e.kind == bill::HeaderEdit::Kind::Money)
                edit->setAlignment(Qt::AlignRight);
            edit->setReadOnly(e.readOnly);
            if (e.readOnly)
                edit->setFocusPolicy(Qt::NoFocus);
            box = edit;
        }
        box->setObjectName(text(e.field));
        binder->bind(box, text(e.field));
        if (e.kind == bill::HeaderEdit::Kind::Flag) {
            col++;
        } else {
            auto *label = new QLabel(text(e.label), parent);
            label->setBuddy(box);
            head->addWidget(label, row, col++);
        }
        head->addWidget(box, row, col++);
        m_boxes << qMakePair(text(e.field), box);
    }

    FieldRules *rules = window.masterRules();
    for (const bill::Lookup &l : d.lookups) {
        const QStringList copies = names(l.copiesOnChoice);
        if (copies.isEmpty())
            continue;
        rules->on(text(l.field), [this, &l, copies](db::DataSet &master) {
            for (const QString &f : copies) {
                const db::Value v = chosen(m_window, l, f);
                if (!v.isNull())
                    master.setValue(f, v);
            }
        });
    }
    if (d.cash.field)
        rules->on(QStringLiteral("PAYMETHODID"), [this](db::DataSet &) { payModeChanged(); });
}

void BillHeaderRules::show(const QString &field, bool visible)
{
    QWidget *b = box(field);
    if (!b)
        return;
    b->setVisible(visible);
    for (QLabel *label : b->parentWidget()->findChildren<QLabel *>())
        if (label->buddy() == b)
            label->setVisible(visible);
}

QWidget *BillHeaderRules::box(const QString &field) const
{
    for (const auto &[name, box] : m_boxes)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

void BillHeaderRules::readDefaults()
{
    const bill::Defaults &d = m_window.descriptor().defaults;
    Tfrm_Base0003 *dm = appContext().dataModule();
    auto read = [dm](const char16_t *sql) { return sql ? dm->SelectValue(text(sql)).toInt() : 0; };
    m_window.DefaultTraderId = read(d.trader);
    m_window.DefaultPayModeId = read(d.payMode);
    m_window.DefaultStoreId = read(d.store);
}

void BillHeaderRules::newBill()
{
    db::DataSet &master = *m_window.qryMaster;
    for (const auto &[field, id] : {qMakePair(u"STOREID", m_window.DefaultStoreId),
                                    qMakePair(u"TRADERID", m_window.DefaultTraderId),
                                    qMakePair(u"PAYMETHODID", m_window.DefaultPayModeId)}) {
        if (id != 0 && master.fieldIndex(field) >= 0)
            master.setValue(field, id);
    }
    for (const bill::HeaderEdit &e : m_window.descriptor().edits) {
        if (e.initial)
            master.setValue(text(e.field), db::Value(text(e.initial)));
    }
    if (m_window.descriptor().cash.field)
        payModeChanged();
}

void BillHeaderRules::validate()
{
    for (const bill::Lookup &l : m_window.descriptor().lookups) {
        for (const QString &f : names(l.copiesOnSave))
            m_window.qryMaster->setValue(f, chosen(m_window, l, f));
    }
}

bool BillHeaderRules::beforeSave()
{
    const bill::CashRule &cash = m_window.descriptor().cash;
    if (!cash.field)
        return true;
    db::DataSet &master = *m_window.qryMaster;
    db::Decimal total = master.isNull(u"AMOUNT") ? db::Decimal() : master.value(u"AMOUNT").toDecimal();
    if (cash.wholeTotalOption
        && appContext().dataModule()->ReadOption(text(cash.wholeTotalOption)).trimmed().left(1) == QLatin1String("1")) {
        total = total.rounded(0);
        master.setValue(u"AMOUNT", total);
    }
    const db::Value mode = master.value(u"PAYMETHODID");
    const int m = mode.isNull() ? 0 : mode.toInt();
    if (m == 1) {
        master.setValue(text(cash.field), total);
    } else if (fixesCash(m)) {
        master.setValue(text(cash.field), db::Decimal());
    } else {
        const db::Value paid = master.value(text(cash.field));
        if (paid.isNull() || paid.toDecimal() <= db::Decimal()) {
            openCash(true);
            AppMessageBox(text(cash.refusal));
            TryFocus(box(text(cash.field)));
            return false;
        }
    }
    return true;
}

void BillHeaderRules::payModeChanged()
{
    const db::Value mode = m_window.qryMaster->value(u"PAYMETHODID");
    openCash(!fixesCash(mode.isNull() ? 0 : mode.toInt()));
}

// The binder enables a bound box by its field, so a closed cash box is
// read-only, grey and out of the Tab order instead.
void BillHeaderRules::openCash(bool open)
{
    auto *cash = qobject_cast<QLineEdit *>(box(text(m_window.descriptor().cash.field)));
    if (!cash)
        return;
    cash->setReadOnly(!open);
    cash->setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
    cash->setStyleSheet(open ? QString() : QStringLiteral("QLineEdit { background: palette(button); }"));
}
