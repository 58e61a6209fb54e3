/*
 * Forwards its arguments to update_service and sets the object name.
 */
#include "app/update_checker.h"

update_checker::update_checker(QWidget* host, const panel_kit& kit) : update_service(host, kit) { setObjectName("UpdateChecker"); }
