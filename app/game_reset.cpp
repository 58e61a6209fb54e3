/*
 * Builds the reset as an ordered list of named closures over the controller and the settings
 * services, which run then plays from first to last. The order carries meaning: the keeper's
 * restoring flag is raised first and lowered just before the final saves, so the steps between
 * work on half-reset state without it being recorded. Steps whose keeper, screen or hook is absent
 * pass silently.
 */
#include "app/game_reset.h"

#include "app/gear_lab.h"
#include "app/robot_demo.h"
#include "app/session_autosave.h"
#include "app/settings_services.h"
#include "app/studio_director.h"
#include "app/world_app.h"
#include "inventions/build_workshop.h"
#include "inventions/solar_build_playground.h"
#include "models/save_probe.h"

const QString game_reset::DONE_TOAST = QStringLiteral(
    "Reset complete: game progress and experiment settings deleted. Your character, saved "
    "experiments and AI credits are kept.");

namespace {

// Calling an empty std::function throws, so a hook that was not supplied is skipped.
void call(const std::function<void()>& hook) {
  if (hook) hook();
}

// The kept plots and rates of the studios (entering the hub from a studio keeps that studio's).
void forget_studio_plots(world_app& app) {
  app.samples.clear();
  app.studio_histories.clear();
  app.studio_rates.clear();
}

}  // namespace

QList<game_reset::step> game_reset::steps(world_app& app, const settings_services& services) {
  // The closures capture these pointers by value; they stay usable after this function returns,
  // but only while both objects live.
  world_app* a = &app;
  const settings_services* s = &services;
  return {
      {"hold saves",
       [a] {
         if (session_autosave* keeper = session_autosave::of(*a)) keeper->restoring = true;
       }},
      {"forget places",
       [a] {
         ++a->navigation_generation;
         a->return_location.clear();
         if (session_autosave* keeper = session_autosave::of(*a)) keeper->hub.clear();
       }},
      {"default models",
       [a] {
         // State is copied from a fresh model into the existing object, so pointers to the model
         // stay valid. When no fresh model can be made for an id, that model keeps its state and
         // is only paused.
         for (const auto& [id, m] : a->models) {
           if (const simulation_ptr fresh = save_probe::make(id)) m->load_state(fresh->serialize_state());
           m->pause();
         }
       }},
      {"clear studio memory",
       [a] {
         a->progress.clear();
         a->history.clear();
         forget_studio_plots(*a);
         a->studio_time_scale = 1.0;
         a->orbit_days_per_second = 8.0;
         // Left stale, kept plots and baselines would belong to runs that no longer exist.
         a->sample_time = 0.0;
         a->baseline.clear();
         // Replaces this one key; other gear settings, such as the theme, stay.
         a->settings.insert("time_scale", gear_lab::DEFAULT_TIME_SCALE);
         if (auto* director = dynamic_cast<studio_director*>(a->host())) {
           director->circuit_comparison.clear();
           director->solar_comparison.clear();
         }
         // A newly made demo supplies the starting values, so they are not repeated here.
         const robot_demo fresh;
         a->robot_pose = fresh.pose;
         a->robot_target = fresh.target;
         a->robot_target_animation = fresh.target_animation;
         a->robot_demo_active = fresh.active;
         a->robot_demo_index = fresh.index;
         a->robot_demo_carrying = fresh.carrying;
         a->robot_demo_delivered = fresh.delivered;
       }},
      {"free experiment", [s] { call(s->reset_experiment); }},
      {"solar playground",
       [a] {
         if (auto* playground = qobject_cast<solar_build_playground*>(a->solar_build.data()))
           playground->reset_build();
       }},
      {"build screen",
       [a] {
         if (auto* screen = qobject_cast<build_workshop*>(a->build_workshop.data())) screen->reset_drafts();
       }},
      {"missions", [s] { call(s->reset_missions); }},
      {"museum doors",
       [a] {
         // Leaving a studio for the hub stores that studio's plots again, so they are forgotten a
         // second time, after the entry and not before it.
         a->enter_activity(QStringLiteral("hub"));
         forget_studio_plots(*a);
         a->visit_campus();
       }},
      {"save twice",
       [a] {
         session_autosave* keeper = session_autosave::of(*a);
         if (!keeper) return;
         // Must come before the saves, which the flag would otherwise hold back.
         keeper->restoring = false;
         keeper->save_session();
         keeper->save_session();
       }},
      {"toast", [a] { a->show_toast(DONE_TOAST); }},
  };
}

void game_reset::run(world_app& app, const settings_services& services) {
  for (const step& s : steps(app, services)) s.run();
}
