#pragma once
// update_checker: the release check as the application controller creates it, its child
// "UpdateChecker". It adds nothing to update_service.
#include "app/update_service.h"

class update_checker : public update_service {
  Q_OBJECT

 public:
  update_checker(QWidget* host, const panel_kit& kit);
};
