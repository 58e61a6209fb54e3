// The sectioned key-value reader (preferences, the session record, the character file) and the
// character profile read from such a file.
// Properties: a file the reader accepts can be written again, and reading that text back gives
// the same sections, keys and values (reals bit for bit), and writing it again the same text;
// the character profile from any file, whole or damaged, holds only normalised values.
#include <QStringDecoder>

#include "engine/core/config_file.h"
#include "fuzz_target.h"
#include "world/character_identities.h"
#include "world/character_profile.h"

namespace {

bool same_contents(const config_file& a, const config_file& b) {
  if (a.sections() != b.sections()) return false;
  for (const QString& s : a.sections()) {
    if (a.section_keys(s) != b.section_keys(s)) return false;
    for (const QString& k : a.section_keys(s))
      if (!fuzz::same_value(a.get_value(s, k), b.get_value(s, k), fuzz::reals::bit_exact))
        return false;
  }
  return true;
}

void check_profile(const character_profile& p) {
  FUZZ_REQUIRE(p.variant == "male" || p.variant == "female");
  FUZZ_REQUIRE(character_identities::valid_profession(p.profession));
  FUZZ_REQUIRE(!p.name.isEmpty() && p.name.size() <= character_profile::NAME_MAX_LENGTH);
  FUZZ_REQUIRE(p.name == p.name.trimmed());
  FUZZ_REQUIRE(p.appearance >= 0 && p.appearance <= character_profile::APPEARANCE_MAX);
  FUZZ_REQUIRE(p.normalised() == p);
  FUZZ_REQUIRE(character_profile::from_map(p.to_map()) == p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  // The character file: any contents give a whole, normalised profile.
  check_profile(character_profile::from_file_text(bytes));

  if (!config_file::check_text(bytes).isEmpty()) return 0;
  config_file file;
  QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decode(bytes);
  FUZZ_REQUIRE(!decode.hasError());
  FUZZ_REQUIRE(!file.parse(text).contains("error"));

  QString why;
  const QByteArray written = file.to_text(&why);
  FUZZ_REQUIRE_WHY(why.isEmpty(), why);
  FUZZ_REQUIRE(config_file::check_text(written).isEmpty());
  config_file again;
  const QVariantMap reread = again.parse(QString::fromUtf8(written));
  FUZZ_REQUIRE_WHY(!reread.contains("error"), reread.value("error").toString());
  FUZZ_REQUIRE(same_contents(file, again));
  FUZZ_REQUIRE(again.to_text() == written);

  // A file that holds a character gives the same profile as the one it was read into.
  if (character_profile::check_record(file).isEmpty())
    FUZZ_REQUIRE(character_profile::from_file_text(bytes) == character_profile::from_config(file));
  return 0;
}
