#pragma once

// The plain boundary of the HTML editor library libScrivane.so, as the e-mail
// library binds it: it loads the library with dlopen by file name and looks
// each export up by name (dlsym) at every call. This header holds only the
// names, the function types and the shared constants; it pulls in no Qt.
//
// Contract of every export:
// - Calling convention: the platform's C convention (extern "C").
// - Editor handles are opaque nonzero integers issued by CreateScrivane. A null,
//   deleted or otherwise unknown handle is ignored: the call does nothing and
//   gives its default (false, or a null text).
// - owner and parent are opaque integers. parent is the address of the live
//   QWidget that hosts the editor (0: a window of its own); an address that
//   names no widget of the application is refused. (The window handles of
//   platform/win cannot serve here: the registry behind them lives in each
//   library's own copy of the static platform code.) The editor is added to
//   the parent's layout, or fills the parent through a new layout when it has
//   none, is shown with it and dies with it: give it a container of its own
//   and show or hide that container to show or hide the editor.
// - Texts passed in are zero-terminated GBK, with GB18030's four-byte form for a
//   character GBK lacks (win::GbkPlus::fromUnicode); a null pointer is an empty text.
//   The library copies what it needs during the call.
// - Texts given back are assigned through the first argument: a new
//   zero-terminated text in the same form allocated with malloc(), which the caller owns
//   and releases with free(), or a null pointer for an empty text and for an
//   unknown handle. The library never reads the old value of that variable.
// - Booleans are one byte (C++ bool).
// - Nothing throws out of an export; every call comes from the GUI thread of
//   the process's QApplication.

#include <cstdint>

// The file name the e-mail library loads.
#define SCRIVANE_LIBRARY_FILE "libScrivane.so"

// The mail domain of the content ids that DHTMLGetDocument writes for inline
// pictures: "cid:<n>@" SCRIVANE_CID_DOMAIN, n counting from 0 in list order.
// The message builder writes "Content-ID: <n@" SCRIVANE_CID_DOMAIN ">".
#define SCRIVANE_CID_DOMAIN "scrivane.local"

extern "C" {

// Creates an editor inside parent and stores its handle in *window; on failure
// *window is left as it was. owner is accepted for the caller's bookkeeping;
// the editor's lifetime follows parent and DeleteScrivane.
using CreateScrivaneFn = void (*)(std::uintptr_t *window, std::uintptr_t owner, std::uintptr_t parent);
// Destroys the editor; the handle is unknown from then on.
using DeleteScrivaneFn = void (*)(std::uintptr_t window);
// Pastes HTML over the current selection.
using DHTMLInsertHtmlStrFn = void (*)(std::uintptr_t window, const char *html);
// Sets the document; src and background values that name a file relative to
// baseFolder are made absolute. baseFolder normally ends with a separator.
using DHTMLSetDocumentFn = void (*)(std::uintptr_t window, const char *html, const char *baseFolder);
// Sets the document as it is and clears the base folder.
using DHTMLSetDocumentHTMLFn = void (*)(std::uintptr_t window, const char *html);
// The document's HTML with its local pictures turned into "cid:" references.
// *files receives the pictures' full paths in content-id order as one malloc()
// block of zero-terminated GBK paths followed by an empty one ("a\0b\0\0"),
// or a null pointer when there is none; the caller frees it. files may be
// null when the caller does not want the list. Only pictures inserted with
// the editor's picture command or lying under a base folder this editor was
// given are listed; any other local reference is left as it is.
using DHTMLGetDocumentFn = void (*)(char **result, std::uintptr_t window, char **files);
// The plain text of the document's body, lines ended by CR LF.
using DHTMLGetInnerTextFn = void (*)(char **result, std::uintptr_t window);
// Writes the document's HTML as GBK to path; a failure is told in a message box.
using DHTMLSaveToFileFn = void (*)(std::uintptr_t window, const char *path);
// Loads an HTML file (a missing file gives an empty document), without the
// lines after its "</html>" line. The file itself is never written.
using DHTMLLoadFromFileFn = void (*)(std::uintptr_t window, const char *path);
// Read-only browsing with the tool bar hidden, or editing.
using DHTMLSetBrowseModeFn = void (*)(std::uintptr_t window, bool on);
// Changed since it was set or loaded, or the modified flag is set.
using ScrivaneIsDirtyFn = bool (*)(std::uintptr_t window);
// The modified flag: set by typing in the editor and by the tool bar's file load.
using DHTMLGetModifiedFn = bool (*)(std::uintptr_t window);
using DHTMLSetModifiedFn = void (*)(std::uintptr_t window, bool modified);

} // extern "C"
