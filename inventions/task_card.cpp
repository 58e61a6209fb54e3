/*
 * Builds the card's labels and buttons under one root frame and offers setters that act only on a
 * change. The setters suit being called every frame: `set_text` and `set_visible` compare with the
 * widget's present state, and `set_objective` remembers the last text and width so that it can
 * skip the line breaking. `set_objective` hands its shortened text to `set_text`, which also tells
 * the surrounding widgets that the height may differ.
 */
#include "inventions/task_card.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QVBoxLayout>

#include "app/flow_layout.h"
#include "app/world_app.h"
#include "inventions/workshop_style.h"
#include "professionals/ai_service_settings.h"

const QString task_card::SUPPORT_HINT_PREFIX = QStringLiteral("New tasks are in development. Contact admin: ");

namespace {

constexpr int CARD_TEXT = 15;

QPushButton* card_button(world_app& app, const QString& label, QWidget* parent) {
  auto* b = new QPushButton(label, parent);
  workshop_style::set_font_size(b, app.text_size(world_app::MIN_TEXT_SIZE));
  b->setMinimumHeight(std::max(workshop_style::BUTTON_HEIGHT, app.button_height()));
  b->setMinimumWidth(task_card::BUTTON_MIN_WIDTH);
  return b;
}

}  // namespace

task_card::task_card(world_app& app, QWidget* parent) {
  root = new QFrame(parent);
  root->setObjectName("MissionObjective");
  auto* column = new QVBoxLayout(root);
  column->setSpacing(6);
  column->setContentsMargins(0, 0, 0, 0);
  // Each call appends its label to the column, so the order of calls is the order on screen. That
  // is why the button row is added between the roadmap and the support hint.
  auto line = [&](int size) {
    QLabel* l = workshop_style::line(app, QString(), size, root);
    column->addWidget(l);
    return l;
  };
  title = line(CARD_TEXT);
  title->setObjectName("TaskTitle");
  title->setStyleSheet(QStringLiteral("color: #efc477; font-weight: bold;"));
  objective = line(CARD_TEXT);
  objective->setObjectName("TaskObjective");
  step = line(CARD_TEXT);
  step->setObjectName("TaskStep");
  progress = line(CARD_TEXT);
  progress->setObjectName("TaskProgress");
  roadmap = line(14);
  roadmap->setObjectName("TaskRoadmap");

  actions = new QWidget(root);
  actions->setObjectName("TaskActions");
  // The layout attaches itself to `actions`, and the loop below reaches it through
  // `actions->layout()`, so it has to exist before the buttons are added.
  new flow_layout(actions, 8);
  main = card_button(app, QStringLiteral("Start task"), actions);
  main->setObjectName("TaskMain");
  help = card_button(app, QStringLiteral("Help"), actions);
  help->setObjectName("TaskHelp");
  check = card_button(app, QStringLiteral("Check target"), actions);
  check->setObjectName("TaskCheck");
  submit = card_button(app, QStringLiteral("Finish task"), actions);
  submit->setObjectName("TaskFinish");
  retry = card_button(app, QStringLiteral("Try again"), actions);
  retry->setObjectName("TaskRetry");
  support = card_button(app, QStringLiteral("Contact admin / Support"), actions);
  support->setObjectName("TaskSupport");
  for (QPushButton* b : {main, help, check, submit, retry, support}) actions->layout()->addWidget(b);
  column->addWidget(actions);

  support_hint = line(CARD_TEXT);
  support_hint->setObjectName("TaskSupportHint");
  support_hint->setText(SUPPORT_HINT_PREFIX + ai_service_settings::bare_domain() + " → Dovrin → Support.");
}

void task_card::set_text(QLabel* label, const QString& text) {
  if (label->text() == text) return;
  label->setText(text);
  // A wrapped line changes the card's height for its width: the layouts holding the card drop
  // what they kept of its old height.
  for (QWidget* w = label->parentWidget(); w; w = w->parentWidget()) {
    // The walk includes the root frame and then stops. It finds the frame by the object name set
    // in the constructor, so the two strings must stay equal.
    w->updateGeometry();
    if (w->objectName() == QLatin1String("MissionObjective")) break;
  }
}

void task_card::set_visible(QWidget* w, bool on) {
  // `isVisibleTo` the parent ignores hidden ancestors. With plain `isVisible`, a card in a closed
  // dialog would look hidden throughout and `setVisible` would be called again each time.
  if (w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
}

void task_card::set_objective(const QString& text) {
  const int width = objective->width();
  // The width is part of the key because a resize moves the line breaks. The stored width starts
  // at -1, which no widget has, so the first call always goes through.
  if (text == objective_text_ && width == objective_width_) return;
  objective_text_ = text;
  objective_width_ = width;
  // Lay the text out at the label's width and keep at most MAX_OBJECTIVE_LINES lines.
  const QFontMetrics metrics(objective->font());
  QStringList kept;
  int lines = 0;
  bool cut = false;
  for (const QString& paragraph : text.split('\n')) {
    QTextLayout layout(paragraph, objective->font());
    layout.beginLayout();
    QStringList parts;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
      l.setLineWidth(std::max(40, width));
      // The limit is tested only once a further line exists, so a text of exactly 12 lines is not
      // cut. With paragraphs of 7, 5 and 2 lines, the first line of the third one sets `cut`.
      if (lines == MAX_OBJECTIVE_LINES) {
        cut = true;
        break;
      }
      parts << paragraph.mid(l.textStart(), l.textLength());
      ++lines;
    }
    layout.endLayout();
    // The pieces are joined without breaks, because the label wraps the text itself; only the
    // paragraphs' own breaks remain.
    kept << parts.join(QString());
    if (cut) break;
  }
  QString shown = kept.join('\n');
  // When the cut falls at the start of a paragraph, an empty piece was kept and the text ends in a
  // line break. Trimming puts the ellipsis right behind the last visible word.
  if (cut) shown = shown.trimmed() + QStringLiteral("…");
  set_text(objective, shown);
}
