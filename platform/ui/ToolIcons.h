#pragma once

#include <QIcon>

namespace ui {

// The program's own tool bar pictures, drawn in code at 24 x 24 (and twice
// that for dense screens) in one look: a dark outline of even width over
// light fills, one accent colour for what the command does to the object.
enum class ToolIcon {
    Receive,       // an envelope, an arrow down into it
    ReceiveAll,    // two envelopes, an arrow down
    ReceiveSelect, // an envelope beside a list with ticks
    Send,          // an envelope, an arrow up out of it
    Reply,         // an arrow turning back to the left
    Forward,       // an arrow turning on to the right
    Print,         // a printer with a sheet
    Delete,        // a waste bin
    AddressBook,   // a book with a person on its cover
    Search,        // a magnifying glass
    Template,      // a sheet with ruled lines and a folded corner
    NewContact,    // a person with a plus
    NewGroup,      // two people with a plus
    Properties,    // a card with lines and a pencil
    Import,        // a tray, an arrow down into it
    Export,        // a tray, an arrow up out of it
    Attach,        // a paper clip
    Save,          // a diskette
    Header,        // a sheet whose head lines stand out
    Signature,     // a pen over a written stroke
    Html,          // the angle brackets of markup
};

[[nodiscard]] QIcon toolIcon(ToolIcon kind);

} // namespace ui
