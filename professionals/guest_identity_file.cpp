/*
 * Each operation loads the file into a fresh config_file and touches only the token entry, so
 * nothing is cached between calls. An empty text from save() counts as success.
 */
#include "professionals/guest_identity_file.h"

#include <QFile>

#include "engine/core/config_file.h"
#include "engine/core/user_data.h"

namespace {

const QString SECTION = QStringLiteral("guest");
const QString KEY = QStringLiteral("token");
// The file holds one short token and perhaps a few small entries.
constexpr qint64 MAX_BYTES = 64 * 1024;

}  // namespace

guest_identity_file::guest_identity_file(QString file)
    : path_(file.isEmpty() ? user_data::path(QStringLiteral("vantorel_guest_identity.cfg"))
                           : std::move(file)) {}

QString guest_identity_file::read() const {
  config_file cfg;
  if (cfg.load(path_, MAX_BYTES).contains(QStringLiteral("error"))) return {};
  // A value of another type counts as no token instead of being converted to text.
  const QVariant token = cfg.get_value(SECTION, KEY, QString());
  return token.metaType().id() == QMetaType::QString ? token.toString() : QString();
}

bool guest_identity_file::write(const QString& token) const {
  config_file cfg;
  cfg.load(path_, MAX_BYTES);  // a missing or damaged file starts empty
  cfg.set_value(SECTION, KEY, token);
  return cfg.save(path_).isEmpty();
}

bool guest_identity_file::forget() const {
  config_file cfg;
  // A file that cannot be loaded is removed whole; one that is already missing counts as
  // forgotten.
  if (cfg.load(path_, MAX_BYTES).contains(QStringLiteral("error")))
    return !QFile::exists(path_) || QFile::remove(path_);
  cfg.erase_section_key(SECTION, KEY);
  // Emptied levels go too: a file holding only the token is deleted, one with another section is
  // saved again.
  if (cfg.section_keys(SECTION).isEmpty()) cfg.erase_section(SECTION);
  if (cfg.sections().isEmpty()) return QFile::remove(path_);
  return cfg.save(path_).isEmpty();
}

void guest_identity_file::load(std::function<void(const QString&)> done) {
  done(read());
}

void guest_identity_file::save(const QString& token, std::function<void(bool)> done) {
  done(write(token));
}
