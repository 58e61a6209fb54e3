#pragma once
// An in-window modal dialog laid over a host widget (usually the 3D surface).
//
// It is a child of the host, not a top-level window: a translucent backdrop covers the whole
// host and takes every click, and the dialog's panel sits centred on it, so nothing under the
// dialog can be used while it is open. The panel has a title, a content area for the caller's
// widgets, an optional plain-text message and a button row with the dialog's own OK button.
//
// Notices: `about_to_popup` just before it shows, `confirmed` when OK closes it, `cancelled`
// when it is closed any other way (Escape, `cancel()`, the Cancel button of a confirmation
// dialog). Hiding it with `hide_dialog()` gives no notice. Its own buttons can be enumerated
// with `own_buttons()`. Freeing the dialog frees its backdrop.
//
// A dialog whose OK button may be hidden (a page of a Back chain) can show a close control, a
// picture-only button at the right of its title row that closes it as `cancel()` does; it is
// not one of the dialog's own buttons.
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <functional>

class QIcon;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

class modal_dialog : public QFrame {
  Q_OBJECT

 public:
  explicit modal_dialog(QWidget* host, const QString& title = QString());
  ~modal_dialog() override;

  void set_title(const QString& title);
  QString title() const;
  // A plain-text message above the content area (empty hides it).
  void set_text(const QString& text);
  QString text() const;

  // Where callers put their own widgets.
  QWidget* content() const { return content_; }
  QVBoxLayout* content_layout() const { return content_layout_; }

  QPushButton* ok_button() const { return ok_; }
  // Shows the close control with `icon` (its tooltip and accessible name are "Close").
  QToolButton* show_close_control(const QIcon& icon);
  // The close control, or null when it was never shown.
  QToolButton* close_control() const { return close_; }
  // The dialog's own buttons in the order of the button row (OK last for a confirmation).
  QList<QPushButton*> own_buttons() const;
  // Puts `widget` at the left end of the button row (not one of the dialog's own buttons).
  // Freeing it takes it out of the row.
  void add_leading_widget(QWidget* widget);
  // Adds a button to the row, before the dialog's standard buttons; pressing it emits `custom_action(action)` and leaves the dialog
  // open.
  QPushButton* add_button(const QString& text, const QString& action);

  // Shows the dialog centred over the host. An empty size keeps the current size; the panel
  // never exceeds the host.
  void popup_centered(QSize size = QSize());
  // Closes without a notice.
  void hide_dialog();
  bool is_open() const { return isVisible(); }

  // Closes as by OK (emits `confirmed`) / as by cancel (emits `cancelled`). No effect when
  // the dialog is not open.
  void confirm();
  void cancel();

  // A dialog that decides itself when it may close (a form with unsaved changes): with a
  // handler set, the OK button, Escape and the close control call it (true for OK) instead of
  // closing, and the handler calls confirm() or cancel() when the dialog may go. Empty: they
  // close as usual.
  void set_close_handler(std::function<void(bool by_ok)> handler);

 signals:
  void about_to_popup();
  void confirmed();
  void cancelled();
  void custom_action(const QString& action);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  QHBoxLayout* button_row() const { return buttons_; }

 private:
  void place();
  void close_with(bool ok);
  void request_close(bool by_ok);

  QPointer<QWidget> host_;
  QPointer<QWidget> backdrop_;
  QLabel* title_ = nullptr;
  QLabel* text_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* content_layout_ = nullptr;
  QHBoxLayout* title_row_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  QHBoxLayout* leading_ = nullptr;
  QPushButton* ok_ = nullptr;
  QToolButton* close_ = nullptr;
  std::function<void(bool)> close_handler_;
};
