/*
 * Adds a code box above the open-bill list whose text narrows the bills to numbers beginning with
 * it. Enter in the box adds the focused bill while adding is enabled, and the box takes the focus
 * back after each refill and add.
 */
#include "app/trade/Tfrm_payinselect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/db/DataSet.h"

Tfrm_payinselect::Tfrm_payinselect(QWidget *parent, const bill::SourceLines &source, const QList<db::Value> &params,
                                   Add add)
    : OpenBillSelect(parent, source, params, std::move(add))
{
    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("单号"), this));
    row->addWidget(edtCode, 1);
    // The code row is inserted at the top of the picker's vertical layout.
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, row);
    connect(edtCode, &QLineEdit::textChanged, this, &Tfrm_payinselect::filterByCode);
    connect(edtCode, &QLineEdit::returnPressed, this, [this] {
        if (btnAdd->isEnabled())
            addFocused();
    });
    edtCode->setFocus();
}

void Tfrm_payinselect::refill(const QList<db::Value> &params)
{
    {
        // Signals are blocked while clearing, so emptying the box does not run the filter before
        // the base refills the lines.
        const QSignalBlocker quiet(edtCode);
        edtCode->clear();
    }
    OpenBillSelect::refill(params);
    edtCode->setFocus();
}

// The typed text is matched as typed: quotes and wildcards stand for
// themselves. An emptied box shows every bill again.
void Tfrm_payinselect::filterByCode(const QString &typed)
{
    if (typed.isEmpty()) {
        lines()->setFiltered(false);
        return;
    }
    QString literal;
    // Each wildcard and backslash is escaped and each quote is doubled, so typing 50%'a gives the
    // pattern 50\%''a%, which matches only codes beginning with 50%'a.
    for (const QChar c : typed) {
        if (c == u'%' || c == u'_' || c == u'\\')
            literal += u'\\';
        literal += c;
        if (c == u'\'')
            literal += u'\'';
    }
    lines()->setFilter(QStringLiteral("BILLCODE LIKE '") + literal + QStringLiteral("%' ESCAPE '\\'"));
    lines()->setFiltered(true);
}

void Tfrm_payinselect::afterAdd() { edtCode->setFocus(); }
