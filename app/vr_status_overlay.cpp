/*
 * Builds a modal page once as a child of the app window, then reuses it: each opening asks the
 * mode manager for fresh text, and closing only hides the widget. Layout follows the parent's size
 * through an event filter, because Qt does not resize a child widget along with its parent. The
 * backdrop is painted by hand, and pointer events that reach it end there.
 */
#include "app/vr_status_overlay.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "app/ui_theme.h"
#include "app/world_app.h"
#include "app/xr_mode_manager.h"
#include "engine/ui/scroll_column.h"
#include "engine/ui/ui_marks.h"

const QString vr_status_overlay::TITLE = QStringLiteral("VR status");
const QString vr_status_overlay::ACTIVE = QStringLiteral(
    "OpenXR is active for this session (%1).\n\nUse the headset controllers to point and select. "
    "This build uses controller selection; grabbing is not implemented yet.");
const QString vr_status_overlay::INACTIVE = QStringLiteral(
    "%1\n\nCurrent mode: %2. Desktop and Android mobile builds do not require OpenXR. For VR, "
    "enable the headset's OpenXR runtime before launching the Windows VR or Android XR build. "
    "OpenXR starts before the first scene, so retrying after a runtime change requires closing "
    "and relaunching the VR build.");

vr_status_overlay::vr_status_overlay(world_app& app) : QWidget(&app), touch_(app.mobile_ui) {
  setObjectName("VRStatusOverlay");
  setAttribute(Qt::WA_StyledBackground, false);

  auto* panel = new QFrame(this);
  panel->setObjectName("StatusPanel");
  ui_theme::make_panel(panel);
  panel_ = panel;
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);

  QLabel* title = app.text(TITLE, 24, panel);
  title->setObjectName("StatusTitle");
  title->setStyleSheet(QStringLiteral("color: #efc477;"));
  column->addWidget(title);

  // The scroll area takes the spare height, so a long message scrolls while the title and the
  // action row stay in view.
  auto* scroll = new scroll_column(0, panel);
  scroll->setObjectName("StatusMessageScroll");
  message_ = app.text(QString(), 18, scroll->column());
  message_->setObjectName("StatusMessage");
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  scroll->column_layout()->addWidget(message_);
  scroll->column_layout()->addStretch(1);
  column->addWidget(scroll, 1);

  actions_ = new QWidget(panel);
  actions_->setObjectName("StatusActions");
  auto* row = new QHBoxLayout(actions_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  row->addStretch(1);
  close_ = app.button(QStringLiteral("X"), [this] { hide(); }, actions_);
  close_->setObjectName("StatusClose");
  close_->setToolTip(QStringLiteral("Close to game"));
  close_->setMinimumSize(112, touch_ ? 64 : 42);
  // A plain "X": no picture chosen from its word.
  ui_marks::set(close_, ui_marks::ICON_ONLY, true);
  row->addWidget(close_);
  column->addWidget(actions_);

  // The filtered object is also the parent widget, which is what eventFilter compares against.
  app.installEventFilter(this);
  // An explicit hide keeps Qt from showing this child together with its parent.
  hide();
}

QString vr_status_overlay::status_message(xr_mode_manager* modes) {
  // Both values go into one arg call, so a "%2" inside the reason text would not be taken for the
  // mode's placeholder.
  if (!modes) return INACTIVE.arg(xr_mode_manager::NO_INTERFACE_DIAGNOSTIC, QStringLiteral("Desktop"));
  // The refresh runs before runtime_summary is read.
  if (modes->refresh_runtime_status()) return ACTIVE.arg(modes->runtime_summary);
  // A recorded startup fallback takes precedence; the general diagnostic is used only when that
  // message is empty.
  const QString why = modes->startup_fallback_message.isEmpty() ? modes->diagnostic_message()
                                                               : modes->startup_fallback_message;
  return INACTIVE.arg(why, modes->mode_name());
}

void vr_status_overlay::show_status(xr_mode_manager* modes) {
  message_->setText(status_message(modes));
  show();
  // Needed on every opening, since resizes are ignored while the overlay is hidden.
  layout_overlay();
  raise();
}

void vr_status_overlay::layout_overlay() {
  QWidget* window = parentWidget();
  if (!window) return;
  setGeometry(window->rect());
  const int margin = touch_ ? TOUCH_MARGIN : MARGIN;
  // At least 1 pixel remains even when the window is narrower than both margins. Without touch, a
  // 600x400 window leaves 552x352, so the box is 552x340 at (24, 30).
  const int free_w = std::max(1, width() - 2 * margin);
  const int free_h = std::max(1, height() - 2 * margin);
  const QSize box(std::min(touch_ ? TOUCH_WIDTH : WIDTH, free_w),
                  std::min(touch_ ? TOUCH_HEIGHT : HEIGHT, free_h));
  // The minimum changes before the geometry: Qt would otherwise hold a shrinking panel at the
  // previous, larger minimum.
  panel_->setMinimumSize(box);
  panel_->setGeometry((width() - box.width()) / 2, (height() - box.height()) / 2, box.width(),
                      box.height());
}

bool vr_status_overlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) layout_overlay();
  // The resize is only observed here, so the window still handles it itself.
  return QWidget::eventFilter(watched, event);
}

void vr_status_overlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The alpha of 0.78 lets the window show faintly through.
  painter.fillRect(rect(), QColor::fromRgbF(0.01f, 0.025f, 0.05f, 0.78f));
}

// Every pointer event on the backdrop stops here: the 3D view under it must not turn or pick.
void vr_status_overlay::mousePressEvent(QMouseEvent* event) { event->accept(); }
void vr_status_overlay::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void vr_status_overlay::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void vr_status_overlay::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
// Wheel events that the panel's children leave unaccepted climb the parent chain and stop here
// too.
void vr_status_overlay::wheelEvent(QWheelEvent* event) { event->accept(); }
