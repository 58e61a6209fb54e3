/*
 * Turns one panel button id into an action on whatever is active, tested in a fixed order: an open
 * galaxy studio, the hub, the way back, then a studio with a model. The selected input lives in
 * world_app as a key list and an index; next_input rebuilds both, while adjust_selected_input and
 * update_status look up the current key from them. Changes go through the panel's own widgets and
 * the director, so panel and model stay in step. In a model studio each press, even one with an
 * unknown id, ends by refreshing the status line.
 */
#include "app/xr_studio_actions.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMetaObject>
#include <QSignalBlocker>
#include <algorithm>

#include "app/input_router.h"
#include "app/studio_director.h"
#include "app/studio_fields.h"
#include "app/world_app.h"
#include "models/molecule_data.h"
#include "world/world_navigation.h"

// These two marker keys share the list with real parameter names, so no parameter may carry the
// same name. Whoever reads the list must test for them before looking up a field.
const QString xr_studio_actions::ORBIT_RATE_KEY = QStringLiteral("__orbit_rate");
const QString xr_studio_actions::TIME_SCALE_KEY = QStringLiteral("__time_scale");
const QString xr_studio_actions::NO_INPUT = QStringLiteral("NEXT INPUT TO CHOOSE A VALUE");

xr_studio_actions::xr_studio_actions(world_app& app, studio_director& director)
    : app_(app), director_(director) {}

void xr_studio_actions::status(const QString& text) { director_.stage().set_xr_control_status(text); }

bool xr_studio_actions::handle_external(const QString& action) {
  QObject* studio = app_.external_studio;
  if (action == "xr_ext_next") {
    // Wraps after the last galaxy: index 6 gives (6 + 1) % 7 = 0, shown as "GALAXY 1 OF 7". The 7
    // in the text is written out, so it has to change together with GALAXY_COUNT.
    const int next = (studio->property("galaxy_index").toInt() + 1) % GALAXY_COUNT;
    QMetaObject::invokeMethod(studio, "select_galaxy", Q_ARG(int, next));
    status(QString::asprintf("GALAXY %d OF 7", next + 1));
  } else if (action == "xr_ext_tour") {
    // The toggle comes first because the status text reports the property as it stands afterwards.
    QMetaObject::invokeMethod(studio, "toggle_tour");
    status(QStringLiteral("GUIDED FLIGHT %1")
               .arg(studio->property("touring").toBool() ? "RUNNING" : "PAUSED"));
  } else if (action == "xr_ext_reset") {
    QMetaObject::invokeMethod(studio, "set_destination", Q_ARG(QString, QStringLiteral("Overview")));
    status(QStringLiteral("GALAXY OVERVIEW"));
  } else if (action == "xr_ext_zoom_in" || action == "xr_ext_zoom_out") {
    const bool in = action == "xr_ext_zoom_in";
    QMetaObject::invokeMethod(studio, "zoom_by", Q_ARG(double, in ? 0.8 : 1.25));
    status(in ? QStringLiteral("ZOOMED IN") : QStringLiteral("ZOOMED OUT"));
  } else if (action == "xr_ext_return" || action == "xr_return") {
    // The studio's own way out (the home button sends "xr_return" while it is open).
    QMetaObject::invokeMethod(studio, "return_to_world");
  }
  return true;
}

void xr_studio_actions::handle(const QString& action) {
  // 1. The galaxy studio takes its own ids only.
  if (app_.external_studio) {
    handle_external(action);
    return;
  }
  // 2. The hub's travel.
  if (app_.activity == "hub") {
    // All other ids end here in the hub, "xr_return" included, since the hub is tested before the
    // way back.
    if (action != "xr_nav_museum" && action != "xr_nav_campus") return;
    const bool museum = action == "xr_nav_museum";
    // Stays empty when there is no input router or its service is not filled; the teleport below
    // then takes over.
    const std::function<void()> go = !app_.input ? nullptr
                                     : museum    ? app_.input->services.visit_museum
                                                 : app_.input->services.visit_campus;
    if (go)
      go();
    else if (world_navigation* travel = world_navigation::of(app_))
      travel->teleport_to(museum ? QStringLiteral("museum") : QStringLiteral("doors"));
    else
      status(QStringLiteral("TRAVEL IS NOT AVAILABLE YET"));
    return;
  }
  // 3. Back to the saved place.
  if (action == "xr_return") {
    director_.return_to_saved_location();
    return;
  }
  // 4. A studio with a model.
  if (!app_.model_for(app_.activity) || !app_.model) return;
  // 5. The studio's own buttons.
  if (action == "xr_run") {
    director_.toggle_run();
  } else if (action == "xr_step") {
    director_.step_once();
  } else if (action == "xr_reset") {
    director_.reset_activity();
    // Read after the reset so the fields show the restored values. A field whose key the model
    // lacks keeps its own value, and null fields are skipped.
    const QVariantMap& p = app_.model->parameters;
    for (auto it = director_.controls().fields.cbegin(); it != director_.controls().fields.cend(); ++it)
      if (parameter_field* field = it.value()) field->show_value(p.value(it.key(), field->value()).toDouble());
    director_.write_field_texts();
  } else if (action == "xr_input_next") {
    next_input();
  } else if (action == "xr_input_down" || action == "xr_input_up") {
    adjust_selected_input(action == "xr_input_up" ? 1.0 : -1.0);
  }
  // 6. The status line, and the exhibit at once.
  update_status();
  director_.process_intro(0.0);
}

// Rebuilds the key list on each press, because the fields depend on the current studio, and then
// moves the selection on by one.
void xr_studio_actions::next_input() {
  const studio_controls& c = director_.controls();
  // Noted before the list is replaced: the first press must select entry 0, not step past it to
  // entry 1.
  const bool had_selection = !app_.xr_parameter_keys.isEmpty();
  QStringList keys;
  const QVariantMap& p = app_.model->parameters;
  for (const studio_fields::entry& entry : studio_fields::for_studio(app_.activity)) {
    const QVariant value = p.value(entry.key);
    // Text and boolean parameters are left out, as they cannot be stepped by an amount.
    const bool number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                        value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Float;
    if (c.fields.value(entry.key) && number && !keys.contains(entry.key)) keys << entry.key;
  }
  // The orbit rate joins the numeric fields, whereas the time scale is offered only when nothing
  // else was found.
  if (app_.activity == "orbits" && c.orbital_rate_control)
    keys << ORBIT_RATE_KEY;
  else if (keys.isEmpty() && c.rate_slider)
    keys << TIME_SCALE_KEY;
  app_.xr_parameter_keys = keys;
  if (!keys.isEmpty()) {
    // The modulo also brings an old index into range when the new list is shorter: index 4 with 3
    // keys gives 5 % 3 = 2.
    app_.xr_parameter_index = had_selection ? (app_.xr_parameter_index + 1) % int(keys.size()) : 0;
    return;
  }
  app_.xr_parameter_index = 0;
  if (app_.activity == "molecules" && c.molecule_choice) {
    // An unknown molecule gives -1, raised to 0, so the next choice is entry 1. This point is
    // reached only with an empty key list, hence without a rate slider too.
    const int current = std::max<int>(0, int(molecule_data::MOLECULES.indexOf(
                                             app_.model->parameters.value("molecule").toString())));
    director_.choose_molecule((current + 1) % int(molecule_data::MOLECULES.size()));
  }
}

void xr_studio_actions::adjust_selected_input(double direction) {
  const QStringList& keys = app_.xr_parameter_keys;
  if (keys.isEmpty()) return;
  // The index is clamped because it is kept apart from the list and may not fit it.
  const QString key = keys[std::clamp(app_.xr_parameter_index, 0, int(keys.size()) - 1)];
  const studio_controls& c = director_.controls();
  if (key == ORBIT_RATE_KEY) {
    QDoubleSpinBox* days = c.orbital_rate_control;
    if (!days) return;
    // Keeps the box from announcing the change, so the rate is set once, by the explicit call
    // below. That call reads the box again because setValue rounds to the decimals shown.
    const QSignalBlocker quiet(days);
    days->setValue(std::clamp(days->value() + days->singleStep() * direction, days->minimum(),
                              days->maximum()));
    director_.set_orbit_days_per_second(days->value());
    return;
  }
  if (key == TIME_SCALE_KEY) {
    step_slider* slider = c.rate_slider;
    if (!slider) return;
    // The slider is read back afterwards, so the director gets the value the slider really holds.
    slider->set_real_value(slider->real_value() + slider->step_value() * direction);
    director_.set_time_scale(slider->real_value());
    return;
  }
  parameter_field* field = c.fields.value(key);
  if (!field) return;
  field->show_value(field->value() + field->singleStep() * direction);
  director_.apply_parameters();
}

void xr_studio_actions::update_status() {
  if (!director_.stage().is_immersive_xr() || app_.activity == "hub" ||
      app_.activity == "biology_lab")
    return;
  const QStringList& keys = app_.xr_parameter_keys;
  QString detail = NO_INPUT;
  if (!keys.isEmpty()) {
    const QString key = keys[std::clamp(app_.xr_parameter_index, 0, int(keys.size()) - 1)];
    if (key == ORBIT_RATE_KEY) {
      detail = QString::asprintf("ORBIT SPEED %.1f DAYS/SEC", app_.orbit_days_per_second);
    } else if (key == TIME_SCALE_KEY) {
      detail = QString::asprintf("SIM SPEED %.1f", app_.studio_time_scale) + QStringLiteral("×");
    } else {
      const parameter_field* field = director_.controls().fields.value(key);
      // Works on a copy, since replace changes the string in place and the key itself must stay
      // usable for lookups. A key "a_b" is shown as "A B: " and the field's text.
      detail = QString(key).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper() +
               QStringLiteral(": ") + (field ? field->text() : QString());
    }
  }
  const bool paused = !app_.model || app_.model->paused;
  status((paused ? QStringLiteral("PAUSED") : QStringLiteral("RUNNING")) + QStringLiteral(" · ") +
         detail);
}
