/*
 * Builds the search dialog once and then only replaces its rows, so the query and the list outlast
 * a closing. Typing emits textChanged, which runs refresh_library; that asks the registry for
 * matches and gives each row a button holding its own copy of the id or name. A button either
 * enters the studio or reports that it is unavailable, and both routes go through leave() first so
 * the dialog is out of the way.
 */
#include "app/studio_library.h"

#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/menu_history.h"
#include "app/panel_kit.h"
#include "app/world_app.h"
#include "engine/ui/modal_dialog.h"
#include "engine/ui/scroll_column.h"
#include "models/exhibit_registry.h"
#include "world/player_body.h"
#include "world/world_view.h"

const QString studio_library::TITLE =
    QStringLiteral("Science & engineering library · functioning studios and scope roadmap");
const QString studio_library::PLACEHOLDER =
    QStringLiteral("Search science and engineering by subject, system or component");
const QString studio_library::NO_MATCH = QStringLiteral(
    "No active studio matches this search. The scope roadmap below lists planned subjects.");
const QString studio_library::SCOPE_BUTTON =
    QStringLiteral("View complete science & engineering scope");
const QString studio_library::DEVELOPMENT_BUTTON =
    QStringLiteral("Under development · Contact admin / Support");

studio_library::studio_library(world_app& app) : QObject(&app), app_(app) {
  setObjectName("StudioLibrary");
  dialog_ = new modal_dialog(&app, TITLE);
  dialog_->setObjectName("Library");
  dialog_->resize(WIDTH, HEIGHT);
  // Registers the dialog as a menu page, which is what gives it a place in the Back chain.
  app.make_menu_page(dialog_);

  library_search = new QLineEdit(dialog_->content());
  library_search->setObjectName("LibrarySearch");
  library_search->setPlaceholderText(PLACEHOLDER);
  QFont font = library_search->font();
  font.setPixelSize(app.text_size(world_app::MIN_TEXT_SIZE));
  library_search->setFont(font);
  library_search->setMinimumHeight(app.button_height());
  dialog_->content_layout()->addWidget(library_search);

  auto* scroll = new scroll_column(ROW_SPACING, dialog_->content());
  library_results = scroll->column();
  library_results->setObjectName("LibraryResults");
  rows_ = scroll->column_layout();
  // Keeps a short result list together at the top instead of spreading its rows over the full
  // height.
  rows_->setAlignment(Qt::AlignTop);
  dialog_->content_layout()->addWidget(scroll, 1);

  connect(library_search, &QLineEdit::textChanged, this, &studio_library::refresh_library);
  app.apply_size_conventions(dialog_);
  // The empty query fills the list for the first opening, since no textChanged has been emitted
  // yet. It must come after library_results and rows_ are set, because refresh_library uses both.
  refresh_library(QString());
}

void studio_library::refresh_library(const QString& query) {
  // The old rows go now; they are freed at the end of the event.
  while (QLayoutItem* item = rows_->takeAt(0)) {
    // takeAt only detaches the layout item; the widget is still a child of the list. Hiding it
    // removes it from view at once, while deleteLater postpones destruction until control is back
    // in the event loop. The item itself belongs to the caller and is deleted separately.
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  QWidget* list = library_results;
  // The query is trimmed and lowercased before matching, so " Gear " searches for "gear" and a
  // query of spaces equals an empty one.
  const QList<QVariantMap> matches = exhibit_registry::all_projects(query.trimmed().toLower());
  for (const QVariantMap& record : matches) {
    const QString id = record.value("id").toString();
    const QString name = record.value("name").toString();
    rows_->addWidget(app_.text(name + " · " + record.value("category").toString(), NAME_TEXT_SIZE,
                               list));
    rows_->addWidget(app_.text(record.value("status").toString() + " · " +
                                   record.value("model_type").toString() + "\n" +
                                   record.value("description").toString(),
                               world_app::MIN_TEXT_SIZE, list));
    // The choice rests on the exact status text "In development"; a record with any other status
    // gets an Enter button. The lambdas capture id and name by value because the record's locals
    // are gone when the button is clicked.
    QPushButton* open =
        record.value("status").toString() == QLatin1String("In development")
            ? app_.button(panel_kit::literal(DEVELOPMENT_BUTTON),
                          [this, name] { show_unavailable(name); }, list)
            : app_.button(panel_kit::literal("Enter " + name), [this, id] { enter(id); }, list);
    open->setObjectName("Open_" + id);
    rows_->addWidget(open);
  }
  if (matches.isEmpty()) rows_->addWidget(app_.text(NO_MATCH, world_app::MIN_TEXT_SIZE, list));
  QPushButton* scope = app_.button(panel_kit::literal(SCOPE_BUTTON), [this] { app_.show_scope(); }, list);
  scope->setObjectName("LibraryScope");
  rows_->addWidget(scope);
}

void studio_library::show_library() {
  if (app_.view && app_.view->explorer) app_.view->explorer->capture(false);
  // The touch layout takes 90 % of the controller's size instead of the fixed desktop size.
  dialog_->popup_centered(app_.mobile_ui ? app_.size() * 0.9 : QSize(WIDTH, HEIGHT));
  // Typing goes straight into the search (not on the touch layout, where focusing the field
  // would cover half the screen with the on-screen keyboard).
  if (!app_.mobile_ui) library_search->setFocus(Qt::PopupFocusReason);
}

void studio_library::leave() {
  menu_history::clear_history(dialog_);
  dialog_->hide_dialog();
}

void studio_library::enter(const QString& id) {
  leave();
  app_.enter_activity(id);
}

void studio_library::show_unavailable(const QString& name) {
  leave();
  QObject* missions = app_.guided_missions;
  // The lookup needs the normalized signature, with QString rather than const QString&, and finds
  // only methods known to the meta-object system. Without a missions object or such a method, the
  // toast below informs the player instead.
  if (missions && missions->metaObject()->indexOfMethod("show_unavailable(QString)") >= 0) {
    QMetaObject::invokeMethod(missions, "show_unavailable", Q_ARG(QString, name));
    return;
  }
  app_.show_toast(name + " is under development. There is no playable task for it yet.");
}
