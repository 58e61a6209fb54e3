#pragma once
// Keyboard access keys on the desktop: every visible, enabled button under this node's parent
// gets an Alt-based key combination, shown in square brackets after its label.
//
//   auto* keys = new desktop_shortcuts(app_root);    // named "DesktopShortcuts"
//   desktop_shortcuts::set_label(run_button, "Pause"); // relabel, keeping the key's hint
//
// Every 0.2 s of frame time the keys are given out again from scratch, in the order of the
// buttons in the interface tree (depth first, parents before children): Alt+1 … Alt+9,
// Alt+A … Alt+Z, then the same with Alt+Shift, then with Alt+Ctrl+Shift. Keys move to other
// buttons when buttons appear, hide or become disabled. Two buttons never share a key: once the
// 105 combinations are used up, further buttons get no key at all.
//
// Passed over (no key, any earlier hint removed): buttons that are hidden, in a hidden window,
// disabled or without a label, buttons behind an open in-window dialog (only the dialog in
// front is usable), and buttons whose label already ends with one of the game's single-key
// hints ("[H]", "[C]", "[G]", "[L]", "[Home]", "[V]", "[B]", "[O]", "[M]", "[T]"). A key pressed
// before the next refresh noticed a dialog that just opened does not reach a button behind it.
//
// Code that changes the label of a button that may carry a key calls set_label(); a label set
// with setText() directly is picked up at the next refresh as the new base label.
//
// The marks kept on each button: `access_base_label` (label without hint), `access_last_label`
// (the text last shown by this service) and `access_key` (the hint, e.g. "Alt+Shift+B").
//
// Timing: process(delta_s) is the frame step. Until the frame loop drives it, the node runs it
// from a timer of its own with the measured time; set_own_timer(false) stops that.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QObject>
#include <QStringList>
#include <QTimer>

class desktop_shortcuts : public QObject {
  Q_OBJECT

public:
  static constexpr const char* NODE_NAME = "DesktopShortcuts";
  static constexpr double REFRESH_S = 0.2;
  // Digits 1 to 9 (no 0), then A to Z.
  static constexpr const char* ALPHABET = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr int ALPHABET_SIZE = 35;
  // Alt, Alt+Shift and Alt+Ctrl+Shift over the alphabet.
  static constexpr int KEY_COUNT = 3 * ALPHABET_SIZE;
  static const QStringList GLOBAL_KEY_HINTS;

  explicit desktop_shortcuts(QObject* parent);

  // Changes the button's label while keeping its access-key hint.
  static void set_label(QAbstractButton* button, const QString& label);

  // The hint text and key combination of the index-th button that gets a key; an empty hint
  // and sequence from KEY_COUNT on.
  static QString hint_for_index(int index);
  static QKeySequence key_for_index(int index);

  // Frame step: counts down by `delta_s` and refreshes when the countdown runs out.
  void process(double delta_s);
  // Gives out the keys now.
  void refresh();

  void set_own_timer(bool on);
  bool own_timer() const { return timer_.isActive(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QTimer timer_;
  QElapsedTimer clock_;
  double countdown_s_ = 0.0;
};
