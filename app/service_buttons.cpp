/*
 * Remembers each button with its availability test and original tooltip, then applies the test's
 * answer on refresh.
 */
#include "app/service_buttons.h"

const QString service_buttons::NOT_YET = QStringLiteral("Not available in this build yet.");

void service_buttons::add(QAbstractButton* button, std::function<bool()> available) {
  // The tooltip is read now because refresh may overwrite it later.
  if (button && available) buttons_.append({button, std::move(available), button->toolTip()});
}

void service_buttons::refresh() const {
  for (const entry& e : buttons_) {
    if (!e.button) continue;
    const bool ready = e.available();
    e.button->setEnabled(ready);
    e.button->setToolTip(ready ? e.tooltip : NOT_YET);
  }
}
