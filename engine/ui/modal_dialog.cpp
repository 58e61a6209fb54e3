/*
 * Shows a panel with a dimming backdrop inside a host widget, without a nested event loop.
 * `popup_centered` sizes, places and shows both. OK, the close control and Escape go through
 * `request_close`, which asks the close handler if one is set and otherwise closes with
 * `confirmed` or `cancelled`. The event filter keeps the panel centred as the host resizes and
 * holds pointer input back from the host.
 */
#include "engine/ui/modal_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

modal_dialog::modal_dialog(QWidget* host, const QString& title) : QFrame(host), host_(host) {
  // The backdrop is a sibling under the dialog so it can cover the host while the panel stays
  // free to size itself.
  if (host) {
    backdrop_ = new QWidget(host);
    backdrop_->setObjectName(QStringLiteral("modal_backdrop"));
    backdrop_->setAttribute(Qt::WA_StyledBackground);
    backdrop_->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 110);"));
    backdrop_->hide();
    backdrop_->installEventFilter(this);
    // Watches the host for resizes, which `eventFilter` answers by placing the panel again.
    host->installEventFilter(this);
  }
  setObjectName(QStringLiteral("modal_dialog"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  // Lets the panel itself take the focus in `popup_centered`, so Escape arrives in
  // `keyPressEvent`.
  setFocusPolicy(Qt::StrongFocus);

  auto* outer = new QVBoxLayout(this);
  title_row_ = new QHBoxLayout();
  title_ = new QLabel(this);
  title_->setTextFormat(Qt::PlainText);
  title_->setObjectName(QStringLiteral("dialog_title"));
  title_row_->addWidget(title_, 1);
  outer->addLayout(title_row_);
  text_ = new QLabel(this);
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->hide();
  outer->addWidget(text_);
  content_ = new QWidget(this);
  content_layout_ = new QVBoxLayout(content_);
  content_layout_->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(content_, 1);
  buttons_ = new QHBoxLayout();
  leading_ = new QHBoxLayout();
  // The leading layout is item 0 of the row and the stretch item 1; `add_button` relies on these
  // positions.
  buttons_->addLayout(leading_);
  buttons_->addStretch(1);
  outer->addLayout(buttons_);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("ok_button"));
  buttons_->addWidget(ok_);
  connect(ok_, &QPushButton::clicked, this, [this] { request_close(true); });

  set_title(title);
  // An explicit hide keeps the panel from appearing together with its host.
  QFrame::hide();
}

modal_dialog::~modal_dialog() {
  // The backdrop is a child of the host, so destroying the panel alone would leave it lying over
  // the host.
  if (backdrop_) delete backdrop_.data();
}

void modal_dialog::set_title(const QString& title) {
  title_->setText(title);
  title_->setVisible(!title.isEmpty());
}

QString modal_dialog::title() const { return title_->text(); }

void modal_dialog::set_text(const QString& text) {
  text_->setText(text);
  text_->setVisible(!text.isEmpty());
}

QString modal_dialog::text() const { return text_->text(); }

QToolButton* modal_dialog::show_close_control(const QIcon& icon) {
  // The control is built on the first call; later calls only change its icon and show it again.
  if (!close_) {
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("close_control"));
    close_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    close_->setToolTip(QStringLiteral("Close"));
    close_->setAccessibleName(QStringLiteral("Close"));
    close_->setAutoRaise(true);
    title_row_->addWidget(close_, 0, Qt::AlignTop);
    connect(close_, &QToolButton::clicked, this, [this] { request_close(false); });
  }
  close_->setIcon(icon);
  close_->show();
  return close_;
}

// Looks only at direct items of the row. The leading layout and the stretch hold no widget at this
// level, so buttons added through `add_leading_widget` are left out.
QList<QPushButton*> modal_dialog::own_buttons() const {
  QList<QPushButton*> out;
  for (int i = 0; i < buttons_->count(); ++i)
    if (auto* b = qobject_cast<QPushButton*>(buttons_->itemAt(i)->widget())) out << b;
  return out;
}

void modal_dialog::add_leading_widget(QWidget* widget) {
  if (!widget) return;
  widget->setParent(this);
  leading_->addWidget(widget);
  widget->show();
}

QPushButton* modal_dialog::add_button(const QString& text, const QString& action) {
  auto* b = new QPushButton(text, this);
  // A later button lands before an earlier one: adding A and then B gives B, A, OK.
  buttons_->insertWidget(2, b);  // after the leading widgets and the stretch, before Cancel and OK
  // A click only emits the action; the dialog stays open until something closes it.
  connect(b, &QPushButton::clicked, this, [this, action] { emit custom_action(action); });
  return b;
}

void modal_dialog::popup_centered(QSize size) {
  // Comes before the sizing, so content that a handler fills in counts in the size hints `place`
  // uses.
  emit about_to_popup();
  if (size.isValid() && !size.isEmpty()) resize(size);
  place();
  if (backdrop_) {
    backdrop_->show();
    // The backdrop is raised first and the panel after it, so the panel ends on top.
    backdrop_->raise();
  }
  QFrame::show();
  raise();
  setFocus(Qt::PopupFocusReason);
}

void modal_dialog::hide_dialog() {
  if (backdrop_) backdrop_->hide();
  QFrame::hide();
}

void modal_dialog::confirm() {
  // A dialog already hidden emits nothing, so a second confirm or cancel has no effect.
  if (isVisible()) close_with(true);
}

void modal_dialog::cancel() {
  if (isVisible()) close_with(false);
}

// The handler replaces the default closing: while one is set, the dialog stays open unless the
// handler closes it, for example with `confirm()` or `cancel()`. An empty function brings the
// default back.
void modal_dialog::request_close(bool by_ok) {
  if (close_handler_)
    close_handler_(by_ok);
  else if (by_ok)
    confirm();
  else
    cancel();
}

void modal_dialog::set_close_handler(std::function<void(bool by_ok)> handler) {
  close_handler_ = std::move(handler);
}

void modal_dialog::close_with(bool ok) {
  // Hidden before the signal goes out, so a handler can open the dialog again without it being
  // hidden afterwards.
  hide_dialog();
  if (ok)
    emit confirmed();
  else
    emit cancelled();
}

void modal_dialog::place() {
  if (!host_) return;
  const QSize area = host_->size();
  if (backdrop_) backdrop_->setGeometry(QRect(QPoint(0, 0), area));
  QSize s = size();
  if (s.isEmpty()) s = sizeHint();
  // The host's size wins over the panel's minimum. In a 400 x 300 host, a 500 x 200 panel with a
  // smaller minimum becomes 400 x 200 and moves to (0, 50).
  s = s.boundedTo(area).expandedTo(minimumSizeHint().boundedTo(area));
  resize(s);
  move((area.width() - s.width()) / 2, (area.height() - s.height()) / 2);
}

bool modal_dialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize && isVisible()) place();
  if (watched == backdrop_) {
    // Pointer input on the backdrop must not fall through to the host (the 3D view would
    // otherwise turn or pick under an open dialog).
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        // Returning true ends delivery here; other events, such as painting, go on to the
        // backdrop.
        return true;
      default:
        break;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void modal_dialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Same path as the close control, so a close handler can also keep the dialog open on Escape.
    request_close(false);
    event->accept();
    return;
  }
  QFrame::keyPressEvent(event);
}

void modal_dialog::hideEvent(QHideEvent* event) {
  // However the panel was hidden, the backdrop must not stay behind and block the host.
  if (backdrop_ && !isVisible()) backdrop_->hide();
  QFrame::hideEvent(event);
}
