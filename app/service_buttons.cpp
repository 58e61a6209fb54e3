#include "app/service_buttons.h"

void service_buttons::add(QAbstractButton* button, std::function<bool()> available) {
  if (button && available) buttons_.append({button, std::move(available)});
}

void service_buttons::refresh() const {
  for (const auto& [button, available] : buttons_)
    if (button) button->setEnabled(available());
}
