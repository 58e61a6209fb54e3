#include "world/startup_character_preview.h"

#include <QFont>
#include <QVariantMap>
#include <cmath>

#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/label3d.h"
#include "engine/render/viewport_widget.h"
#include "engine/render/world3d.h"
#include "world/animated_human.h"
#include "world/character_identities.h"
#include "world/realistic_character_rig.h"

startup_character_preview::startup_character_preview(QWidget* parent) : QWidget(parent) {
  box_ = new QVBoxLayout(this);
  box_->setContentsMargins(0, 0, 0, 0);
  box_->setSpacing(6);

  if (render_surface::gl_available()) {
    auto* view = new viewport_widget(this);
    view->set_skip_multisample_on_software(true);
    surface = view;
  } else {
    surface = new QWidget(this);
  }
  surface->setObjectName(QStringLiteral("PreviewSurface"));
  surface->setMinimumHeight(SURFACE_MIN_HEIGHT);
  surface->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  box_->addWidget(surface, 1);

  caption = new QLabel(this);
  caption->setObjectName(QStringLiteral("PreviewCaption"));
  caption->setTextFormat(Qt::PlainText);
  caption->setAlignment(Qt::AlignCenter);
  caption->setWordWrap(true);
  QFont f = caption->font();
  f.setPixelSize(CAPTION_FONT);
  caption->setFont(f);
  box_->addWidget(caption);

  build_stage();
  show_character(QStringLiteral("male"), QStringLiteral("doctor"), QStringLiteral("Alex"), 0);
}

startup_character_preview::~startup_character_preview() {
  // The stage's nodes go with the world; the surface (a child widget) lets go of its share.
  if (auto* view = qobject_cast<viewport_widget*>(surface)) view->set_world(std::make_shared<world3d>());
}

void startup_character_preview::build_stage() {
  stage_ = std::make_shared<world3d>();
  environment& env = stage_->env;
  env.background = environment::background_kind::colour;
  env.background_colour = QColor(0x0b, 0x1e, 0x31);
  env.ambient_colour = QColor(0xd4, 0xe5, 0xf2);
  env.ambient_energy = 0.8f;
  env.shadows_enabled = false;
  env.msaa_samples = 0;

  auto* light = new directional_light(QStringLiteral("PreviewLight"), stage_->root());
  light->set_rotation_euler(QVector3D(float(-35.0 * M_PI / 180.0), float(-25.0 * M_PI / 180.0), 0));
  light->energy = 1.3f;

  auto* camera = new camera3d(QStringLiteral("PreviewCamera"), stage_->root());
  camera->fov = 28.0f;
  camera->set_position(QVector3D(1.1f, 1.15f, 4.3f));
  camera->look_at(QVector3D(0.0f, 0.95f, 0.0f));
  stage_->set_camera(camera);

  auto* human = new animated_human(QStringLiteral("PreviewAvatar"), stage_->root());
  human->profession_id = QStringLiteral("doctor");
  avatar = human;

  if (auto* view = qobject_cast<viewport_widget*>(surface)) view->set_world(stage_);
}

QString startup_character_preview::display_name_for(const QString& player_name) {
  const QString trimmed = player_name.trimmed();
  return trimmed.isEmpty() ? QStringLiteral("Your character") : trimmed;
}

void startup_character_preview::show_character(const QString& gender, const QString& profession,
                                               const QString& player_name,
                                               int appearance_index) {
  const QString variant = gender == QLatin1String("female") ? QStringLiteral("female")
                                                            : QStringLiteral("male");
  const QVariantMap& row = character_identities::profession(profession);
  const QString id = row.value(QStringLiteral("id")).toString();
  const QString title = row.value(QStringLiteral("title")).toString();
  display_name_ = display_name_for(player_name);

  if (avatar && (variant != variant_ || id != profession_ || appearance_index != appearance_)) {
    // The look of the profession's first walking professional, in the chosen variant.
    QVariantMap look;
    for (const QVariantMap& preset : character_identities::VISITORS) {
      if (preset.value(QStringLiteral("profession")).toString() == id) {
        look = preset;
        break;
      }
    }
    look.insert(QStringLiteral("hairstyle"), variant == QLatin1String("female")
                                                 ? QStringLiteral("bun")
                                                 : QStringLiteral("short"));
    look.insert(QStringLiteral("appearance_index"), appearance_index);
    look.insert(QStringLiteral("name"), display_name_);
    avatar->model_variant = variant;
    if (avatar->is_in_tree()) {
      avatar->configure_identity(id, look);
    } else {
      avatar->profession_id = id;
      avatar->identity = look;
      avatar->enter_tree();
    }
    // The rest pose at once, with the feet planted.
    avatar->animate_motion(0.0, 10.0);
    if (avatar->realistic_rig) avatar->realistic_rig->apply_pose();
  }
  variant_ = variant;
  profession_ = id;
  appearance_ = appearance_index;

  if (avatar) {
    QVariantMap look = avatar->identity;
    look.insert(QStringLiteral("name"), display_name_);
    avatar->identity = look;
    if (avatar->visual) {
      if (auto* badge = qobject_cast<label3d*>(
              avatar->visual->find_path(QStringLiteral("ProfessionDetails/ProfessionBadgeText"))))
        badge->set_text(display_name_ + QLatin1Char('\n') + title);
    }
  }
  caption->setText(display_name_ + QStringLiteral(" · ") + title);
  redraw();
}

QString startup_character_preview::badge_text() const {
  if (!avatar || !avatar->visual) return QString();
  const auto* badge = qobject_cast<label3d*>(
      avatar->visual->find_path(QStringLiteral("ProfessionDetails/ProfessionBadgeText")));
  return badge ? badge->text() : QString();
}

void startup_character_preview::redraw() {
  if (surface && surface->isVisible()) surface->update();
}
