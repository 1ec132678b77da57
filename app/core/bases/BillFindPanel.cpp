/*
 * Builds the find panel of a bill list and turns what the operator filled in into SQL conditions.
 * The constructor makes one box and one label per find field, in the descriptor's order, and lays
 * them out with relayout. relayout runs again whenever showField hides or shows a field.
 * conditions walks the fields in that same order and appends each filled box's clause to the SQL,
 * adding the bound values in the order their "?" marks appear. A range is read as a pair: the
 * "from" box together with the box right after it. loadChoices must run before the drop-downs
 * offer anything beyond what the operator types.
 */
#include "app/core/bases/BillFindPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/core/bases/NullableDateEdit.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/AppError.h"
#include "platform/db/Decimal.h"
#include "platform/db/LikePattern.h"

using bill::FindField;
using bill::text;

namespace {

QString withoutColon(QString label)
{
    // Trims first, so a label like "金额： " loses its spaces and then every trailing ASCII or
    // full-width colon, leaving text that reads cleanly in front of the error's own "：".
    label = label.trimmed();
    while (label.endsWith(u':') || label.endsWith(u'：'))
        label.chop(1);
    return label;
}

// The boxes of a range "from ... to" on one column: amounts and texts, and
// dates that name a column (a date of one line: both ends on the same line).
bool opensRange(const FindField &f)
{
    // A date range counts only when the field names a column. A date without a column has its own
    // clause, bound as a single value in conditions.
    return f.kind == FindField::Kind::AmountFrom || f.kind == FindField::Kind::TextFrom
           || (f.kind == FindField::Kind::DateFrom && f.column);
}
bool closesRange(const FindField &f)
{
    return f.kind == FindField::Kind::AmountTo || f.kind == FindField::Kind::TextTo
           || (f.kind == FindField::Kind::DateTo && f.column);
}

// A "from" box whose "至" box follows: the two are laid out together.
bool startsPair(const FindField &from, const FindField &to)
{
    using K = FindField::Kind;
    // Only a "from" box directly followed by its own kind's "to" box pairs up. A DateFrom followed
    // by an AmountTo is laid out as two single pairs.
    return (from.kind == K::DateFrom && to.kind == K::DateTo) || (from.kind == K::AmountFrom && to.kind == K::AmountTo)
           || (from.kind == K::TextFrom && to.kind == K::TextTo);
}

// Label and box pairs to a row.
constexpr int kPairsPerRow = 4;

} // namespace

BillFindPanel::BillFindPanel(std::span<const FindField> fields, const QString &linesTable, QWidget *parent)
    : QWidget(parent), m_fields(fields), m_linesTable(linesTable)
{
    m_grid = new QGridLayout(this);
    // Columns 1, 3, 5 and 7 hold the boxes; the even columns hold the labels, which keep stretch
    // 0.
    m_grid->setContentsMargins(2, 2, 2, 2);
    // The boxes share the width alike; the labels keep their own.
    for (int pair = 0; pair < kPairsPerRow; ++pair)
        m_grid->setColumnStretch(pair * 2 + 1, 1);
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
            // The blank first item means "any". In conditions, "已保存" binds 0 and "已审核" binds 1.
            combo->addItems({QString(), QStringLiteral("已保存"), QStringLiteral("已审核")});
            box = combo;
            break;
        }
        case FindField::Kind::DateFrom:
        case FindField::Kind::DateTo: {
            auto *date = new NullableDateEdit(this);
            // Starts the date empty, so an untouched date box adds no condition.
            date->clear();
            box = date;
            break;
        }
        case FindField::Kind::Items: {
            auto *combo = new QComboBox(this);
            combo->addItem(QString());
            // For an Items field the column text is the list of items, separated by ';'. The blank
            // first item means "any", so item n of the list binds n.
            combo->addItems(text(f.column).split(u';'));
            box = combo;
            break;
        }
        case FindField::Kind::Text:
        case FindField::Kind::AmountFrom:
        case FindField::Kind::AmountTo:
        case FindField::Kind::TextFrom:
        case FindField::Kind::TextTo:
            box = new QLineEdit(this);
            break;
        }
        box->setObjectName(text(f.label));
        auto *label = new QLabel(text(f.label), this);
        label->setBuddy(box);
        m_boxes << box;
        m_labels << label;
        m_shown << true;
    }
    // m_boxes, m_labels and m_shown grow in step, one entry per field, so index i names the same
    // field in all three and in m_fields.
    relayout();
}

// The shown fields in rows, each its label and box, a range's "from" and
// "至" boxes on one row (a range that no longer fits starts the next);
// a hidden field gives its place to the next.
void BillFindPanel::relayout()
{
    // Takes every widget out first, so each relayout places the shown fields afresh from row 0.
    for (int i = 0; i < int(m_boxes.size()); ++i) {
        m_grid->removeWidget(m_labels[i]);
        m_grid->removeWidget(m_boxes[i]);
    }
    int row = 0;
    int pair = 0;
    const auto place = [&](int i) {
        m_grid->addWidget(m_labels[i], row, pair * 2);
        m_grid->addWidget(m_boxes[i], row, pair * 2 + 1);
        ++pair;
    };
    for (int i = 0; i < int(m_boxes.size()); ++i) {
        if (!m_shown[i])
            continue;
        const bool pairs = i + 1 < int(m_boxes.size()) && m_shown[i + 1] && startsPair(m_fields[i], m_fields[i + 1]);
        // A pair needs two slots. For example, with pair at 3 a range (3 + 2 > 4) moves to the
        // next row, while a single field (3 + 1) still fits.
        if (pair + (pairs ? 2 : 1) > kPairsPerRow) {
            ++row;
            pair = 0;
        }
        place(i);
        if (pairs)
            place(++i);
    }
}

void BillFindPanel::loadChoices()
{
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (m_fields[i].kind == FindField::Kind::Choice && m_fields[i].choicesSql) {
            auto *combo = static_cast<QComboBox *>(m_boxes[i]);
            appContext().dataModule()->FillComboFromSQL(combo, text(m_fields[i].choicesSql));
            // The blank item is put in front after the fill and selected, so a freshly loaded
            // drop-down adds no condition until the operator picks or types something.
            combo->insertItem(0, QString());
            combo->setCurrentIndex(0);
        }
    }
}

QWidget *BillFindPanel::box(const QString &label) const
{
    // Compares the label text exactly, colon included, and returns the first field whose label
    // matches.
    for (int i = 0; i < int(m_fields.size()); ++i)
        if (text(m_fields[i].label) == label)
            return m_boxes[i];
    return nullptr;
}

// The bound value of a range box: a date as chosen, an amount parsed
// exactly (a typed text that is no number stops the find with a message), a
// text as typed; null when empty.
db::Value BillFindPanel::rangeValue(int i) const
{
    const FindField::Kind kind = m_fields[i].kind;
    if (kind == FindField::Kind::DateFrom || kind == FindField::Kind::DateTo) {
        const QDate d = static_cast<NullableDateEdit *>(m_boxes[i])->value();
        return d.isValid() ? db::Value(d) : db::Value();
    }
    const QString typed = static_cast<QLineEdit *>(m_boxes[i])->text().trimmed();
    if (typed.isEmpty())
        return {};
    if (kind == FindField::Kind::TextFrom || kind == FindField::Kind::TextTo)
        return typed;
    const std::optional<db::Decimal> amount = db::Decimal::parse(typed);
    // A typed amount that does not parse stops the whole find. For example, "12a" in a field
    // labelled "金额：" throws "金额：12a不是有效的金额" before any SQL is returned.
    if (!amount)
        throw AppError(withoutColon(text(m_fields[i].label)) + QStringLiteral("：") + typed + QStringLiteral("不是有效的金额"));
    return *amount;
}

QString BillFindPanel::conditions(QList<db::Value> &values) const
{
    QString sql;
    for (int i = 0; i < int(m_fields.size()); ++i) {
        const FindField &f = m_fields[i];
        QString clause = text(f.clause);
        // %LINES% in a clause stands for the lines table given to the constructor, so one clause
        // text can serve every kind of bill.
        clause.replace(QStringLiteral("%LINES%"), m_linesTable);
        db::Value value;
        if (closesRange(f))
            continue; // part of the range of the box before it
        if (opensRange(f)) {
            const db::Value from = rangeValue(i);
            // The "to" end is read from the box right after the "from" box. If there is no next
            // box, only the "from" end can bind.
            const db::Value to = i + 1 < int(m_fields.size()) ? rangeValue(i + 1) : db::Value();
            QStringList range;
            if (!from.isNull()) {
                range << text(f.column) + QStringLiteral(">=?");
                values << from;
            }
            if (!to.isNull()) {
                range << text(f.column) + QStringLiteral("<=?");
                values << to;
            }
            // Each filled end adds one comparison and one value. For example, from 100 and to
            // empty gives "COL>=?" with the value 100 substituted into the clause's %1. Both ends
            // empty add nothing.
            if (!range.isEmpty())
                sql += clause.arg(range.join(QStringLiteral(" and ")));
            continue;
        }
        switch (f.kind) {
        case FindField::Kind::AmountFrom:
        case FindField::Kind::AmountTo:
        case FindField::Kind::TextFrom:
        case FindField::Kind::TextTo:
            break; // the ranges, above
        case FindField::Kind::Items: {
            const int index = static_cast<QComboBox *>(m_boxes[i])->currentIndex();
            if (index <= 0)
                continue;
            value = index;
            break;
        }
        case FindField::Kind::Choice:
        case FindField::Kind::Text: {
            const QString typed = f.kind == FindField::Kind::Choice ? static_cast<QComboBox *>(m_boxes[i])->currentText()
                                                                   : static_cast<QLineEdit *>(m_boxes[i])->text();
            if (typed.trimmed().isEmpty())
                continue;
            if (f.column) {
                // With a column, the clause's %1 becomes the LIKE condition on that column, and
                // the value becomes a pattern that matches either at the start or anywhere, as the
                // field says. Without a column the typed text is bound as it stands.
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
        // Binds the same value once per "?" in the finished clause, so a clause that tests one
        // value against two columns receives it twice.
        for (qsizetype n = clause.count(u'?'); n > 0; --n)
            values << value;
    }
    return sql;
}

void BillFindPanel::showField(int index, bool visible)
{
    // Returns quietly for an index outside the fields or for a state that is already in place, so
    // no needless relayout happens.
    if (index < 0 || index >= m_boxes.size() || m_shown[index] == visible)
        return;
    m_shown[index] = visible;
    m_boxes.at(index)->setVisible(visible);
    m_labels.at(index)->setVisible(visible);
    relayout();
}
