#pragma once

#include <QVariant>

namespace ui {

// What a text browser answers for a reference it will not load (a picture,
// style sheet or page named by a mail or a stored record). It must not be
// null: on a null answer the document reads a local file itself, and on a
// picture that will not decode the image handler opens the named path
// directly (a page naming "/dev/zero" would read without end). A picture is
// answered with one transparent pixel, anything else with empty, non-null
// bytes.
[[nodiscard]] QVariant refusedResource(int type);

} // namespace ui
