/*
 * Turns a movement pad and three buttons into the player's touch fields and calls on the world
 * view. The constructor wires the controls; update_controls() then brings them in step with the
 * routing state and the player, and place() scales them from canvas units to window pixels. Both
 * end in refresh_mask(), because the mask has to match the controls' visibility and geometry. The
 * player is looked up through player() at each use, since the view or the explorer may be absent
 * or replaced.
 */
#include "app/touch_layer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/touch_pad.h"
#include "app/world_app.h"
#include "engine/ui/pinch_gesture.h"
#include "engine/ui/ui_marks.h"
#include "world/explorer.h"
#include "world/explorer_player_link.h"
#include "world/world_view.h"

const QString touch_layer::STAND_TOOLTIP = QStringLiteral("Stand up from the bench");
const QString touch_layer::FIRST_PERSON_TOOLTIP = QStringLiteral("Switch to first person");
const QString touch_layer::THIRD_PERSON_TOOLTIP = QStringLiteral("Switch to third person");

namespace {

const QString STAND_ICON = QStringLiteral("assets/ui/stand.svg");

}  // namespace

QPushButton* touch_layer::touch_button(world_app& controller, QWidget* parent,
                                       const QString& title, const QString& icon_name,
                                       std::function<void()> callback) {
  // An empty callback becomes a no-op, so Run can pass {} and act through its toggled signal
  // alone.
  QPushButton* b = controller.button(
      title, callback ? std::move(callback) : std::function<void()>([] {}), parent);
  ui_marks::set(b, ui_marks::ICON_ONLY);
  b->setText(QString());
  b->setToolTip(title);
  b->setIcon(world_app::packaged_icon("assets/ui/" + icon_name + ".svg"));
  b->setIconSize(QSize(ICON_WIDTH, ICON_WIDTH));
  b->setMinimumSize(BUTTON_SIZE, BUTTON_SIZE);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  b->setFocusPolicy(Qt::NoFocus);
  QFont f = b->font();
  f.setPixelSize(FONT_SIZE);
  b->setFont(f);
  return b;
}

touch_layer::touch_layer(world_app& controller) : QWidget(&controller), app_(&controller) {
  setObjectName(NODE_NAME);
  setFocusPolicy(Qt::NoFocus);

  // 1. The pad: its axis drives the player's touch axis.
  pad = new touch_pad(this);
  // Provisional geometry, replaced by place().
  pad->setGeometry(20, controller.height() - 264, touch_pad::SIZE, touch_pad::SIZE);
  connect(pad, &touch_pad::axis_changed, this, [this](const QVector2D& axis) {
    if (explorer* p = player()) p->touch_axis = axis;
  });

  mobile_actions = new QWidget(this);
  mobile_actions->setObjectName("ActionPanel");
  auto* column = new QVBoxLayout(mobile_actions);
  column->setObjectName("Actions");
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(SPACING);
  column->addStretch(1);  // the panel grows upward: its buttons sit at its bottom

  // 2. Stand up.
  mobile_open = touch_button(controller, mobile_actions, "Stand up", "stand", [this] {
    if (app_ && app_->view) app_->view->interact_hovered();
  });
  mobile_open->setObjectName("StandUp");
  column->addWidget(mobile_open);

  // 3-4. Run and Camera, side by side.
  auto* row = new QHBoxLayout;
  row->setSpacing(SPACING);
  mobile_sprint = touch_button(controller, mobile_actions, "Run", "run", {});
  mobile_sprint->setObjectName("Run");
  mobile_sprint->setCheckable(true);
  mobile_sprint->setToolTip("Toggle sprint while using the movement pad");
  connect(mobile_sprint, &QPushButton::toggled, this, [this](bool on) {
    if (explorer* p = player()) p->touch_running = on;
  });
  row->addWidget(mobile_sprint);
  mobile_camera = touch_button(controller, mobile_actions, "Camera", "camera", [this] {
    if (app_ && app_->view) app_->view->cycle_view();
  });
  mobile_camera->setObjectName("Camera");
  mobile_camera->setToolTip("Switch first and third person");
  row->addWidget(mobile_camera);
  column->addLayout(row);

  mobile_zoom = new QWidget(mobile_actions);
  mobile_zoom->setObjectName("Zoom");
  new QHBoxLayout(mobile_zoom);
  mobile_zoom->hide();
  column->addWidget(mobile_zoom);

  player();  // connects the seat notice when the player exists already
}

// Returns the current explorer or null and, as a side effect, moves the seated connection over to
// it. update_controls() calls this, so a replaced player is picked up at the next update.
explorer* touch_layer::player() {
  explorer* p = app_ && app_->view ? explorer_player_link::explorer_of(app_->view->explorer)
                                   : nullptr;
  // seated_source_ is a QPointer and turns null when its explorer is destroyed, so disconnect() is
  // reached only for one that still exists.
  if (p != seated_source_) {
    // Sitting down lets go of the pad.
    if (seated_source_) disconnect(seated_source_, nullptr, this, nullptr);
    seated_source_ = p;
    if (p) connect(p, &explorer::seated, pad, &touch_pad::reset);
  }
  return p;
}

void touch_layer::update_controls(const input_state& s) {
  explorer* p = player();
  const bool blocked = input_routing::touch_blocked(s);
  const bool walking = s.hub() && s.walk_mode;
  const bool sitting = s.sitting;
  setVisible(!blocked && s.hub());
  // Hiding a visible pad makes it reset itself and announce a zero axis, so a finger held down
  // when input becomes blocked stops driving the player.
  pad->setVisible(!blocked && walking);
  mobile_open->setVisible(sitting);
  mobile_sprint->setVisible(walking && !sitting);
  mobile_zoom->setVisible(false);

  if (p) {
    // Repeated at every update in this state, so touch input left in the player is cleared even
    // when no pad or button event arrives.
    if (blocked || !walking) {
      p->touch_axis = QVector2D();
      p->touch_running = false;
    }
    // Here the button follows the player's flag. Signals are blocked so that setChecked() does not
    // fire toggled and write the flag back.
    if (mobile_sprint->isChecked() != p->touch_running) {
      const QSignalBlocker quiet(mobile_sprint);
      mobile_sprint->setChecked(p->touch_running);
    }
  }
  if (blocked && app_ && app_->view && app_->view->pinch) app_->view->pinch->reset();

  if (!mobile_open->text().isEmpty()) mobile_open->setText(QString());
  mobile_open->setEnabled(true);
  // The tooltip doubles as the marker for the icon: the button is built with "Stand up", so the
  // first update replaces both, and later ones skip loading the icon.
  if (mobile_open->toolTip() != STAND_TOOLTIP) {
    mobile_open->setToolTip(STAND_TOOLTIP);
    mobile_open->setIcon(world_app::packaged_icon(STAND_ICON));
  }
  // The tip names the view to switch to, not the current one; without a player it offers third
  // person.
  const QString camera_tip = p && p->third_person ? FIRST_PERSON_TOOLTIP : THIRD_PERSON_TOOLTIP;
  if (mobile_camera->toolTip() != camera_tip) mobile_camera->setToolTip(camera_tip);
  refresh_mask();
}

void touch_layer::place(const touch_canvas& c, const QRect& pad_units, const QRect& actions_units) {
  pad->setGeometry(c.to_window(pad_units));
  // The unit must match the geometry just set: at scale 1.5 a pad of 160 units is 240 pixels wide
  // and reaches full deflection 84 pixels from its centre.
  pad->set_unit(c.scale);
  const int button = c.to_window(BUTTON_SIZE);
  const int icon = c.to_window(ICON_WIDTH);
  for (QPushButton* b : {mobile_open, mobile_sprint, mobile_camera}) {
    b->setMinimumSize(button, button);
    b->setIconSize(QSize(icon, icon));
    QFont f = b->font();
    // Qt accepts only pixel sizes above zero, so a very small scale is held at 1.
    f.setPixelSize(std::max(1, c.to_window(FONT_SIZE)));
    b->setFont(f);
  }
  const int spacing = c.to_window(SPACING);
  if (auto* column = qobject_cast<QBoxLayout*>(mobile_actions->layout())) {
    column->setSpacing(spacing);
    // Only the Run and Camera row is a nested layout; for widgets and the stretch, layout() is
    // null and the cast passes that through.
    for (int i = 0; i < column->count(); ++i)
      if (auto* row = qobject_cast<QBoxLayout*>(column->itemAt(i)->layout()))
        row->setSpacing(spacing);
  }
  // Growing upward: the panel keeps its bottom edge and takes the height its buttons need.
  QRect actions = c.to_window(actions_units);
  // Read after the buttons and spacing are scaled, since both feed the minimum. If 152 pixels are
  // needed and the rectangle spans rows 400 to 499, the top moves to 499 + 1 - 152 = 348.
  const int needed = mobile_actions->layout()->minimumSize().height();
  if (needed > actions.height()) actions.setTop(actions.bottom() + 1 - needed);
  mobile_actions->setGeometry(actions);
  refresh_mask();
}

void touch_layer::refresh_mask() {
  // Only the controls take pointer events; the rest of the layer lets them through.
  QRegion region;
  // isVisibleTo(this) ignores whether the layer itself is shown, so the mask is already right when
  // the layer appears.
  if (pad->isVisibleTo(this)) region += pad->geometry();
  for (QPushButton* b : {mobile_open, mobile_sprint, mobile_camera}) {
    if (b->isVisibleTo(this))
      region += QRect(b->mapTo(this, QPoint()), b->size());
  }
  // To Qt an empty region means no mask at all, and the whole layer would then take pointer
  // events; a single corner pixel avoids that.
  if (region.isEmpty()) region = QRect(0, 0, 1, 1);
  if (region == mask_) return;
  mask_ = region;
  setMask(region);
}

void touch_layer::focus_lost() {
  pad->reset();
  if (explorer* p = player()) p->touch_running = false;
  // With the signal blocked, the toggled handler does not run, which is why the player's flag is
  // cleared directly above.
  const QSignalBlocker quiet(mobile_sprint);
  mobile_sprint->setChecked(false);
}
