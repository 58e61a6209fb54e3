#pragma once
// professional_greetings: while the player walks the campus, a professional who comes close
// and has the player in sight offers a greeting. A small panel near the top of the window shows
// it with "Talk" and "Dismiss"; the professional turns to the player, steps closer and waves,
// and the greeting is spoken (professional_voice). Talking is optional: the offer goes away by
// itself and the player can walk on.
//
// The controller creates it once, after the chat dialog (whose conversation_ended it connects),
// and calls start() (builds the panel); its frame step is process(dt). The panel is a child of
// the controller named "FriendlyProfessionalGreeting", laid out at the top centre.
//
// The state machine, once per frame:
//   blocked (any dialog, menu or screen of the blocking set, not the hub, an area overview, XR):
//     any offer is withdrawn with the voice stopped; nothing else happens.
//   re-arm: a greeted professional farther than REARM_DISTANCE from the player may be offered
//     again; greeted professionals that no longer exist are forgotten (a rebuilt walker is a
//     new one and is greeted again).
//   offer up: it ends when the professional is no longer reachable within LEAVE_DISTANCE, or
//     after OFFER_SECONDS once its spoken greeting is over. No search runs meanwhile.
//   idle: after the quiet time, every SCAN_PERIOD the nearest free professional nearer than
//     GREET_DISTANCE and reachable is offered.
// Reachable: in the scene and visible, at most HEIGHT_LIMIT above or below the player, within
// the distance, and a ray at SIGHT_HEIGHT above both (solid and sight-blocking bodies, neither
// body itself) meets nothing. A seated player counts at the seated body's place.
//
// Every end of an offer (and every chat, and its end) marks the professional greeted and starts
// a quiet second; travel sets `quiet_remaining` to 3 s after a teleport. Walkers are held only
// weakly: they are freed whenever the exhibit tree is rebuilt.
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector3D>

class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;
class campus_walker;
class world_app;

class professional_greetings : public QObject {
  Q_OBJECT
  Q_PROPERTY(double quiet_remaining MEMBER quiet_remaining)

 public:
  static constexpr const char* NODE_NAME = "ProfessionalGreetings";
  static constexpr const char* PANEL_NAME = "FriendlyProfessionalGreeting";
  static constexpr float GREET_DISTANCE = 2.2f;
  static constexpr float LEAVE_DISTANCE = 2.6f;
  static constexpr float REARM_DISTANCE = LEAVE_DISTANCE;
  static constexpr double OFFER_SECONDS = 2.0;
  static constexpr double SCAN_PERIOD = 0.15;
  static constexpr double QUIET_AFTER_OFFER = 1.0;
  static constexpr float HEIGHT_LIMIT = 0.8f;
  static constexpr float SIGHT_HEIGHT = 1.2f;
  static constexpr quint32 SIGHT_MASK = 1 | 2;  // solid and sight-blocking bodies
  static constexpr int PANEL_WIDTH = 560;
  static constexpr int PANEL_TOP = 112;
  static constexpr int PANEL_BOTTOM = 260;

  explicit professional_greetings(world_app& app);
  ~professional_greetings() override;

  bool enabled = true;  // false under "--test-mode"
  world_app& app;
  QPointer<campus_walker> current;
  QWidget* panel = nullptr;
  QLabel* message = nullptr;
  QPushButton* talk_button = nullptr;
  QPushButton* leave_button = nullptr;
  QSet<quint64> must_leave;  // campus_walker::instance_id of greeted professionals
  double quiet_remaining = 0.0;
  double offer_remaining = 0.0;
  double scan_remaining = 0.0;

  // Builds the panel and connects the chat's conversation_ended. Once.
  void start();

  bool blocked() const;
  bool reachable(const campus_walker* actor, float radius) const;
  QVector3D player_position() const;
  void show_offer(campus_walker* actor);
  void mark_greeted(QObject* actor);
  Q_INVOKABLE void finish_offer(bool let_voice_finish);
  void dismiss();
  void accept_talk();
  // Before every chat the player opens, however it was started.
  void manual_talk(QObject* actor);
  void conversation_ended(QObject* actor);
  // The controller's early key handling: true when the key was taken (T on a shown offer).
  bool handle_key(const QKeyEvent* event);
  void layout_panel();

  // The offer's text for a professional.
  static QString offer_text(const QString& name, const QString& occupation);

  // Frame step.
  void process(double dt);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QObject* player_node() const;
  void stop_voice();

  bool started_ = false;
};
