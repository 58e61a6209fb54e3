/*
 * Fills one reusable modal dialog with reading pages. The guide, science and scope pages all go
 * through show_notes, which discards the previous scroll area and library button, builds a new
 * label and pops the dialog up. The guide therefore adds its button after that call, never before
 * it. Text size, touch layout, activity and library dialog are read from the controller when
 * needed rather than stored here.
 */
#include "app/notes_pages.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/menu_history.h"
#include "app/studio_notes.h"
#include "app/world_app.h"
#include "engine/ui/markup_label.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/scroll_column.h"
#include "engine/ui/system_browser.h"
#include "models/exhibit_registry.h"

const QString notes_pages::LIBRARY_BUTTON_NAME = QStringLiteral("GuideLibraryButton");
const QString notes_pages::LIBRARY_BUTTON_LABEL = QStringLiteral("Open searchable library");

// show_guide passes this text with markup on, so the bracketed tags become formatting and an
// opened tag needs its closing one. The keys and features it describes are handled elsewhere, so
// the wording has to be kept in step by hand.
const QString notes_pages::GUIDE = QStringLiteral(
    "[font_size=26]Kelmar + Simulation Studios[/font_size]\n\n"
    "[b]Explore[/b]\n"
    "Click an exhibit to open its studio. Click empty space or press Tab to walk with the "
    "mouse: W A S D or the arrow keys move, Shift runs and the mouse looks around. E enters the "
    "exhibit you face, even from across the room. Escape lets go of the mouse, and a second "
    "Escape leaves a studio. The eye button or V switches between first person, third person "
    "and the overview. The library (L) lists every studio, so each one can be opened from a "
    "list as well as by walking to it.\n\n"
    "[b]Studios[/b]\n"
    "Drag to orbit, middle-drag to pan and use the wheel to zoom. Run/Pause, Step and Reset "
    "control the model. Every studio states its assumptions and sources under \"Scientific "
    "notes & sources\". Objects in the gravity studio fall without air drag; the solar studio "
    "uses a simplified regulated DC bus and a battery that stores energy; the heart and the "
    "molecules are educational visualisations, not simulations.\n\n"
    "[b]Scope[/b]\n"
    "Natural sciences and applied engineering are both in scope: renewable, electrical, "
    "mechanical, civil, aerospace, robotics, agricultural, marine, chemical, computer and "
    "materials engineering. The library's roadmap lists subjects the game commits to; they are "
    "not empty projects waiting to be played.\n\n"
    "[b]Local data[/b]\n"
    "Gear saves stay compatible, and every other studio keeps its own validated save. Studio "
    "data and saves stay on this device. Two features go online, and both are optional: the AI "
    "mode of the professionals' chat, which talks to the AI service only once you connect it "
    "(without it the professionals answer offline), and the release check, whose automatic "
    "checks can be turned off.");

QString notes_pages::scope_page() {
  QString page = QStringLiteral(
      "[font_size=25]Vantorel · complete scope[/font_size]\n\n"
      "Natural sciences and applied engineering share one extensible studio architecture. The "
      "topics below are scope commitments, not completed simulations; the library marks the "
      "tested numerical models apart from the educational visualisations.\n");
  // Headings and topics follow the registry's order. The texts are inserted as they are into a
  // page shown with markup on, so a tag in a topic would be formatted, not displayed.
  for (const exhibit_registry::scope_category& category : exhibit_registry::SCOPE) {
    page += "\n[b]" + category.category + "[/b]\n";
    for (const QString& topic : category.topics) page += "• " + topic + "\n";
  }
  page += QStringLiteral(
      "\nThe photovoltaic studio covers the panel, the charge controller, the battery and the DC "
      "load; inverters, AC power, wind, hydro and solar thermal systems remain planned. No empty "
      "project scenes stand in for the roadmap.");
  return page;
}

namespace {

// Takes a widget out of the dialog now (nothing of the old page is found or drawn) and frees it
// at the end of the event (a button of it may be running the handler that asked).
void discard(QWidget* w) {
  w->hide();
  w->setParent(nullptr);
  w->deleteLater();
}

}  // namespace

// The controller becomes the QObject parent and so deletes this object. One dialog is built here
// and reused for every page.
notes_pages::notes_pages(world_app& app) : QObject(&app), app_(app) {
  setObjectName("NotesPages");
  link_opener = [](const QString& address) { return system_browser::open_url(address); };
  dialog_ = new modal_dialog(&app, world_app::NOTES_TITLE);
  dialog_->setObjectName("Details");
  dialog_->resize(WIDTH, HEIGHT);
  app.make_menu_page(dialog_);
  app.apply_size_conventions(dialog_);
}

void notes_pages::show_notes(const QString& value, bool use_bbcode, const QString& window_title) {
  dialog_->set_title(window_title);
  // Every scroll area under the dialog counts as old page content, so a permanent one added there
  // would vanish with the next page. findChildren returns a separate list, so detaching widgets
  // inside the loop does not disturb it.
  for (QScrollArea* old : dialog_->findChildren<QScrollArea*>()) discard(old);
  // The button belongs to the dialog rather than to the scroll area, so it needs its own removal;
  // otherwise it would stay on the page that follows the guide.
  if (auto* button = dialog_->findChild<QWidget*>(LIBRARY_BUTTON_NAME)) discard(button);

  auto* scroll = new scroll_column(0, dialog_->content());
  auto* label = new markup_label(value, use_bbcode, scroll->column());
  label->setObjectName("NotesText");
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  QFont font = label->font();
  font.setPixelSize(app_.text_size(world_app::MIN_TEXT_SIZE));
  label->setFont(font);
  // A failed hand-off changes nothing on screen.
  connect(label, &markup_label::link_clicked, this, [this](const QString& target) {
    // The opener is looked up at click time, so replacing it also affects a page already on
    // screen. When it is empty, links do nothing.
    if (link_opener) link_opener(target);
  });
  scroll->column_layout()->addWidget(label);
  // The stretch takes the leftover height, which keeps a short page at the top.
  scroll->column_layout()->addStretch(1);
  dialog_->content_layout()->addWidget(scroll);
  // The touch layout takes nine tenths of the controller's size: 800 by 600 gives 720 by 540.
  dialog_->popup_centered(app_.mobile_ui ? app_.size() * 0.9 : QSize(WIDTH, HEIGHT));
}

void notes_pages::show_guide() {
  show_notes(GUIDE, true, world_app::NOTES_TITLE);
  QPushButton* library = app_.button(
      LIBRARY_BUTTON_LABEL,
      [this] {
        menu_history::open(dialog_, app_.library_dialog, [this] { app_.show_library(); });
      },
      dialog_);
  // The next show_notes finds the button by this name in order to remove it.
  library->setObjectName(LIBRARY_BUTTON_NAME);
  dialog_->add_leading_widget(library);
}

void notes_pages::show_science() {
  show_notes(studio_notes::for_activity(app_.activity), true, world_app::NOTES_TITLE);
}

void notes_pages::show_scope() {
  // No way back to the library from here: its Back link (when it came from the guide) goes too.
  if (app_.library_dialog) {
    menu_history::clear_history(app_.library_dialog);
    // The cast is checked: a library dialog of another type has its history cleared but is not
    // hidden.
    if (auto* library = qobject_cast<modal_dialog*>(app_.library_dialog.data()))
      library->hide_dialog();
  }
  show_notes(scope_page(), true, world_app::NOTES_TITLE);
}
