#pragma once
// The inventions screens' tests: the real controller with the real studio director, world view
// and galaxy studio (headless on the offscreen platform), its workshop, missions and Task card,
// on an empty data folder. A test session ("--test-mode") by default, as the fixture of the
// controller tests starts it: the stores then use their test files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/controller/controller_fixture.h"
#include "engine/core/user_data.h"
#include "engine/media/video_player.h"
#include "engine/ui/arithmetic_spin_box.h"
#include "engine/ui/modal_dialog.h"
#include "inventions/guided_missions.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_files.h"
#include "inventions/invention_workshop.h"
#include "inventions/mission_dialogs.h"
#include "inventions/mission_lessons.h"
#include "inventions/mission_objective_hud.h"
#include "inventions/mission_progress.h"
#include "inventions/science_journal.h"
#include "inventions/task_card.h"
#include "inventions/workshop_journal.h"
#include "inventions_test_support.h"
#include "professionals/ai_service_settings.h"
#include "support/window_pictures.h"

namespace missions_test {

using namespace inventions_test;

struct game {
  controller_test::fixture f;
  game() : game(make_options(true)) {}
  explicit game(controller_test::options o) : f(o) {}
  static controller_test::options make_options(bool test_mode) {
    controller_test::options o;
    o.director = true;
    o.test_mode = test_mode;
    return o;
  }
  world_app& app() const { return *f.app; }
  invention_workshop& workshop() const { return *invention_workshop::of(app()); }
  guided_missions& missions() const { return *guided_missions::of(app()); }
  mission_objective_hud& hud() const { return *missions().objective_hud; }
  mission_dialogs& dialogs() const { return *missions().dialogs; }
  simulation& model(const QString& id) const { return *app().model_for(id); }
  void frames(int count, double dt = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) f.loop->advance(dt);
    controller_test::fixture::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Runs the game for `seconds` of frame time.
  void run(double seconds) { frames(int(seconds * 60.0 + 0.5)); }
};

// Marks every mission before `id` completed, so that `id` is open.
inline void open_up_to(guided_missions& m, const QString& id) {
  QVariantMap done;
  for (const mission_definition& mission : invention_engine::MISSIONS) {
    if (mission.id == id) break;
    done.insert(mission.id, true);
  }
  m.data.insert("completed", done);
}

// The texts of the labels and buttons of the missions dialog's list, in order.
inline QStringList row_texts(const mission_dialogs& d) {
  QStringList out;
  for (int i = 0; i < d.rows->count(); ++i) {
    QWidget* w = d.rows->itemAt(i)->widget();
    if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) out << "[" + b->text() + "]";
  }
  return out;
}

// The button of the missions dialog's list whose text begins with `start`.
inline QPushButton* row_button(const mission_dialogs& d, const QString& start) {
  for (int i = 0; i < d.rows->count(); ++i)
    if (auto* b = qobject_cast<QPushButton*>(d.rows->itemAt(i)->widget()))
      if (b->text().startsWith(start)) return b;
  return nullptr;
}

template <class T>
T* named(const QWidget& root, const QString& name) {
  return root.findChild<T*>(name);
}

// The text field of a spin box.
inline QLineEdit* field_of(QAbstractSpinBox* box) { return box->findChild<QLineEdit*>(); }

// Picture of a widget when VANTOREL_SHOT_DIR is set (offscreen: no 3D, the widgets only).
inline void shoot(QWidget& w, const QString& name) { window_pictures::shoot(w, name); }

}  // namespace missions_test
