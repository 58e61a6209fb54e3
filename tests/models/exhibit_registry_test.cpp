/*
 * Checks the catalogue of exhibit records: the built-in entries and their order, text search,
 * validation, single registration and loading of JSON packages. The registry is reached through
 * static calls and keeps what is added for the rest of the process, so tests slice off the first
 * twelve records, filter by known ids or compare with a count taken beforehand. Tests that need
 * files use a fixture that puts a temporary resource root ahead of the usual ones. The last test
 * also depends on the scene registry, which it fills and then empties again.
 */
#include "engine/core/scene_registry.h"
#include "models/content_resources.h"
#include "models/exhibit_registry.h"
#include "models/model_factory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <ostream>

// GoogleTest finds this by argument lookup in the namespace of QString. Without it a failed
// comparison would print the string as a container of characters, which is hard to read.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Keeps the order of the records, so comparing the result checks order as well as content. A
// record without an id shows up as an empty string.
QStringList ids_of(const QList<QVariantMap>& records) {
  QStringList out;
  for (const QVariantMap& r : records) out << r.value("id").toString();
  return out;
}

// Serves both as the expected order and as the set of built-in ids when records added by other
// tests have to be filtered out.
const QStringList REGISTRY_ORDER = {"aeronautics", "earth_science", "galaxy", "plants",
                                    "robotics",    "circuit",       "solar",  "gears",
                                    "gravity",     "orbits",        "heart",  "molecules"};

// A packaged root of the test's own, searched before the game's roots, holding the files that
// records and packages name.
class registry_fixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    // The old value has to be read before it is overwritten. It is then appended after the
    // temporary root, so the usual resources can still be found while fixture files win.
    saved_dirs = qgetenv("VANTOREL_RESOURCE_DIRS");
    qputenv("VANTOREL_RESOURCE_DIRS", (root.path() + ":").toUtf8() + saved_dirs);
    put("fixtures/scene", "scene");
    put("fixtures/model.cpp", "model");
    put("fixtures/tests", "tests");
  }
  // Restores the search path before the temporary directory is deleted along with the fixture, so
  // later tests do not search a root that is gone.
  void TearDown() override { qputenv("VANTOREL_RESOURCE_DIRS", saved_dirs); }

  // The parent directory is created first because QFile does not create it. A failed assertion
  // here returns from this helper, not from the test that called it.
  void put(const QString& name, const QByteArray& data) {
    QDir().mkpath(QFileInfo(root.filePath(name)).path());
    QFile f(root.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }

  // A valid record under `id` naming the fixture files.
  static QVariantMap record(const QString& id) {
    // Complete enough to pass validation unchanged, so a test can spoil one field and know that
    // the resulting message comes from it. The name includes the id, which lets a search pick out
    // a single fixture record.
    return {{"id", id},
            {"category", "Testing"},
            {"name", "Test studio " + id},
            {"description", "Checks the registry."},
            {"purpose", "Checks the registry."},
            {"scene_path", "fixtures/scene"},
            {"model_type", "Fixture"},
            {"model_script", "fixtures/model.cpp"},
            {"assumptions", "None."},
            {"limitations", "None."},
            {"status", "Functional"},
            {"validation_tests", "fixtures/tests"},
            {"principles", QVariantList{"Testing"}},
            {"parameters", QVariantList{"x"}},
            {"measurements", QVariantList{"y"}},
            {"references", QVariantList{"https://example.org/"}}};
  }

  void put_package(const QString& name, const QList<QVariantMap>& records) {
    QJsonArray array;
    for (const QVariantMap& r : records) array.append(QJsonObject::fromVariantMap(r));
    put(name, QJsonDocument(array).toJson(QJsonDocument::Compact));
  }

  // Owns the directory on disk and removes it when the fixture is destroyed.
  QTemporaryDir root;
  QByteArray saved_dirs;
};

} // namespace

TEST(exhibit_registry, built_in_records_in_registry_order) {
  const QList<QVariantMap> all = exhibit_registry::all_projects();
  // A lower bound, since other tests in the same process may already have added records. Added
  // records go to the end, so the first twelve stay the built-in ones.
  ASSERT_GE(all.size(), 12);
  EXPECT_EQ(ids_of(all.mid(0, 12)), REGISTRY_ORDER);
  // A query of nothing but blanks counts as no query.
  EXPECT_EQ(ids_of(exhibit_registry::all_projects("  \t ").mid(0, 12)), REGISTRY_ORDER);

  int references = 0;
  for (const QVariantMap& r : all.mid(0, 12)) {
    const QString id = r.value("id").toString();
    // Built-in records carry the same text under two names, and these pairs must not drift apart.
    EXPECT_EQ(r.value("category"), r.value("discipline")) << id.toStdString();
    EXPECT_EQ(r.value("description"), r.value("objective")) << id.toStdString();
    EXPECT_EQ(r.value("purpose"), r.value("objective")) << id.toStdString();
    EXPECT_EQ(r.value("model_type"), r.value("kind")) << id.toStdString();
    EXPECT_EQ(r.value("assumptions"), r.value("limitations")) << id.toStdString();
    EXPECT_EQ(r.value("validation_tests"), exhibit_registry::MODEL_TESTS);
    const QVariantList refs = r.value("references").toList();
    EXPECT_GE(refs.size(), 1);
    EXPECT_LE(refs.size(), 3);
    for (const QVariant& ref : refs) EXPECT_TRUE(ref.toString().startsWith("https://"));
    references += refs.size();
    const int principles = r.value("principles").toList().size();
    EXPECT_TRUE(principles >= 2 && principles <= 4) << id.toStdString();
  }
  // The range of one to three per record would let a lost reference pass; the fixed total does
  // not.
  EXPECT_EQ(references, 19);

  EXPECT_EQ(exhibit_registry::get_project("galaxy").value("scene_path"), "scenes/galaxy_studio");
  EXPECT_EQ(exhibit_registry::get_project("gears").value("scene_path"), "scenes/simulation_studio");
  EXPECT_EQ(exhibit_registry::get_project("gears").value("model_script"), "models/gear_model.cpp");
  EXPECT_EQ(exhibit_registry::get_project("gears").value("status"), "Functional");
  EXPECT_EQ(exhibit_registry::get_project("heart").value("status"), "Educational visualization");
  EXPECT_EQ(exhibit_registry::get_project("aeronautics").value("name"),
            "Aeronautics · wing force laboratory");
  // An unknown id gives an empty map, not an error, so callers can test with isEmpty.
  EXPECT_TRUE(exhibit_registry::get_project("nothing").isEmpty());
  EXPECT_TRUE(exhibit_registry::get_project("").isEmpty());
}

TEST(exhibit_registry, search_is_substring_and_case_insensitive) {
  struct search_case {
    const char* query;
    QStringList expected;  // among the built-in records
  };
  // The first query shows that outer blanks are dropped and case is ignored. Others match part of
  // a path or a measurement name, and results keep registry order.
  const search_case cases[] = {
      {"  KIRCHHOFF  ", {"circuit"}},
      {"astronomy", {"galaxy", "orbits"}},
      {"status", REGISTRY_ORDER},
      {"scenes/galaxy", {"galaxy"}},
      {"heart_rate_bpm", {"heart"}},
      {"no such words anywhere", {}},
  };
  for (const search_case& c : cases) {
    // The high limit keeps the result from being cut short before the filter below has removed
    // records that other tests registered, since those may match the query too.
    QStringList found = ids_of(exhibit_registry::all_projects(c.query, 10000));
    found.removeIf([](const QString& id) { return !REGISTRY_ORDER.contains(id); });
    EXPECT_EQ(found, c.expected) << c.query;
  }
  // A limit of zero or less gives an empty list and does not mean unlimited.
  EXPECT_TRUE(exhibit_registry::all_projects("", 0).isEmpty());
  EXPECT_TRUE(exhibit_registry::all_projects("", -5).isEmpty());
  EXPECT_EQ(ids_of(exhibit_registry::all_projects("", 3)),
            (QStringList{"aeronautics", "earth_science", "galaxy"}));
}

TEST(exhibit_registry, returned_records_are_copies) {
  // Edits are made to a plain field, to a nested list and to a record from a search. None may
  // reach the stored record, which is fetched again below.
  QVariantMap gears = exhibit_registry::get_project("gears");
  gears["name"] = "Changed";
  QVariantList principles = gears["principles"].toList();
  principles.clear();
  gears["principles"] = principles;
  QList<QVariantMap> all = exhibit_registry::all_projects("gears", 1);
  ASSERT_EQ(all.size(), 1);
  all[0]["status"] = "In development";
  const QVariantMap again = exhibit_registry::get_project("gears");
  EXPECT_EQ(again.value("name"), "Mechanical transmission");
  EXPECT_EQ(again.value("principles").toList().size(), 3);
  EXPECT_EQ(again.value("status"), "Functional");
}

TEST(exhibit_registry, scope_lists_seven_categories_and_36_topics) {
  ASSERT_EQ(exhibit_registry::SCOPE.size(), 7);
  int topics = 0;
  for (const auto& c : exhibit_registry::SCOPE) topics += c.topics.size();
  EXPECT_EQ(topics, 36);
  // The first and last entries are pinned as well, so a change of order at either end is noticed
  // even when the counts still add up.
  EXPECT_EQ(exhibit_registry::SCOPE.first().category, "Natural sciences");
  EXPECT_EQ(exhibit_registry::SCOPE.last().topics.last(), "Materials testing and properties");
}

TEST_F(registry_fixture, validation_reports_the_first_problem) {
  // The baseline must pass, otherwise the messages below could not be put down to the one altered
  // field.
  EXPECT_EQ(exhibit_registry::validate_project(record("fixture")), "");

  struct validation_case {
    const char* name;
    QString key;
    QVariant value;  // an invalid QVariant removes the key
    QString expected;
  };
  const QString id_message = "Project ID must be a lowercase identifier.";
  // Each case spoils one field. The id with a trailing line break matters because a pattern ending
  // in a dollar sign also matches just before a final newline. Blank text counts as missing, and a
  // path that leaves the resource root or is absolute gets the same message as an absent file.
  const validation_case cases[] = {
      {"missing id", "id", QVariant(), "Missing registry field: id"},
      {"blank name", "name", "   ", "Missing registry field: name"},
      {"number as status", "status", 3, "Missing registry field: status"},
      {"missing limitations", "limitations", QVariant(), "Missing registry field: limitations"},
      {"empty references", "references", QVariantList{}, "Missing registry list: references"},
      {"text as list", "parameters", "x", "Missing registry list: parameters"},
      {"blank principle", "principles", QVariantList{"Ohm", " "},
       "Registry lists must contain nonempty text."},
      {"number in list", "measurements", QVariantList{1}, "Registry lists must contain nonempty text."},
      {"capital id", "id", "Gears", id_message},
      {"trailing line break", "id", "gears\n", id_message},
      {"leading digit", "id", "1gears", id_message},
      {"dash", "id", "gear-lab", id_message},
      {"65 characters", "id", "a" + QString(64, 'b'), id_message},
      {"unknown status", "status", "Finished", "Unknown implementation status."},
      {"missing scene", "scene_path", "fixtures/none", "Registry scene/model resource does not exist."},
      {"escaping model", "model_script", "../fixtures/model.cpp",
       "Registry scene/model resource does not exist."},
      {"absolute model", "model_script", "/etc/passwd", "Registry scene/model resource does not exist."},
      {"missing tests", "validation_tests", QVariant(), "Functional entries require a bundled test resource."},
      {"absent tests file", "validation_tests", "fixtures/none",
       "Functional entries require a bundled test resource."},
  };
  for (const validation_case& c : cases) {
    QVariantMap r = record("fixture");
    if (c.value.isValid())
      r[c.key] = c.value;
    else
      r.remove(c.key);
    EXPECT_EQ(exhibit_registry::validate_project(r), c.expected) << c.name;
  }

  // One letter and 63 more make 64 characters, the longest id accepted; the table above refuses
  // 65.
  QVariantMap id64 = record("a" + QString(63, 'b'));
  EXPECT_EQ(exhibit_registry::validate_project(id64), "");
  QVariantMap visual = record("visual");
  // A test resource is required for the Functional status, so an entry still in development passes
  // without one.
  visual["status"] = "In development";
  visual.remove("validation_tests");
  visual.remove("tags");
  EXPECT_EQ(exhibit_registry::validate_project(visual), "");
}

TEST_F(registry_fixture, registration_adds_new_ids_only) {
  const int before = exhibit_registry::all_projects("", 10000).size();
  EXPECT_EQ(exhibit_registry::register_project(record("reg_one")), "");
  EXPECT_EQ(exhibit_registry::register_project(record("reg_one")), "Duplicate project ID.");
  // Valid apart from its id, which a built-in record already holds, so the refusal can come from
  // nothing else.
  QVariantMap clash = record("gears");
  EXPECT_EQ(exhibit_registry::register_project(clash), "Duplicate project ID.");
  EXPECT_EQ(exhibit_registry::register_project(record("gears\n")),
            "Project ID must be a lowercase identifier.");
  const QList<QVariantMap> after = exhibit_registry::all_projects("", 10000);
  // Of the four calls above one succeeds, so the count grows by exactly one and the new record is
  // last.
  ASSERT_EQ(after.size(), before + 1);
  EXPECT_EQ(after.last().value("id"), "reg_one");
  EXPECT_EQ(exhibit_registry::get_project("gears").value("name"), "Mechanical transmission");
  EXPECT_EQ(ids_of(exhibit_registry::all_projects("test studio reg_one")), QStringList{"reg_one"});
}

TEST_F(registry_fixture, packages_load_all_or_nothing) {
  put_package("fixtures/good.json", {record("pkg_a"), record("pkg_b")});
  // The third record repeats the first within the same file. The two that came before it must not
  // stay behind when the package is refused.
  put_package("fixtures/repeat.json", {record("rep_a"), record("rep_b"), record("rep_a")});
  QVariantMap bad = record("bad_b");
  bad["status"] = "Finished";
  put_package("fixtures/invalid.json", {record("bad_a"), bad});
  // A good record comes before the number 5, so this also shows that a valid start is not kept.
  put("fixtures/not_object.json",
      "[" + QJsonDocument(QJsonObject::fromVariantMap(record("obj_a"))).toJson() + ", 5]");
  put("fixtures/not_array.json", R"({"id": "x"})");
  put("fixtures/damaged.json", R"([{"id": )");
  // One byte over the limit of 4,000,000.
  put("fixtures/oversize.json", QByteArray(4000001, ' '));

  const int before = exhibit_registry::all_projects("", 10000).size();
  struct package_case {
    const char* path;
    QString expected;
  };
  const QString not_array = "Registry package must contain at most 10000 project records.";
  const QString outside = "Registry packages must be bundled project resources.";
  // The last three paths are refused for their form: one climbs out of the root, one contains a
  // climbing step although it would lead back to a good file, and one is empty.
  const package_case refused[] = {
      {"fixtures/repeat.json", "Duplicate project ID."},
      {"fixtures/invalid.json", "Unknown implementation status."},
      {"fixtures/not_object.json", "Invalid registry record."},
      {"fixtures/not_array.json", not_array},
      {"fixtures/damaged.json", not_array},
      {"fixtures/oversize.json", "Registry package is unreadable or too large."},
      {"fixtures/absent.json", "Registry package is unreadable or too large."},
      {"../fixtures/good.json", outside},
      {"fixtures/../fixtures/good.json", outside},
      {"", outside},
  };
  for (const package_case& c : refused)
    EXPECT_EQ(exhibit_registry::load_package(c.path), c.expected) << c.path;
  // The file exists inside a resource root, yet naming it by absolute path is refused.
  const QString absolute = root.filePath("fixtures/good.json");
  EXPECT_EQ(exhibit_registry::load_package(absolute), outside);
  // One count after all the refusals is enough to show that none of them left a record behind.
  EXPECT_EQ(exhibit_registry::all_projects("", 10000).size(), before);

  // The same file that was refused under other spellings loads by its plain relative path, so
  // those refusals were about the path and not the content.
  EXPECT_EQ(exhibit_registry::load_package("fixtures/good.json"), "");
  const QList<QVariantMap> after = exhibit_registry::all_projects("", 10000);
  ASSERT_EQ(after.size(), before + 2);
  EXPECT_EQ(ids_of(after.mid(before)), (QStringList{"pkg_a", "pkg_b"}));
  // Loading it again repeats ids already in the registry.
  EXPECT_EQ(exhibit_registry::load_package("fixtures/good.json"), "Duplicate project ID.");
}

TEST_F(registry_fixture, package_size_limits) {
  // 10,001 records are refused by count; exactly 4,000,000 bytes passes the size check.
  QByteArray many = "[";
  // Empty objects would fail validation as records, so getting the count message shows that the
  // count is checked before any record is. The file is about 30 kB, far below the size limit.
  for (int i = 0; i < 10001; ++i) many += i ? ",{}" : "{}";
  many += "]";
  put("fixtures/many.json", many);
  EXPECT_EQ(exhibit_registry::load_package("fixtures/many.json"),
            "Registry package must contain at most 10000 project records.");
  QByteArray padded = "[]";
  // Two bytes of array and 3,999,998 blanks make exactly 4,000,000. JSON allows blanks after the
  // value, and an empty package loads without adding anything.
  padded += QByteArray(4000000 - padded.size(), ' ');
  put("fixtures/padded.json", padded);
  EXPECT_EQ(exhibit_registry::load_package("fixtures/padded.json"), "");
}

TEST(exhibit_registry, records_name_the_real_files_of_their_models_and_tests) {
  EXPECT_TRUE(content_resources::exists(exhibit_registry::MODEL_TESTS));
  int models = 0;
  for (const QString& id : model_factory::activity_ids()) {
    const QVariantMap r = exhibit_registry::get_project(id);
    if (r.isEmpty()) continue;  // a factory id without a studio record of its own
    ++models;
    // Ties the path in the record to the factory's class name, so renaming a model class without
    // updating its record fails here.
    EXPECT_EQ(r.value("model_script").toString(),
              exhibit_registry::script_path(model_factory::class_name(id)));
    EXPECT_TRUE(content_resources::exists(r.value("model_script").toString())) << id.toStdString();
  }
  // Without this floor the test would also pass if the loop skipped every id.
  EXPECT_GE(models, 6);
}

TEST(exhibit_registry, built_in_records_validate_once_their_scenes_exist) {
  const QVariantMap gears = exhibit_registry::get_project("gears");
  // Has to run before the scenes are added below: at this point the record is refused because its
  // scene is unknown.
  EXPECT_EQ(exhibit_registry::validate_project(gears), "Registry scene/model resource does not exist.");
  // The factories return null, which is enough because validation needs the scene's name to be
  // registered, not a working scene.
  for (const char* scene : {"scenes/simulation_studio", "scenes/galaxy_studio"})
    scene_registry::add(scene, [] { return static_cast<QObject*>(nullptr); });
  for (const QVariantMap& r : exhibit_registry::all_projects("", 12)) {
    const QString script = r.value("model_script").toString();
    // A studio whose model source is not in this build yet cannot validate.
    const QString expected =
        content_resources::exists(script) ? "" : "Registry scene/model resource does not exist.";
    EXPECT_EQ(exhibit_registry::validate_project(r), expected) << r.value("id").toString().toStdString();
  }
  EXPECT_EQ(exhibit_registry::validate_project(gears), "");
  for (const char* scene : {"scenes/simulation_studio", "scenes/galaxy_studio"})
    scene_registry::remove(scene);
}
