#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QObject;
class QWidget;

namespace mail {

class LoadedLibrary;

// The binding of the HTML editor library: one wrapper per export, each looking
// the export up by name at every call (GetProcAddressChecked: a missing export
// is told in a box on every call and the wrapper gives its default). The
// library is loaded by the window that shows an editor:
//     LoadedLibrary library = LoadLibraryChecked(QStringLiteral(kScrivaneLibraryFile));
// and that window deletes its editor before dropping the library. Main thread
// only. Texts cross as GBK (GB18030 for what GBK lacks); what the library hands back is freed here.

// The library's file name, in the program folder.
inline constexpr char kScrivaneLibraryFile[] = "libScrivane.so";

// An editor made by the library: an opaque handle, 0 for none.
using ScrivaneForm = std::uintptr_t;

// Makes an editor filling parent (a container of its own: the editor is shown
// and hidden with it). form is left as it was when that fails.
void CreateScrivane(const LoadedLibrary &library, ScrivaneForm &form, QObject *owner, QWidget *parent);
// Destroys the editor; form becomes 0.
void DeleteScrivane(const LoadedLibrary &library, ScrivaneForm &form);
// Pastes HTML over the selection.
void DHTMLInsertHtmlStr(const LoadedLibrary &library, ScrivaneForm form, const QString &html);
// Sets the document; pictures relative to baseFolder become absolute.
void DHTMLSetDocument(const LoadedLibrary &library, ScrivaneForm form, const QString &html, const QString &baseFolder);
// The document for sending: local pictures the editor may send (inserted by
// the operator or lying under its base folder) become "cid:" references and
// their paths fill pictures, in content-id order. Any other local reference
// (as a received mail may carry) is left as it is and never listed. Empty when
// the export is missing.
[[nodiscard]] QString DHTMLGetDocument(const LoadedLibrary &library, ScrivaneForm form, QStringList &pictures);
// The body's plain text; empty when the export is missing.
[[nodiscard]] QString DHTMLGetInnerText(const LoadedLibrary &library, ScrivaneForm form);
void DHTMLSaveToFile(const LoadedLibrary &library, ScrivaneForm form, const QString &path);
void DHTMLLoadFromFile(const LoadedLibrary &library, ScrivaneForm form, const QString &path);
// false when the export is missing.
[[nodiscard]] bool ScrivaneIsDirty(const LoadedLibrary &library, ScrivaneForm form);
[[nodiscard]] bool DHTMLGetModified(const LoadedLibrary &library, ScrivaneForm form);
void DHTMLSetModified(const LoadedLibrary &library, ScrivaneForm form, bool modified);

} // namespace mail
