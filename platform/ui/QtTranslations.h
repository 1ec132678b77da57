#pragma once

namespace ui {

// Qt's own texts (standard buttons, file and colour dialogs) in Chinese, as
// every window of the program shows them: loads Qt's translations once per
// application, whoever asks first (the program at start, the e-mail library
// in a host that did not). False when they cannot be found.
bool installQtTranslations();

} // namespace ui
