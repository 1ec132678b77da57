/*
 * Runs the save check of a mould order in two passes over its lines. The first pass makes the
 * first line with no mould date current and refuses the save. Where m_boardDate is set, a line
 * with no board date is refused the same way. Only when every line passes does the second pass
 * copy each line's F_WARECODE and F_WARENAME into its own CODE and NAME.
 */
#include "app/production/MouldOrders.h"

#include "platform/db/DataSet.h"

bill::Outcome mouldorder::SaveRules::validate(BillDocument &document) const
{
    db::DataSet &lines = document.lines();
    lines.fetchAll();
    for (int row = 0; row < lines.rowCount(); ++row) {
        const char *missing = nullptr;
        if (lines.value(row, lines.fieldIndex(u"POSTMODDATE")).isNull())
            missing = "交模日期不能为空,请填写!";
        else if (m_boardDate && lines.value(row, lines.fieldIndex(u"POSTBOARDDATE")).isNull())
            missing = "交板日期不能为空,请填写!";
        if (missing) {
            // The failing row becomes the current record, so the grid lands on the line that needs
            // the date.
            lines.setRecNo(row);
            return bill::Outcome::refused(QString::fromUtf8(missing));
        }
    }
    // This pass is reached only when no line was refused, so no line is rewritten on a save that
    // fails.
    for (int row = 0; row < lines.rowCount(); ++row) {
        const db::Value code = lines.value(row, lines.fieldIndex(u"F_WARECODE"));
        const db::Value name = lines.value(row, lines.fieldIndex(u"F_WARENAME"));
        // Lines whose CODE and NAME already match are left alone, so no edit and post is started
        // for them.
        if (lines.value(row, lines.fieldIndex(u"CODE")) == code && lines.value(row, lines.fieldIndex(u"NAME")) == name)
            continue;
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(u"CODE", code);
        lines.setValue(u"NAME", name);
        lines.post();
    }
    return bill::Outcome::done();
}
