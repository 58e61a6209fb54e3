// Writes the fuzz targets' seed corpora and regression inputs, all made by the game's own
// writers and fixtures (no outside files):
//   fuzz_seeds <folder> [generated assets folder]
// into <folder>/corpus/<target>/ and <folder>/regressions/<target>/. The generated assets
// folder, when given, adds the wing model the build generates to the glTF seeds.
// Deterministic: running it again gives the same files.
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/config_file.h"
#include "engine/core/vec3.h"
#include "gltf_fixture.h"
#include "inventions/led_program.h"
#include "models/model_factory.h"
#include "models/science_notes.h"
#include "models/storage.h"
#include "models/studio_storage.h"
#include "world/character_profile.h"

namespace {

QString root;
int written = 0;

// Both kinds of file go through here. A failed mkpath shows up as a failed open, and a failed open
// or short write ends the program with status 1 rather than leaving a gap in the corpus. A
// repeated name overwrites the earlier file yet still counts in written.
void put(const QString& kind, const QString& target, const QString& name, const QByteArray& data) {
  const QString folder = root + "/" + kind + "/" + target;
  QDir().mkpath(folder);
  QFile f(folder + "/" + name);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) {
    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(f.fileName()));
    std::exit(1);
  }
  ++written;
}
void seed(const QString& target, const QString& name, const QByteArray& data) {
  put("corpus", target, name, data);
}
void regression(const QString& target, const QString& name, const QByteArray& data) {
  put("regressions", target, name, data);
}

// Gives empty bytes both for a file that cannot be opened and for an empty file; gltf_seeds relies
// on this to skip the wing model.
QByteArray file_text(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// --- config reader ---------------------------------------------------------------------------
void config_seeds() {
  const double inf = std::numeric_limits<double>::infinity();
  config_file every_kind;
  every_kind.set_value("", "top_level", true);
  every_kind.set_value("values", "nothing", QVariant());
  every_kind.set_value("values", "flag", false);
  // In size this is 2^53 + 1, the first whole number a double cannot hold, so a reader that went
  // through double would give back -9007199254740992.
  every_kind.set_value("values", "count", qint64(-9007199254740993LL));
  every_kind.set_value("values", "real", 0.1);
  every_kind.set_value("values", "negative_zero", -0.0);
  every_kind.set_value("values", "huge", 1e300);
  every_kind.set_value("values", "tiny", 5e-324);
  every_kind.set_value("values", "infinite", -inf);
  every_kind.set_value("values", "not_a_number", std::nan(""));
  every_kind.set_value("values", "text", QString::fromUtf8("Zoë \"Z\" \\ tab\there\nline ω 🚀"));
  every_kind.set_value("values", "position", QVariant::fromValue(vec3{1.5, -0.0, 2.25}));
  every_kind.set_value("nested", "list",
                       QVariantList{1, 2.5, "three", QVariantList{}, QVariantMap{{"k", "v"}}});
  every_kind.set_value("nested", "record",
                       QVariantMap{{"parameters", QVariantMap{{"speed_m_s", 12.0}}},
                                   {"elapsed_s", 3.25},
                                   {"history", QVariantList{0.0, 0.5, 1.0}}});
  // The bracket in the section name would close the header early if it were written unquoted.
  every_kind.set_value("odd name ]", "key with spaces", "quoted names");
  seed("config_reader", "every_kind.cfg", every_kind.to_text());

  config_file record;
  record.set_value("autosave", "version", qint64(1));
  record.set_value("autosave", "activity", "gravity");
  record.set_value("autosave", "progress", QVariantMap{{"gravity_opened", true}});
  record.set_value("autosave", "player_position", QVariant::fromValue(vec3{-2.3, 0, 8.6}));
  seed("config_reader", "autosave_like.cfg", record.to_text());

  // A hand-written layout: mixed line endings, both comment signs, a comment after a value, and a
  // list over several lines with a comma after its first item.
  seed("config_reader", "comments_and_blanks.cfg",
       "; a comment\n# another\n\n[music]\r\nvolume_db = -6.5 ; trailing\nplaylist=[\n  \"a.ogg\",\n"
       "  \"b.ogg\"\n]\n");

  QTemporaryDir dir;
  character_profile maya;
  maya.variant = "female";
  maya.profession = "botanist";
  maya.name = "Maya";
  maya.appearance = 3;
  const QString path = dir.filePath("player_character.cfg");
  maya.save(path);
  const QByteArray character = file_text(path);
  seed("config_reader", "player_character.cfg", character);

  // Damaged character files: a profile must still come out whole.
  QByteArray quote_lost = character;
  // Overwrites the byte just before the name, where the opening quote stands, so the closing quote
  // is left without a partner. The name must occur in the saved text, since indexOf gives -1 when
  // it does not.
  quote_lost[quote_lost.indexOf("Maya") - 1] = 'x';
  regression("config_reader", "character_quote_lost.cfg", quote_lost);
  QByteArray bad_byte = character;
  // 0xff occurs nowhere in valid UTF-8, so this one byte spoils the encoding without changing the
  // length.
  bad_byte[bad_byte.indexOf("botanist")] = char(0xff);
  regression("config_reader", "character_invalid_utf8.cfg", bad_byte);
  regression("config_reader", "character_header_only.cfg", "[character]\n");
  // The hex escape ends at the t because t is no hex digit; a letter from a to f in its place
  // would be read as part of the escape.
  regression("config_reader", "character_damaged_header.cfg",
             "[chara\x01ter]\nname=\"Maya\"\nappearance=42\n");
}

// --- studio and gear saves -------------------------------------------------------------------
void studio_seeds() {
  for (const QString& id : studio_storage::MODELS.keys()) {
    const simulation_ptr model = model_factory::make_model(id);
    model->resume();
    QVariantList history;
    for (int i = 0; i < 4; ++i) {
      model->step_simulation(0.25);
      // The QVariant around the inner list keeps a row together; appending a bare QVariantList
      // would splice its two numbers into history.
      history << QVariant(QVariantList{model->elapsed, 0.5 * i});
    }
    const QVariantMap ui = {{"time_scale", 1.0},
                            {"orbit_days_per_second", 8.0},
                            {"progress", QVariantMap{{id + "_opened", true}, {"hub_seen", false}}}};
    QString why;
    const QByteArray text = studio_storage::encode_state(id, model->serialize_state(), history, ui, &why);
    // A refusal from the encoder stops the whole run, so no seed is made from a state it would not
    // write.
    if (!why.isEmpty()) {
      std::fprintf(stderr, "fuzz_seeds: %s: %s\n", qPrintable(id), qPrintable(why));
      std::exit(1);
    }
    seed("studio_save", id + ".json", text);
  }
  // Short number forms that grow when written again, and a file that names another studio.
  regression("studio_save", "short_number_forms.json",
             R"({"version":1,"id":"orbits","state":{"parameters":{},"elapsed_s":1e9},)"
             R"("history":[[1e5,1e5],[1e9,1e-9]],"ui":{"time_scale":1E0,"progress":{}}})");
  regression("studio_save", "unknown_studio.json",
             R"({"version":1,"id":"robotics","state":{"parameters":{},"elapsed_s":0}})");
}

void gear_seeds() {
  const simulation_ptr model = model_factory::make_model("gears");
  model->resume();
  QVariantList history;
  for (int i = 0; i < 3; ++i) {
    model->step_simulation(0.5);
    history << model->measurements();
  }
  // The gear target restores its model from the "simulation" entry, so that key must match the one
  // it reads.
  const QVariantMap project = {{"version", 1},
                               {"project", "gears"},
                               {"simulation", model->serialize()},
                               {"history", history},
                               {"settings", QVariantMap{{"light_theme", true}, {"time_scale", 0.5}}},
                               {"progress", QVariantMap{{"gears_opened", true}}}};
  QString why;
  const QByteArray text = storage::encode_data(project, &why);
  if (!why.isEmpty()) {
    std::fprintf(stderr, "fuzz_seeds: gears: %s\n", qPrintable(why));
    std::exit(1);
  }
  seed("gear_save", "gear_project.json", text);
  // Compact output has no space after a colon, which the exact search below needs; if the pattern
  // is absent, replace changes nothing. 5e-1 is still 0.5, so only the spelling of the number
  // differs.
  QByteArray compact = QJsonDocument::fromJson(text).toJson(QJsonDocument::Compact);
  regression("gear_save", "compact_with_short_numbers.json",
             compact.replace("\"time_scale\":0.5", "\"time_scale\":5e-1"));
}

// --- glTF ------------------------------------------------------------------------------------
void gltf_seeds(const QString& generated) {
  seed("gltf_loader", "skinned_quad.gltf", gltf_fixture::skinned_quad());
  seed("gltf_loader", "textured_quad.gltf", gltf_fixture::textured_quad());
  seed("gltf_loader", "binary_quad.glb", gltf_fixture::binary_quad());
  if (!generated.isEmpty()) {
    // The wing is optional: without the generated folder, or when the file cannot be read, the
    // other glTF seeds are still written.
    const QByteArray wing = file_text(generated + "/assets/exhibits/aeronautics_wing.gltf");
    if (!wing.isEmpty()) seed("gltf_loader", "aeronautics_wing.gltf", wing);
  }
  for (const gltf_fixture::hostile_case& c : gltf_fixture::hostile_documents())
    regression("gltf_loader", c.name, c.data);
}

// --- expressions and markup ------------------------------------------------------------------
void expression_seeds() {
  const char* expressions[] = {
      "speed_m_s * 2 + x", "sin(x)^2 + cos(x)^2", "min(1, 2, speed_m_s)", "x > 0 ? 1 : -1",
      "sqrt(speed_m_s) / 3", "1e3 * (x - 2)", "sum(1, 2, 3) - avg(x, speed_m_s)", "-(-x)",
      "2^-3", "(1 + 2) * (3 + 4) / 5 % 2", "abs(x) + rint(2.5) + sign(x)", "_pi * speed_m_s^2",
  };
  int n = 0;
  // Numbers are padded to two digits, so the 12 entries become e00.txt to e11.txt; putting a new
  // one in the middle renames those after it.
  for (const char* e : expressions) seed("expression", QStringLiteral("e%1.txt").arg(n++, 2, 10, QChar('0')), e);
  // The length is given because a plain literal would end at the NUL: the 4 bytes are x, NUL, +
  // and 1.
  regression("expression", "embedded_nul.txt", QByteArray("x\0+1", 4));
  regression("expression", "assignment.txt", "speed_m_s = 7");
  regression("expression", "several_results.txt", "1, speed_m_s = 3");
}

void markup_seeds() {
  QStringList ids = science_notes::TITLES.keys();
  ids.sort();
  for (const QString& id : ids) {
    const QString note = science_notes::for_activity(id);
    if (!note.isEmpty()) seed("markup", id + ".txt", note.toUtf8());
  }
  // Besides the tags it holds raw HTML and quotes, which the markup target accepts back only as
  // escaped text.
  seed("markup", "every_tag.txt",
       "[font_size=26]Title[/font_size]\n[b]bold [url=https://example.org/a?b=1&c=2]link[/url][/b] "
       "see [url]mailto:help@example.org[/url] <b>&amp;</b> \"quoted\"");
  // Puts a quote and angle brackets in a link target, then adds a script link, a link within a
  // link, and font size 201, one past the top of the 1..200 range.
  regression("markup", "tags_inside_links.txt",
             "[url=https://example.org/\"><img src=x>]t[/url][url]javascript:alert(1)[/url]"
             "[url=https://a.example][url=https://b.example]x[/url][/url][b][font_size=201]y");
  regression("markup", "url_without_end.txt", QByteArray(3000, '[') + "[url][url][url=x" +
                                                   QByteArray(100, ']') + "[/b][/url]");
  QByteArray many;
  // Opens 8000 tags and closes none, while the markup target still expects a matching closing tag
  // for each one the converter emits.
  for (int i = 0; i < 4000; ++i) many += "[b][url=https://example.org]";
  regression("markup", "open_tags.txt", many);
}

// --- the 3D build screen's LED language and formula builder -------------------------------------
void led_program_seeds() {
  seed("led_program", "default.txt", led_program::DEFAULT_TEXT.toUtf8());
  seed("led_program", "compact.txt", "digitalWrite(13,HIGH)\ndelay(2000)\ndigitalWrite(13,LOW)\ndelay(0)");
  seed("led_program", "comments.txt",
       "// blink slowly\n\n  digitalWrite(13, HIGH);  \r\n// wait\ndelay(1500);\ndigitalWrite(13, LOW);\r\n"
       "delay(1500);\n");
  QByteArray sos;
  for (const int ms : {150, 150, 150, 450, 450, 450, 150, 150, 150})
    sos += "digitalWrite(13, HIGH);\ndelay(" + QByteArray::number(ms) + ");\ndigitalWrite(13, LOW);\ndelay(200);\n";
  seed("led_program", "sos.txt", sos);
  seed("led_program", "writes_only.txt", "digitalWrite(13, HIGH);\ndigitalWrite(13, LOW);\n");
  seed("led_program", "voided.txt", "digitalWrite(13, HIGH);\nanalogWrite(9, 128);\ndelay(10);\n");
  regression("led_program", "five_digit_delay.txt", "delay(00500);\n");
  // One millisecond past the 2 s that the target accepts as the longest wait.
  regression("led_program", "delay_over_limit.txt", "digitalWrite(13, HIGH);\ndelay(2001);\n");
  regression("led_program", "comment_after_code.txt", "digitalWrite(13, HIGH); // on\n");
  // A line is 11 letters with its line break, so 182 of them make 2002.
  regression("led_program", "over_2000_letters.txt", QByteArray("delay(10);\n").repeated(182));
  // Here 181 lines make 1991 letters and 9 spaces bring them to 2000; both counts must be redone
  // if led_program::MAX_TEXT changes.
  regression("led_program", "exactly_2000_letters.txt", QByteArray("delay(10);\n").repeated(181) + QByteArray(9, ' '));
  // These are the Arabic-Indic digits for 50. QChar::isDigit accepts them, so a digit check built
  // on it would let them through.
  regression("led_program", "non_ascii_digits.txt", QString::fromUtf8("delay(\u0665\u0660);\n").toUtf8());
}

// The formula builder's inputs: one byte for speed and time (its two halves, in half steps),
// then the formula.
void formula_builder_seeds() {
  // Puts the raw byte in front of the formula. For example, 0x64 has the halves 6 and 4, which are
  // 3 and 2 in half steps.
  const auto input = [](unsigned char fields, const QByteArray& text) { return char(fields) + text; };
  seed("formula_builder", "distance.txt", input(0x64, "speed * time"));
  seed("formula_builder", "number_sentence.txt", input(0x00, "2 + 3"));
  seed("formula_builder", "tower.txt", input(0x35, "(speed + 1) ^ 2 / time"));
  seed("formula_builder", "decimals.txt", input(0x22, "1.5 * time + .5 - speed"));
  seed("formula_builder", "negative.txt", input(0x11, "-speed + 10"));
  regression("formula_builder", "assignment.txt", input(0x44, "speed = 7"));
  regression("formula_builder", "two_results.txt", input(0x00, "1, 2"));
  // The 4 bytes are counted explicitly because of the NUL inside the literal; the leading zero
  // byte comes on top, making 5.
  regression("formula_builder", "embedded_nul.txt", input(0x00, QByteArray("2\0+3", 4)));
  regression("formula_builder", "function_call.txt", input(0x00, "sqrt(4)"));
  regression("formula_builder", "parser_constant.txt", input(0x00, "_pi * 2"));
  // The half 6 means 3, the value of time at which the divisor becomes zero.
  regression("formula_builder", "division_by_zero.txt", input(0x64, "speed / (time - 3)"));
  // The result lies beyond the largest double, about 1.8e308, so in double arithmetic it overflows
  // to infinity.
  regression("formula_builder", "overflow.txt", input(0x00, "10 ^ 400"));
  regression("formula_builder", "object_call.txt", input(0x00, "OS.execute(\"ls\")"));
  regression("formula_builder", "exponent_notation.txt", input(0x00, "1e3"));
  regression("formula_builder", "choice.txt", input(0x02, "speed ? 1 : 2"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder> [generated assets folder]\n");
    return 2;
  }
  root = QString::fromLocal8Bit(argv[1]);
  const QString generated = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir data_dir;
  // Has to come before the first writer runs, so that code which looks up this variable finds the
  // temporary folder.
  qputenv("VANTOREL_DATA_DIR", data_dir.path().toUtf8());
  // Clears both trees first so that files of renamed or dropped seeds do not linger. Anything
  // added there by hand goes too; the rest of root is left alone.
  for (const char* kind : {"corpus", "regressions"}) QDir(root + "/" + kind).removeRecursively();
  config_seeds();
  studio_seeds();
  gear_seeds();
  gltf_seeds(generated);
  expression_seeds();
  markup_seeds();
  led_program_seeds();
  formula_builder_seeds();
  std::printf("fuzz_seeds: wrote %d files under %s\n", written, qPrintable(root));
  return 0;
}
