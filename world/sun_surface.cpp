/*
 * Makes the Sun's material from a packaged shader text, handing back the caller's fallback when
 * there is no text to use.
 */
#include "world/sun_surface.h"

#include <QByteArray>
#include <utility>

#include "engine/core/packaged_resources.h"
#include "engine/render/shader_material.h"

QString sun_surface::fragment_code() {
  // The static is filled on the first call, and a failed read is kept too: an empty result stays
  // empty for the rest of the run.
  static const QString code = [] {
    const QVariantMap r = packaged_resources::read(QString::fromLatin1(SHADER_PATH), 256 * 1024);
    if (!r.contains("data")) return QString();
    return QString::fromUtf8(r.value("data").toByteArray()).trimmed();
  }();
  return code;
}

material_ptr sun_surface::material(material_ptr fallback) {
  return material_from_code(fragment_code(), std::move(fallback));
}

material_ptr sun_surface::material_from_code(const QString& fragment, material_ptr fallback) {
  if (fragment.trimmed().isEmpty()) return fallback;
  auto m = std::make_shared<shader_material>(QString(), fragment);
  m->name = QStringLiteral("illustrative_sun");
  return m;
}
