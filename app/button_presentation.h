#pragma once
// Gives every button, dialog and popup menu of the game its icon and its wording.
//
// One instance lives for the whole run, created right after the application object and before
// any screen:
//
//   QApplication app(argc, argv);
//   button_presentation presentation;
//
// It watches the whole interface tree: every button, modal dialog or popup menu added from then
// on is decorated once the current event has been handled (so that its creator has set its text
// first), and everything that already exists is decorated the same way at the start. Then:
// - a button gets the icon that its label names ("Save studio" the save icon, "Load studio" the
//   open icon; see ICON_GROUPS), unless it has an icon of its own or its label opens with a
//   pictogram of its own ("▶ Run", "Ⅱ Pause", "←"; a lone "+" or "−" is a word of the table); a
//   button labelled exactly "Close" reads "Back to game";
// - a dialog with a single OK button that reads "OK", or begins with "Close" or "Goodbye", and
//   is not part of a Back chain gets "Back to game" on that button;
// - a popup menu's items without an icon get the icon of their text.
// Left alone: check boxes, option buttons and toggle switches (no icon), buttons marked
// `icon_only` or `portrait_button`, confirmation dialogs, picture-only and link buttons.
// Every 0.4 s of frame time all tracked elements are decorated again, which catches labels
// changed later; freed elements drop out.
//
// Icons are the packaged images "assets/ui/<key>.svg"; a missing image gives no icon and no
// report. Timing: process(delta_s) is the frame step; until the frame loop drives it, the
// service runs it from a timer of its own with the measured time (set_own_timer(false) stops it).
#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QAbstractButton;

class button_presentation : public QObject {
  Q_OBJECT

public:
  static constexpr double REFRESH_S = 0.4;
  static constexpr int ICON_WIDTH = 22;
  static constexpr const char* FALLBACK_ICON = "action";
  // The 25 icon keys, each packaged as "assets/ui/<key>.svg".
  static const QStringList ICON_KEYS;

  struct icon_group {
    QString icon;
    QStringList words;
  };
  // Tried in this order, and within a group word by word; the first word found decides.
  static const QList<icon_group> ICON_GROUPS;

  explicit button_presentation(QObject* parent = nullptr);
  ~button_presentation() override;

  // The icon key that a label names (FALLBACK_ICON when none): the label is taken in lower
  // case without its access-key hint; a word matches as a whole word, optionally plural.
  static QString icon_key_for(const QString& label);
  // The loaded icon of a key (null when its image is missing).
  QIcon icon(const QString& key) const { return icons_.value(key); }
  QIcon icon_for(const QString& label) const { return icon(icon_key_for(label)); }

  // Decorates one element now (see above). Elements of other kinds are ignored.
  void decorate(QObject* element);
  // Decorates every tracked element again and drops the freed ones.
  void refresh();
  // Frame step: refreshes after every 0.4 s of accumulated frame time.
  void process(double delta_s);

  int tracked_count() const { return int(tracked_.size()); }

  void set_own_timer(bool on);
  bool own_timer() const { return timer_.isActive(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void schedule(QObject* element);
  void schedule_tree(QWidget* root);
  void flush_pending();
  void decorate_dialog(QWidget* dialog);
  void decorate_button(QAbstractButton* button);
  void decorate_menu(QWidget* menu);

  QHash<QString, QIcon> icons_;
  QList<QPointer<QObject>> tracked_;
  QList<QPointer<QObject>> pending_;
  bool flush_queued_ = false;
  double accumulator_s_ = 0.0;
  QTimer timer_;
  QElapsedTimer clock_;
};
