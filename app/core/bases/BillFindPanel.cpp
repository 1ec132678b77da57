#include "app/core/bases/BillFindPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/core/bases/NullableDateEdit.h"
#include "app/core/datamodule/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/LikePattern.h"

using bill::FindField;
using bill::text;

BillFindPanel::BillFindPanel(std::span<const FindField> fields, const QString &linesTable, QWidget *parent)
    : QWidget(parent), m_fields(fields), m_linesTable(linesTable)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    int i = 0;
    for (const FindField &f : fields) {
        QWidget *box = nullptr;
        switch (f.kind) {
        case FindField::Kind::Choice: {
            auto *combo = new QComboBox(this);
            combo->setEditable(true);
            box = combo;
            break;
        }
        case FindField::Kind::State: {
            auto *combo = new QComboBox(this);
            combo->addItems({QString(), QStringLiteral("已保存"), QStringLiteral("已审核")});
            box = combo;
            break;
        }
        case FindField::Kind::DateFrom:
        case FindField::Kind::DateTo: {
            auto *date = new NullableDateEdit(this);
            date->clear();
            box = date;
            break;
        }
        case FindField::Kind::Text:
            box = new QLineEdit(this);
            break;
        }
        box->setObjectName(text(f.label));
        grid->addWidget(new QLabel(text(f.label), this), i / 4, (i % 4) * 2);
        grid->addWidget(box, i / 4, (i % 4) * 2 + 1);
        m_boxes << box;
        ++i;
    }
}

void BillFindPanel::loadChoices()
{
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (m_fields[i].kind == FindField::Kind::Choice && m_fields[i].choicesSql) {
            auto *combo = static_cast<QComboBox *>(m_boxes[i]);
            appContext().dataModule()->FillComboFromSQL(combo, text(m_fields[i].choicesSql));
            combo->insertItem(0, QString());
            combo->setCurrentIndex(0);
        }
    }
}

QWidget *BillFindPanel::box(const QString &label) const
{
    for (int i = 0; i < int(m_fields.size()); ++i)
        if (text(m_fields[i].label) == label)
            return m_boxes[i];
    return nullptr;
}

QString BillFindPanel::conditions(QList<db::Value> &values) const
{
    QString sql;
    for (int i = 0; i < int(m_fields.size()); ++i) {
        const FindField &f = m_fields[i];
        QString clause = text(f.clause);
        clause.replace(QStringLiteral("%LINES%"), m_linesTable);
        db::Value value;
        switch (f.kind) {
        case FindField::Kind::Choice:
        case FindField::Kind::Text: {
            const QString typed = f.kind == FindField::Kind::Choice ? static_cast<QComboBox *>(m_boxes[i])->currentText()
                                                                   : static_cast<QLineEdit *>(m_boxes[i])->text();
            if (typed.trimmed().isEmpty())
                continue;
            if (f.column) {
                clause = clause.arg(db::LikePattern::condition(text(f.column)));
                value = db::LikePattern::pattern(typed, f.beginsWith ? db::LikePattern::Match::StartsWith
                                                                     : db::LikePattern::Match::Contains);
            } else {
                value = typed;
            }
            break;
        }
        case FindField::Kind::DateFrom:
        case FindField::Kind::DateTo: {
            const QDate d = static_cast<NullableDateEdit *>(m_boxes[i])->value();
            if (!d.isValid())
                continue;
            value = d;
            break;
        }
        case FindField::Kind::State: {
            const int index = static_cast<QComboBox *>(m_boxes[i])->currentIndex();
            if (index <= 0)
                continue;
            value = index - 1;
            break;
        }
        }
        sql += clause;
        values << value;
    }
    return sql;
}
