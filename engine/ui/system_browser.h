#pragma once
// Opening an address in the system browser.
//
// Only absolute http and https addresses with a host (and mailto addresses) are handed on;
// anything else (file:, javascript:, relative text, custom schemes) is refused before the
// desktop is asked, so text from notes, replies or files can never start a local program.
#include <QString>

namespace system_browser {

// Returns "" when the desktop accepted the address, else a sentence saying why not.
QString open_url(const QString& address);

}  // namespace system_browser
