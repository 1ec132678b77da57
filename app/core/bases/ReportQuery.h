#pragma once

#include <QList>
#include <QString>

#include "app/core/bases/ReportDescriptor.h"
#include "platform/db/Value.h"

// The statement of a report: its text with "?" and the values bound to them
// in order. build() makes it from a record and what the operator entered;
// literal() shows it with the values written in, for reading and tests
// (what the server runs is always the text with its bound values).
class ReportQuery
{
public:
    // What one condition of the panel holds: a null value is an empty box
    // (nothing is trimmed, so a blank counts as filled); choice is a list's
    // chosen item, -1 none.
    struct Input
    {
        db::Value first;
        db::Value second;
        int choice = -1;
    };

    ReportQuery() = default;
    ReportQuery(QString sql, QList<db::Value> values) : m_sql(std::move(sql)), m_values(std::move(values)) {}

    // The head, the clause of each filled condition in the record's order,
    // the tail. inputs follow record.conditions; missing ones are empty. A
    // typed text binds as CAST(? AS VARCHAR(n)), wide enough for any name or
    // pattern, rather than at the width of the column it meets. A record with
    // named parameters (":storeid") has each name bound, wherever it occurs,
    // to its condition's value (an empty look-up's key where it has one,
    // else NULL); the text then holds only "?".
    [[nodiscard]] static ReportQuery build(const ReportDescriptor &record, const QList<Input> &inputs);

    [[nodiscard]] const QString &sql() const { return m_sql; }
    [[nodiscard]] const QList<db::Value> &values() const { return m_values; }
    void append(const QString &text, const QList<db::Value> &values = {});

    // The text with each "?" outside quotes replaced by its value: text in
    // single quotes with quotes doubled, dates as 'yyyy-MM-dd', numbers as
    // they read, null as NULL. The widths given to typed texts are left out.
    [[nodiscard]] QString literal() const;

private:
    QString m_sql;
    QList<db::Value> m_values;
};
