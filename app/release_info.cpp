/*
 * Assembles the game's notice text from fixed paragraphs, packaged text files and a component
 * manifest. notice_parts collects the blocks in reading order and notice_text joins them with
 * blank lines. An empty platform or credit text is left out, and a manifest that does not load
 * ends the list early. The helpers turn values of the wrong type into empty ones, so the assembly
 * code mostly has to test for emptiness.
 */
#include "app/release_info.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

#include "app/maker_site.h"
#include "engine/core/config_file.h"
#include "engine/core/packaged_resources.h"

const QString release_info::MAKER = QStringLiteral("Quorvane");
const QString release_info::COMPONENTS = QStringLiteral("assets/licenses/components.cfg");
const QString release_info::PLATFORM_LICENSE = QStringLiteral("assets/licenses/platform.txt");
const QStringList release_info::CREDIT_FILES = {
    QStringLiteral("assets/CREDITS.txt"),
    QStringLiteral("assets/ui/CREDITS.txt"),
    QStringLiteral("assets/characters/realistic/CREDITS.txt"),
    QStringLiteral("assets/planets/CREDITS.txt"),
    QStringLiteral("assets/exhibits/CREDITS.txt"),
    QStringLiteral("assets/music/PROVENANCE.md"),
};
const QString release_info::DISCLAIMER = QStringLiteral(
    "Experiments are simplified educational models. Their explanations and supported formulas "
    "appear in the science notes for each exhibit.");
const QString release_info::MISSING_LICENSE =
    QStringLiteral("(The full text of this licence is not included in this copy of the game.)");

namespace {

// Limit passed for each packaged text and for the component manifest.
constexpr qint64 MAX_TEXT_BYTES = 1024 * 1024;

// A packaged text, or "" when it is missing or unreadable.
QString packaged_text(const QString& path) {
  const QVariantMap r = packaged_resources::read(path, MAX_TEXT_BYTES);
  if (r.contains("error")) return {};
  // A file holding only white space also comes back empty, so callers treat it like a missing one.
  return QString::fromUtf8(r.value("data").toByteArray()).trimmed();
}

// Our own credit texts are wrapped by hand for reading in an editor; in the About window the
// lines of a paragraph (or of a list item) are joined so that they wrap to its width. Blank
// lines, new list items, headings and table rows keep their breaks.
QString reflowed(const QString& text) {
  // A marker counts only when white space follows it: "- item" and "2) item" start a new line,
  // while "-5 degrees" continues the paragraph.
  static const QRegularExpression NEW_ITEM(QStringLiteral("^([-*#]\\s|\\d+[.)]\\s)"));
  QStringList lines;
  bool open = false;  // the last line may take more words
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    // A blank line or table row also closes the paragraph, so the next line starts afresh even
    // without a marker.
    if (line.isEmpty() || line.startsWith(QLatin1Char('|'))) {
      lines << line;
      open = false;
    } else if (open && !NEW_ITEM.match(line).hasMatch()) {
      // The lines "- red", "  and blue", "- green" become "- red and blue" and "- green". `open`
      // is set only after a line was added, so last() has an entry here.
      lines.last() += QLatin1Char(' ') + line;
    } else {
      lines << line;
      open = true;
    }
  }
  return lines.join(QLatin1Char('\n'));
}

QString text_of(const QVariantMap& m, const char* key) {
  const QVariant v = m.value(key);
  // Only a real string counts. A number stored as a name gives "", and the entry is then skipped
  // instead of being listed under its digits.
  return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

QVariantList list_of(const config_file& f, const QString& section) {
  const QVariant v = f.get_value(section, "list");
  // Anything other than a list gives an empty one, so the loops in notice_parts simply do not run.
  return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

QString publisher_block() {
  return QStringLiteral("Published by ") + release_info::MAKER + QLatin1Char('\n') +
         QStringLiteral("Web: ") + maker_site::origin() + QLatin1Char('\n') +
         QStringLiteral("Support: open ") + release_info::MAKER +
         QStringLiteral("'s support assistant Dovrin and choose Support.");
}

// These are statements to the player about network use and key storage; a change to the chat or
// the update check has to be reflected here.
QString privacy_paragraph() {
  return QStringLiteral(
      "Privacy: exploring offline, experiments, missions and the device's own speech use no AI "
      "credits. Talking with the AI professionals needs your ") +
         release_info::MAKER +
         QStringLiteral(
             " account access key and internet access; the key is held in memory only and never "
             "saved. Your online questions and the conversation context go to ") +
         release_info::MAKER +
         QStringLiteral(
             " and the AI provider it has configured. Automatic update checks report the app, "
             "your platform and the installed version, and the server receives your network "
             "address and client details, as with any web request.");
}

QString platform_line() {
  // qVersion() reports the Qt library loaded at run time, which can differ from the one the game
  // was compiled against.
  return QStringLiteral("Platform: Qt ") + QString::fromLatin1(qVersion()) + QStringLiteral(" on ") +
         QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::currentCpuArchitecture() +
         QLatin1Char(')');
}

}  // namespace

QStringList release_info::notice_parts() {
  QStringList parts;
  // The version macro must expand to a string literal, because QStringLiteral accepts nothing
  // else.
  parts << QStringLiteral("Vantorel ") + QStringLiteral(VANTOREL_APP_VERSION);
  parts << publisher_block();
  parts << privacy_paragraph();
  parts << DISCLAIMER;
  parts << platform_line();
  const QString platform_license = packaged_text(PLATFORM_LICENSE);
  if (!platform_license.isEmpty()) parts << reflowed(platform_license);

  for (const QString& path : CREDIT_FILES) {
    const QString text = packaged_text(path);
    // The path serves as the block's heading, so the player sees it exactly as written in
    // CREDIT_FILES.
    if (!text.isEmpty()) parts << path + QLatin1Char('\n') + reflowed(text);
  }

  config_file components;
  const QString file = packaged_resources::find(COMPONENTS);
  // Success is an empty "error" value. On failure the blocks gathered so far are still returned.
  if (file.isEmpty() || !components.load(file, MAX_TEXT_BYTES).value("error").toString().isEmpty())
    return parts;
  for (const QVariant& entry : list_of(components, "components")) {
    const QVariantMap c = entry.toMap();
    const QString name = text_of(c, "name");
    if (name.isEmpty()) continue;
    // Added before the pieces are read, so a component without credits or licences is still named.
    parts << name;
    for (const QVariant& piece_entry : c.value("pieces").toList()) {
      const QVariantMap piece = piece_entry.toMap();
      QStringList lines;
      for (const QVariant& line : piece.value("credit").toList())
        if (line.typeId() == QMetaType::QString) lines << line.toString();
      const QString license = text_of(piece, "license");
      if (!license.isEmpty()) lines << QStringLiteral("License: ") + license;
      // A piece with neither credit lines nor a licence adds no block; an empty one would leave a
      // wider gap in the joined text.
      if (!lines.isEmpty()) parts << lines.join(QLatin1Char('\n'));
    }
  }
  for (const QVariant& entry : list_of(components, "licenses")) {
    const QVariantMap l = entry.toMap();
    const QString name = text_of(l, "name");
    if (name.isEmpty()) continue;
    const QString text = packaged_text(text_of(l, "file"));
    const QString id = text_of(l, "id");
    const QString heading = id.isEmpty() ? name : name + QStringLiteral(" (") + id + QLatin1Char(')');
    // Unlike the platform text and the credits, a licence text is not reflowed, so its line breaks
    // stay as packaged. When no text is available the heading stays, followed by the replacement
    // sentence.
    parts << heading + QLatin1Char('\n') + (text.isEmpty() ? MISSING_LICENSE : text);
  }
  return parts;
}

QString release_info::notice_text() { return notice_parts().join(QStringLiteral("\n\n")); }
