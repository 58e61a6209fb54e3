/*
 * Takes widgets from the controller's and the panel kit's makers and adjusts them for the
 * inventions dialogs. Minimum heights are combined with std::max, so a maker's larger size is
 * kept.
 */
#include "inventions/workshop_style.h"

#include <QAbstractItemView>
#include <algorithm>

#include "app/panel_kit.h"
#include "app/world_app.h"

QLabel* workshop_style::line(world_app& app, const QString& text, int size, QWidget* parent) {
  QLabel* label = app.text(text, size, parent);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QPushButton* workshop_style::button(world_app& app, const QString& label,
                                    std::function<void()> action, QWidget* parent) {
  QPushButton* b = app.button(panel_kit::literal(label), std::move(action), parent);
  b->setMinimumHeight(std::max(b->minimumHeight(), BUTTON_HEIGHT));
  return b;
}

QComboBox* workshop_style::choice(const QStringList& items, world_app& app, QWidget* parent) {
  QComboBox* list = panel_kit::choice(items, 0, parent);
  list->setMinimumHeight(std::max(BUTTON_HEIGHT, app.button_height()));
  list->view()->setTextElideMode(Qt::ElideRight);
  set_font_size(list, app.text_size(world_app::MIN_TEXT_SIZE));
  return list;
}

void workshop_style::set_font_size(QWidget* w, int pixels) {
  // Starts from the widget's own font, so family and weight stay and only the size changes.
  QFont f = w->font();
  f.setPixelSize(pixels);
  w->setFont(f);
}
