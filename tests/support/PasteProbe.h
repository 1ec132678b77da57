#pragma once

#include <QMimeData>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace testsupport {

// The ways a user puts clipboard or dragged data into a text field.
enum class PasteRoute { CtrlV, ShiftInsert, ContextMenu, Drop };
inline constexpr PasteRoute AllPasteRoutes[] = {PasteRoute::CtrlV, PasteRoute::ShiftInsert, PasteRoute::ContextMenu,
                                                PasteRoute::Drop};
[[nodiscard]] const char *routeName(PasteRoute route);

// Data that names text and HTML but gives nothing for them, as a clipboard
// whose owner quit between the question for its formats and the one for
// their data.
class SilentMimeData : public QMimeData
{
public:
    [[nodiscard]] QStringList formats() const override { return {"text/plain", "text/html"}; }

protected:
    [[nodiscard]] QVariant retrieveData(const QString &, QMetaType) const override { return {}; }
};

// Unreadable data of each kind a fresh or deserted clipboard gives: no
// formats at all, or formats that give nothing.
struct UnreadableData
{
    const char *name;
    std::unique_ptr<QMimeData> (*make)();
};
extern const UnreadableData AllUnreadableData[2];

// Pastes data into a QTextEdit or QPlainTextEdit by the route. Ctrl+V and
// Shift+Insert put it on the clipboard first; the context menu opens while
// the clipboard holds text, and the data replaces it before "粘贴" is
// clicked (the owner quit with the menu open); a drop carries it.
void pasteInto(QWidget *field, PasteRoute route, std::unique_ptr<QMimeData> data);

// Whether the widget is a multi-line text field (a QTextEdit, a
// QPlainTextEdit or a QTextBrowser).
[[nodiscard]] bool isTextField(const QWidget *widget);

// A QTextEdit's or QPlainTextEdit's text.
[[nodiscard]] QString fieldText(const QWidget *field);

// Every route and every kind of unreadable data, into the field with its
// text all selected: the text stays, and but for a drop (which puts the
// caret where it lands) so does the selection.
void expectUnreadablePastesIgnored(QWidget *field);

// Every route into an empty field: the text goes in; HTML goes in as its
// text where the field takes rich text, else the plain text beside it does.
void expectReadablePastesInserted(QWidget *field);

// Every multi-line text field inside window (the window included) is of
// the program's guarded kinds (ui::TextEdit, ui::PlainTextEdit), or a
// read-only QTextBrowser; every editable one ignores unreadable pastes. A
// field that is not guarded is reported and not pasted into (the paste would
// end the test). Returns how many fields were found.
int expectTextFieldsGuarded(QWidget *window);

} // namespace testsupport
