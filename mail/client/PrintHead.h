#pragma once

#include <QString>

namespace mail {
class TMailMessage;
}

// The head a printed message gets when "PrintHead" is on: sender, recipients,
// date and subject above a line. The message's texts are escaped, so a name
// holding "<" or "&" prints as written and never becomes markup.
[[nodiscard]] QString BuildPrintHead(const mail::TMailMessage &message);

// The page to print: the head right after the ">" closing the source's body
// tag, or, without one, "<HTML><BODY>" + head + source + "</BODY></HTML>".
[[nodiscard]] QString PutPrintHead(const QString &source, const QString &head);
