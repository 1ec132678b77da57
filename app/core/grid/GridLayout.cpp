/*
 * Saves grid column layouts to the current user's registry and restores them. SaveGridLayout
 * writes one padded, "@"-joined text per column through GridColumnLayoutText. RestoreGridLayout
 * reads those texts back with GetAtField and applies them to the grid's column list. The hooks
 * installed at start-up make every DataGrid call both, and WaitCursor shows the busy cursor for
 * the length of either call.
 */
#include "app/core/grid/GridLayout.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>

#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/win/Registry.h"

namespace {

const QString kRoot = QStringLiteral("\\Software\\Microsoft\\Quindal\\GridSave\\");
// 0x80000005 taken as a signed 32-bit number, that is -2147483643; the window colour is written
// and compared in this form.
constexpr qint64 kWindowColour = qint64(0x80000005) - (qint64(1) << 32); // as a signed 32-bit value

// Every column of an old layout had a value; "0000" to "9999".
QString valueName(int position) { return QString::number(position).rightJustified(4, u'0').right(4); }

// "%" is replaced before "@", so the "%" of a freshly made "%40" is not escaped a second time.
QString escaped(const QString &text)
{
    QString s = text;
    s.replace(u'%', QStringLiteral("%25"));
    s.replace(u'@', QStringLiteral("%40"));
    return s;
}

QString unescaped(const QString &text)
{
    QString s = text;
    // This is the reverse order of escaped(). Undoing "%40" first keeps an escaped literal "%40"
    // (written "%2540") from turning into "@".
    s.replace(QStringLiteral("%40"), QStringLiteral("@"));
    s.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return s;
}

qint64 windowsColour(const QColor &c)
{
    // Red goes in the low byte: red 0x12, green 0x34 and blue 0x56 give 0x563412. An invalid
    // colour stores the window colour.
    return c.isValid() ? qint64(c.red() | (c.green() << 8) | (c.blue() << 16)) : kWindowColour;
}

QColor fromWindowsColour(qint64 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int footerAlignmentNumber(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return 2;
    return (a & Qt::AlignRight) ? 1 : 0;
}

// Every data grid of the program stores its layout here (DataGrid::saveLayout,
// and restoreLayout when first shown).
[[maybe_unused]] const bool hooksInstalled = [] {
    grid::DataGrid::setLayoutHooks([](grid::DataGrid &g) { SaveGridLayout(g); },
                                   [](grid::DataGrid &g) { RestoreGridLayout(g); });
    return true;
}();

// Shows the busy cursor while alive; the save and restore functions use it so the cursor comes
// back on every return path.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString PadField(const QString &text, int width)
{
    const QString t = text.trimmed();
    // "ab" at width 4 becomes "ab  "; a text already at or past the width is only trimmed.
    return t.size() < width ? t.leftJustified(width, u' ') : t;
}

QString GetAtField(const QString &text, int n)
{
    const QStringList fields = text.split(u'@');
    return n >= 0 && n < fields.size() ? unescaped(fields.at(n).trimmed()) : QString();
}

QString GridLayoutKey(const QString &layoutName) { return kRoot + layoutName; }

QString GridColumnLayoutText(const grid::GridColumn &c)
{
    const QStringList fields = {
        PadField(escaped(c.fieldName), 12),
        PadField(QString::number(c.width), 4),
        PadField(c.visible ? QStringLiteral("T") : QStringLiteral("F"), 2),
        PadField(escaped(c.title), 80),
        PadField(escaped(c.footerFieldName), 12),
        PadField(escaped(c.footerValue), 20),
        PadField(QString::number(int(c.footerType)), 2),
        PadField(QString::number(footerAlignmentNumber(c.footerAlignment)), 2),
        PadField(c.readOnly ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), 5),
        PadField(QString::number(windowsColour(c.color)), 12),
        PadField(c.alwaysShowEditButton ? QStringLiteral("True") : QStringLiteral("False"), 5),
        PadField(QString::number(int(c.buttonStyle)), 2),
        PadField(escaped(c.displayFormat), 15),
    };
    return fields.join(u'@');
}

void SaveGridLayout(grid::DataGrid &grid, const QString &key)
{
    WaitCursor wait;
    const QString path = GridLayoutKey(key.isEmpty() ? grid.layoutName() : key);
    win::Registry reg(win::Registry::Root::CurrentUser);
    // The old key is dropped first because restore reads values up to the first missing number.
    // Values left over from a grid with more columns would otherwise come back as columns.
    if (reg.keyExists(path))
        reg.deleteKey(path);
    if (!reg.openKey(path, true))
        return;
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    reg.writeString(u"最后更新时间",
                    locale.toString(now.date(), QLocale::ShortFormat) + u' ' + locale.toString(now.time(), QLocale::LongFormat));
    for (int i = 0; i < grid.columnCount(); ++i)
        reg.writeString(valueName(i), GridColumnLayoutText(grid.column(i)));
    reg.closeKey();
}

bool GridLayoutExists(const grid::DataGrid &grid, const QString &key)
{
    win::Registry reg(win::Registry::Root::CurrentUser);
    return reg.keyExists(GridLayoutKey(key.isEmpty() ? grid.layoutName() : key));
}

void RestoreGridLayout(grid::DataGrid &grid, const QString &key)
{
    WaitCursor wait;
    win::Registry reg(win::Registry::Root::CurrentUser);
    if (!reg.openKey(GridLayoutKey(key.isEmpty() ? grid.layoutName() : key), false))
        return;
    QStringList values;
    // Values are read from "0000" upward, stopping at the first gap or after 10000.
    for (int i = 0; i < 10000 && reg.valueExists(valueName(i)); ++i)
        values << reg.readString(valueName(i));
    reg.closeKey();
    if (values.isEmpty())
        return;

    // The frozen count is set to 0 while the columns are rearranged and put back afterwards.
    const int frozen = grid.frozenColumns();
    grid.setFrozenColumns(0);
    const db::DataSet *dataSet = grid.dataSet();
    // A model without columns yet (a report before its first find) is
    // checked against the grid's own columns instead.
    const bool noModelColumns = !dataSet && grid.sourceModel() && grid.sourceModel()->columnCount() == 0;
    const bool open = dataSet ? dataSet->state() != db::DataSet::State::Inactive
                              : grid.sourceModel() != nullptr && !noModelColumns;
    // A grid not laid out yet has no width to cut columns to.
    const bool sized = grid.isVisible() || grid.testAttribute(Qt::WA_Resized);
    const int maxWidth = grid.width() - 6;

    QList<grid::GridColumn> columns = grid.columns();
    for (int i = 0; i < values.size(); ++i) {
        const QString &text = values.at(i);
        const QString field = GetAtField(text, 0);
        if (field.isEmpty())
            continue;
        // Against an open source, a stored field the source lacks is skipped; a closed or absent
        // source accepts every field.
        if (open && (dataSet ? dataSet->fieldIndex(field) < 0 : grid.proxy()->sourceColumnOf(field) < 0))
            continue;
        int at = -1;
        for (int c = 0; c < columns.size() && at < 0; ++c)
            if (columns.at(c).fieldName.compare(field, Qt::CaseInsensitive) == 0)
                at = c;
        // With an empty model, only columns the grid already has are restored; unknown fields are
        // not appended.
        if (at < 0 && noModelColumns)
            continue;
        if (at < 0) {
            columns.append(grid::GridColumn{});
            at = int(columns.size()) - 1;
        }
        // The stored position i becomes the column's place, capped at the last column. With 3
        // columns and the field already present, the entry at i = 5 moves its column to place 2.
        const int to = qMin(i, int(columns.size()) - 1);
        columns.move(at, to);
        grid::GridColumn &c = columns[to];
        c.fieldName = field;
        bool ok = false;
        // The width falls back to 60 when it cannot be read. Once the grid has a size, it is cut
        // to the grid's width less 6, and it is never below 1.
        int width = GetAtField(text, 1).toInt(&ok);
        if (!ok)
            width = 60;
        if (sized && width > maxWidth)
            width = maxWidth;
        c.width = qMax(1, width);
        c.visible = GetAtField(text, 2).toUpper() == u"T";
        const QString title = GetAtField(text, 3);
        c.title = title.isEmpty() ? field : title;
        c.titleAlignment = Qt::AlignCenter;
        // A stored window colour, or one equal to the grid's Base colour, leaves the column's
        // colour as it is.
        if (const QString colour = GetAtField(text, 9); !colour.isEmpty()) {
            const qint64 v = colour.toLongLong();
            if (v != kWindowColour && v != windowsColour(grid.palette().color(QPalette::Base)))
                c.color = fromWindowsColour(v);
        }
        if (const QString button = GetAtField(text, 10); !button.isEmpty())
            c.alwaysShowEditButton = button.toUpper().contains(u"TRUE");
        if (const QString style = GetAtField(text, 11); !style.isEmpty())
            c.buttonStyle = grid::ButtonStyle(qBound(0, style.toInt(), 4));
        // Fields 4 to 8, the footer settings and read-only, are written by SaveGridLayout but not
        // applied here.
        if (const QString format = GetAtField(text, 12); !format.isEmpty())
            c.displayFormat = format;
    }
    grid.setColumns(columns);
    grid.setFrozenColumns(frozen);
}
