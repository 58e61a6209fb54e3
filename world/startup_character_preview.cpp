/*
 * Shows one character on a small stage and separates choosing it from dressing it. show_character
 * stores the request and sets the caption at once; build_body dresses the avatar when the surface
 * gets its Show event, or directly once a body exists. The wanted variant_, profession_ and
 * appearance_ are compared with their body_ counterparts to decide whether the avatar must be
 * dressed again. Texts are refreshed on each pass that finds an avatar.
 */
#include "world/startup_character_preview.h"

#include <QEvent>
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
  // Brings the surface's Show event to eventFilter, which is what dresses a character chosen while
  // the stage was hidden.
  surface->installEventFilter(this);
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
  // Needs the caption and surface made above. No body is built yet and the surface is not visible,
  // so this only records the default and writes the caption. During construction the virtual call
  // runs this class's version, not an override.
  show_character(QStringLiteral("male"), QStringLiteral("doctor"), QStringLiteral("Alex"), 0);
}

startup_character_preview::~startup_character_preview() = default;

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

  // The cast gives null for the plain placeholder, which gets no world; stage_ holds the stage
  // either way.
  if (auto* view = qobject_cast<viewport_widget*>(surface)) view->set_world(stage_);
}

QString startup_character_preview::display_name_for(const QString& player_name) {
  const QString trimmed = player_name.trimmed();
  return trimmed.isEmpty() ? QStringLiteral("Your character") : trimmed;
}

void startup_character_preview::show_character(const QString& gender, const QString& profession,
                                               const QString& player_name,
                                               int appearance_index) {
  const QVariantMap& row = character_identities::profession(profession);
  variant_ = gender == QLatin1String("female") ? QStringLiteral("female") : QStringLiteral("male");
  // The id comes from the row that was looked up, not from the argument, so later comparisons use
  // the table's own spelling.
  profession_ = row.value(QStringLiteral("id")).toString();
  title_ = row.value(QStringLiteral("title")).toString();
  appearance_ = appearance_index;
  display_name_ = display_name_for(player_name);
  caption->setText(display_name_ + QStringLiteral(" · ") + title_);
  // A non-empty body_variant_ means a body was built before, so changes go in at once even while
  // hidden. Until then a hidden stage waits for its Show event.
  if (!body_variant_.isEmpty() || surface->isVisible()) build_body();
}

void startup_character_preview::build_body() {
  if (!avatar) return;
  if (variant_ != body_variant_ || profession_ != body_profession_ ||
      appearance_ != body_appearance_) {
    // The look of the profession's first walking professional, in the chosen variant.
    QVariantMap look;
    // The first match wins; with no match, look holds just the three entries inserted below.
    for (const QVariantMap& preset : character_identities::VISITORS) {
      if (preset.value(QStringLiteral("profession")).toString() == profession_) {
        look = preset;
        break;
      }
    }
    look.insert(QStringLiteral("hairstyle"), variant_ == QLatin1String("female")
                                                 ? QStringLiteral("bun")
                                                 : QStringLiteral("short"));
    look.insert(QStringLiteral("appearance_index"), appearance_);
    look.insert(QStringLiteral("name"), display_name_);
    avatar->model_variant = variant_;
    // An avatar already in the tree is reconfigured in place. On the first build the fields are
    // filled before enter_tree, so they are already set when it runs.
    if (avatar->is_in_tree()) {
      avatar->configure_identity(profession_, look);
    } else {
      avatar->profession_id = profession_;
      avatar->identity = look;
      avatar->enter_tree();
    }
    // The rest pose at once, with the feet planted.
    avatar->animate_motion(0.0, 10.0);
    if (avatar->realistic_rig) avatar->realistic_rig->apply_pose();
    // Recording what is worn lets the next call with the same three values skip the dressing, and
    // marks the body as built for show_character.
    body_variant_ = variant_;
    body_profession_ = profession_;
    body_appearance_ = appearance_;
  }
  // A new name only rewrites the texts.
  QVariantMap look = avatar->identity;
  look.insert(QStringLiteral("name"), display_name_);
  avatar->identity = look;
  if (label3d* badge = badge_label()) badge->set_text(display_name_ + QLatin1Char('\n') + title_);
  redraw();
}

bool startup_character_preview::eventFilter(QObject* watched, QEvent* event) {
  // Later Show events come here too, but for an unchanged character they only rewrite the texts
  // and ask for a redraw.
  if (watched == surface && event->type() == QEvent::Show) build_body();
  return QWidget::eventFilter(watched, event);
}

label3d* startup_character_preview::badge_label() const {
  // avatar is a QPointer, so it reads null once the human is deleted.
  if (!avatar || !avatar->visual) return nullptr;
  return qobject_cast<label3d*>(
      avatar->visual->find_path(QStringLiteral("ProfessionDetails/ProfessionBadgeText")));
}

QString startup_character_preview::badge_text() const {
  const label3d* badge = badge_label();
  return badge ? badge->text() : QString();
}

void startup_character_preview::redraw() {
  if (surface && surface->isVisible()) surface->update();
}
