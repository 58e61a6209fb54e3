/*
 * Builds the walk-in biology lab as children of the view's exhibit node: a room with a bench, a
 * plant with its light, water and CO₂ props, a see-through leaf cell, a microscope, rows of
 * buttons and the text boards. Two channels link the scene to the rest of the program. Props and
 * labels that can change after the build are stored in view.moving under string keys, and whatever
 * can be selected is registered as a pickable with an action id. No button press is handled here
 * and no rate is computed; the two setters at the end find their boards again through view.moving.
 */
#include "world/biology_lab.h"

#include <algorithm>

#include "engine/render/point_light.h"
#include "engine/render/standard_material.h"
#include "world/world_view.h"

// The position in this list is the step number that set_biology_lab_lesson takes, 0 to 4. The
// texts name buttons by their labels (WATER LIMIT, CO₂ LIMIT, RUN), so a label changed in
// controls() has to change here too.
const QStringList biology_lab::LESSONS = {
    QStringLiteral("INVESTIGATION  ·  What limits photosynthesis?\n"
                   "Adjust light, water and CO₂: the lowest input limits this teaching model."),
    QStringLiteral("TRIAL 1  ·  Select WATER LIMIT, then RUN.\n"
                   "Watch the relative rate and the limiting resource named above the plant."),
    QStringLiteral("COMPARE  ·  Raise light while water stays low.\n"
                   "In this model the rate cannot rise above the water input."),
    QStringLiteral("TRIAL 2  ·  Select CO₂ LIMIT, then RUN.\n"
                   "Compare the rate and the limiting resource with Trial 1."),
    QStringLiteral("CONCLUSION  ·  Relative rate = min(light, water, CO₂).\n"
                   "This is a normalised teaching rule, not a prediction of plant growth."),
};
// Shared by every button that make_biology_lab_button creates; the cell parts and the microscope
// carry descriptions of their own.
const QString biology_lab::BUTTON_DESCRIPTION =
    QStringLiteral("Point a tracked controller at this lab control and press its trigger.");
const QString biology_lab::FIRST_MESSAGE = QStringLiteral("SELECT A SPECIMEN OR LAB CONTROL");

namespace {

// The boards wrap their lines inside the room (label image pixels at the caption size).
constexpr int BOARD_WRAP_PX = 760;

// Centre line of the bench. The slab is 3.0 deep, so it runs from z = -3.9 to -0.9.
constexpr float BENCH_Z = -2.4f;
// Puts the light, water and CO₂ buttons 0.6 in front of the bench's front edge at z = -0.9, on the
// doorway side.
constexpr float ROWS_Z = -0.3f;
// The text hangs well clear of the back wall, whose inner face is at z = -7 + 0.11 = -6.89.
constexpr float BOARD_Z = -5.65f;

QVector3D on_bench(float x, float y) { return QVector3D(x, y, BENCH_Z); }

// A part of the cell drawn at `alpha` opacity (its own material: the shared ones are opaque).
void see_through(mesh_instance* m, const QString& color, float alpha) {
  // Colours are passed around as bare hex digits. QColor reads hex only after a '#', and without
  // it the string would be looked up as a colour name and give an invalid colour.
  QColor c(QStringLiteral("#") + color);
  c.setAlphaF(alpha);
  auto material = standard_material::make(c, 0.0f, 0.6f);
  // The shells enclose the organelles, so a shadow from them would darken what they are meant to
  // reveal.
  material->cast_shadow = false;
  m->material_override = material;
}

void room(world_view& v, node3d* ex) {
  // Floor, walls with the doorway on +z, ceiling and guide strips.
  v.box(ex, {0, -0.18f, 0}, {14, 0.35f, 14}, "10253a");
  // Drawing and collision are separate calls that take the same centre and size. Floor and walls
  // need both, and a change to one must be made to the other or the player will meet a surface
  // that is not where it looks.
  v.solid_box({0, -0.18f, 0}, {14, 0.35f, 14});
  struct wall {
    QVector3D at, size;
  };
  // The last three entries form the doorway. The two front pieces cover x from -7 to -3 and from 3
  // to 7, and the lintel's underside is at 3.65 - 0.55 = 3.1, which leaves an opening 6 wide and
  // 3.1 high.
  const wall walls[] = {
      {{-7, 2.1f, 0}, {0.22f, 4.2f, 14}},    {{7, 2.1f, 0}, {0.22f, 4.2f, 14}},
      {{0, 2.1f, -7}, {14, 4.2f, 0.22f}},    {{-5, 2.1f, 7}, {4, 4.2f, 0.22f}},
      {{5, 2.1f, 7}, {4, 4.2f, 0.22f}},      {{0, 3.65f, 7}, {6, 1.1f, 0.22f}},
  };
  for (const wall& w : walls) {
    v.box(ex, w.at, w.size, "17344a");
    v.solid_box(w.at, w.size);
  }
  // The ceiling is drawn without a solid box. Its underside at 4.16 dips just below the wall tops
  // at 4.2, so no gap shows between them.
  v.box(ex, {0, 4.25f, 0}, {14, 0.18f, 14}, "0b1b2c");
  // The strips reach y = 0.01 while the floor's top is at -0.005; the small step keeps the two
  // surfaces from flickering through each other.
  for (float x : {-5.8f, 5.8f}) v.box(ex, {x, 0.0f, 0}, {0.06f, 0.02f, 13.6f}, "397080");
  for (float z : {-5.8f, 5.8f}) v.box(ex, {0, 0.0f, z}, {13.6f, 0.02f, 0.06f}, "397080");
  for (float x : {-4.6f, 4.6f}) {
    auto* l = new point_light(QStringLiteral("LabLight"), ex);
    l->set_position({x, 3.7f, -2.5f});
    l->colour = QColor(QStringLiteral("#8fdfff"));
    l->energy = 1.4f;
    l->range = 7.5f;
  }
  // The bench and the back-wall captions.
  v.box(ex, {0, 0.86f, BENCH_Z}, {9.2f, 0.16f, 3.0f}, "264454");
  // Each leg runs from 0 to 0.86 and so ends inside the slab, which starts at 0.78.
  for (float x : {-4.15f, 4.15f}) v.box(ex, {x, 0.43f, BENCH_Z}, {0.16f, 0.86f, 2.7f}, "426374");
  v.caption(ex, QStringLiteral("IMMERSIVE BIOLOGY LAB"), {0, 3.55f, -6.75f}, "efc477", 35);
  v.caption(ex,
            QStringLiteral("THYLAKOID: LIGHT + H₂O → O₂ + ATP/NADPH   ·   STROMA: CO₂ + ATP/NADPH → G3P"),
            {0, 3.0f, -6.73f}, "a9dce8", 15);
}

void specimen(world_view& v, node3d* ex) {
  v.solid_pedestal(ex, 1.15f, "efc477", "63e4ff", on_bench(0, 1.04f));
  v.cylinder(ex, on_bench(0, 1.62f), 0.48f, 0.42f, "80634c");
  v.box(ex, on_bench(0, 1.88f), {1.15f, 0.07f, 1.0f}, "44725d");
  v.tube(ex, on_bench(0, 1.72f), on_bench(0, 3.15f), 0.11f, "70ac72");
  struct leaf {
    float x, y;
    const char* color;
  };
  for (const leaf& l : {leaf{-0.72f, 2.55f, "5ca878"}, leaf{0.72f, 2.75f, "74bd83"},
                        leaf{-0.55f, 3.25f, "4e9b70"}, leaf{0.62f, 3.45f, "6ab77c"}}) {
    // A leaf is a sphere flattened to a fifth of its height. The sign of the roll follows the side
    // of the stem, so the outer tip is raised on both sides.
    mesh_instance* s = v.sphere(ex, on_bench(l.x, l.y), 0.48f, l.color);
    s->set_scale({1.35f, 0.2f, 0.7f});
    s->set_rotation_euler({0, 0, l.x < 0 ? -0.3f : 0.3f});
  }
  for (float x : {-0.55f, 0.55f}) v.tube(ex, on_bench(0, 1.68f), on_bench(x, 1.63f), 0.045f, "d6c394");
}

void resources(world_view& v, node3d* ex) {
  // This has to stay a reference: QVariantMap is a value type, and inserts into a copy would never
  // reach the view.
  QVariantMap& moving = v.moving;
  mesh_instance* lamp = v.cylinder(ex, on_bench(-2.65f, 2.25f), 0.28f, 0.12f, "efc477");
  moving.insert("light_lamp", world_view::node_value(lamp));
  v.ring(ex, on_bench(-2.65f, 2.17f), 0.31f, "ffd77b", 0.035f);
  mesh_instance* beam = v.box(ex, on_bench(-2.65f, 1.5f), {0.16f, 1.25f, 0.16f}, "efc477");
  beam->material_override = v.mat("efc477", true);
  moving.insert("light_beam", world_view::node_value(beam));
  // The tank is 0.46 high around y = 1.16, so its foot at 0.93 sinks slightly into the bench top
  // at 0.94 and does not float.
  mesh_instance* tank = v.cylinder(ex, on_bench(-1.45f, 1.16f), 0.2f, 0.46f, "35566b");
  moving.insert("water_tank", world_view::node_value(tank));
  v.tube(ex, on_bench(-1.45f, 1.41f), on_bench(-0.28f, 1.65f), 0.035f, "79d9ff");

  // The atoms and bonds are children placed in the molecule's own frame, with the carbon at its
  // origin, so moving or turning this one node carries them all.
  auto* molecule = new node3d(QStringLiteral("CO2Molecule"), ex);
  molecule->set_position(on_bench(2.2f, 2.38f));
  moving.insert("co2_molecule", world_view::node_value(molecule));
  v.sphere(molecule, {}, 0.2f, "59697b");
  QVariantList oxygens;
  for (float x : {-0.42f, 0.42f}) {
    oxygens << world_view::node_value(v.sphere(molecule, {x, 0, 0}, 0.16f, "e8797e"));
    v.tube(molecule, {}, {x, 0, 0}, 0.045f, "d1e0e9");
  }
  // This entry is a list, unlike the others, which hold one node each, so a reader has to unpack
  // it first. It is inserted after the loop because the map keeps the list as it stands at that
  // moment.
  moving.insert("co2_oxygen_atoms", oxygens);

  // The name captions stand just in front of their props, so the props do not hide them.
  v.caption(ex, QStringLiteral("LIGHT"), on_bench(-2.65f, 2.75f), "efc477", 18);
  v.caption(ex, QStringLiteral("WATER"), on_bench(-1.45f, 1.1f) + QVector3D(0, 0, 0.3f), "79d9ff", 18);
  v.caption(ex, QStringLiteral("CO₂"), on_bench(2.2f, 2.25f) + QVector3D(0, 0, 0.3f), "dce2ea", 18);
  v.caption(ex, QStringLiteral("O₂ + SUGAR"), on_bench(3.15f, 1.65f), "d8edce", 17);

  moving.insert("water", world_view::node_value(v.sphere(ex, on_bench(-0.2f, 1.75f), 0.075f, "79d9ff")));
  moving.insert("sugar", world_view::node_value(v.sphere(ex, on_bench(0.2f, 2.8f), 0.075f, "efc477")));
  moving.insert("oxygen", world_view::node_value(v.sphere(ex, on_bench(1.0f, 2.85f), 0.075f, "e8efff")));
  // The starting text is fixed, not calculated. It agrees with the inputs caption below it under
  // the lesson's rule: min(100, 100, 100) = 100. Whoever changes the inputs has to update both
  // labels.
  moving.insert("lab_rate", world_view::node_value(v.caption(
                                ex, QStringLiteral("RELATIVE RATE · 100%"), on_bench(0, 3.35f), "dce2ea", 22)));
  moving.insert("lab_inputs",
                world_view::node_value(v.caption(ex, QStringLiteral("LIGHT 100%   WATER 100%   CO₂ 100%"),
                                                 on_bench(0, 3.02f), "a9dce8", 16)));
}

// Everything in the cell is placed relative to the group. The cell wall point at (-0.63, -0.27,
// 0.42), for example, ends up at (2.72, 1.53, -1.98) in the exhibit's frame.
void cell(world_view& v, node3d* ex) {
  auto* group = new node3d(QStringLiteral("PlantCell"), ex);
  group->set_position(on_bench(3.35f, 1.8f));
  // The outer box is the cell wall and the next one the membrane, about 0.05 smaller on each side
  // so that they read as two layers. The membrane must stay the smaller one.
  see_through(v.box(group, {}, {1.45f, 0.82f, 0.9f}, "668a70"), "668a70", 0.28f);
  see_through(v.box(group, {}, {1.34f, 0.72f, 0.8f}, "65d5c1"), "65d5c1", 0.22f);
  mesh_instance* vacuole = v.sphere(group, {-0.03f, -0.02f, 0.02f}, 0.31f, "79bce0");
  vacuole->set_scale({1.35f, 0.75f, 0.75f});
  see_through(vacuole, "79bce0", 0.42f);
  // Named because the information point for this organelle is derived from it; moving the
  // organelle here moves its point too. The same holds for the chloroplast.
  const QVector3D nucleus(0.43f, 0.19f, 0.02f);
  v.sphere(group, nucleus, 0.14f, "b9a7ed");
  const QVector3D chloroplast(-0.48f, 0.2f, 0.16f);
  v.sphere(group, chloroplast, 0.12f, "74bd83")->set_scale({1.35f, 0.65f, 0.8f});

  struct part {
    const char* id;
    const char* title;
    float radius;
    QVector3D at;
    const char* description;
  };
  // The selection spheres are spaced so that none overlap. The closest pair, cell wall and
  // chloroplast, is about 0.51 apart while their radii add up to 0.32; keep that margin when
  // moving a point, or a ray could hit two parts at once.
  const part parts[] = {
      {"bio_info_cell_wall", "Plant cell · cell wall", 0.17f, {-0.63f, -0.27f, 0.42f},
       "The cellulose-rich wall lies outside the plasma membrane. It supports the cell and helps "
       "it resist expansion. This simplified diagram is not to scale."},
      {"bio_info_membrane", "Plant cell · plasma membrane", 0.16f, {0.63f, -0.27f, 0.4f},
       "The plasma membrane is just inside the cell wall and selectively regulates exchange "
       "between the cell and its surroundings."},
      {"bio_info_vacuole", "Plant cell · central vacuole", 0.16f, {-0.03f, -0.4f, 0.35f},
       "The large central vacuole stores water and solutes. Its contents contribute to turgor "
       "pressure that supports many plant tissues."},
      {"bio_info_nucleus", "Plant cell · nucleus", 0.15f, nucleus + QVector3D(0, 0, 0.12f),
       "The nucleus holds most of the cell's genetic material. The diagram places it near the "
       "cell edge because a large central vacuole fills the middle of many plant cells."},
      {"bio_info_chloroplast", "Plant cell · chloroplast", 0.15f,
       chloroplast + QVector3D(0, 0, 0.12f),
       "Chloroplasts contain chlorophyll. Light reactions in the thylakoid membranes make ATP "
       "and NADPH and release oxygen from water; carbon fixation happens in the stroma."},
  };
  for (const part& p : parts) {
    // The point is a bare node with nothing drawn, and its id serves as both node name and action
    // id. Titles go through fromUtf8 because they contain "·", which fromLatin1 would turn into
    // two wrong characters; the ids are plain ASCII.
    auto* point = new node3d(QString::fromLatin1(p.id), group);
    point->set_position(p.at);
    v.register_pickable(point, p.radius, QString::fromLatin1(p.id), QString::fromUtf8(p.title),
                        QString::fromUtf8(p.description));
  }
  v.caption(ex, QStringLiteral("LEAF CELL · SELECT WALL, MEMBRANE, VACUOLE OR ORGANELLE"),
            on_bench(3.35f, 2.48f), "a9dce8", 12);
}

void microscope(world_view& v, node3d* ex) {
  // Only the base, pillar, barrel and selection point follow this value. The slanted arm and the
  // part at its upper end have their own x numbers and must be shifted along with it.
  const float x = -3.75f;
  v.cylinder(ex, on_bench(x, 1.05f), 0.42f, 0.12f, "8497a3");
  v.box(ex, on_bench(x, 1.25f), {0.16f, 0.38f, 0.16f}, "8497a3");
  v.cylinder(ex, on_bench(x, 1.62f), 0.12f, 0.65f, "b9c8cf")->set_rotation_euler({0, 0, -0.32f});
  v.tube(ex, on_bench(-3.72f, 1.38f), on_bench(-3.48f, 1.88f), 0.09f, "637b89");
  v.cylinder(ex, on_bench(-3.48f, 1.94f), 0.12f, 0.22f, "63e4ff");
  auto* point = new node3d(QStringLiteral("bio_info_microscope"), ex);
  point->set_position(on_bench(x, 1.4f));
  v.register_pickable(point, 0.72f, QStringLiteral("bio_info_microscope"),
                      QStringLiteral("Microscope · specimen station"),
                      QStringLiteral("This teaching microscope is a visual prop. Select the plant "
                                     "cell and its parts to learn their roles; there is no live "
                                     "optical simulation."));
}

void controls(world_view& v, node3d* ex) {
  struct row {
    const char* name;
    const char* key;
    float x;
    const char* color;
  };
  // The name is what people read and the key is what goes into the action ids, so the key stays
  // plain ASCII. The row "CO₂" with key "co2" yields lab_co2_down at x = 2.25 and lab_co2_up at x
  // = 3.35.
  for (const row& r : {row{"LIGHT", "light", -2.8f, "efc477"}, row{"WATER", "water", 0.0f, "79d9ff"},
                       row{"CO₂", "co2", 2.8f, "dce2ea"}}) {
    const QString name = QString::fromUtf8(r.name);
    const QString key = QString::fromLatin1(r.key);
    v.caption(ex, name + QStringLiteral(" · - / +"), {r.x, 1.65f, ROWS_Z}, r.color, 18);
    biology_lab::make_biology_lab_button(v, {r.x - 0.55f, 1.18f, ROWS_Z}, QStringLiteral("−"),
                                         "lab_" + key + "_down", name + " down", "ef8590");
    biology_lab::make_biology_lab_button(v, {r.x + 0.55f, 1.18f, ROWS_Z}, QStringLiteral("+"),
                                         "lab_" + key + "_up", name + " up", r.color);
  }
  struct trial {
    const char* label;
    const char* id;
    const char* title;
    float x, z;
    const char* color;
  };
  // Entries with z = -0.3 line up with the input buttons; those with z = 0.65 form a second row
  // nearer the doorway.
  const trial trials[] = {
      {"RUN / PAUSE", "lab_run", "Run or pause the experiment", 4.9f, -0.3f, "63e4ff"},
      {"RESET", "lab_reset", "Reset the model", 4.9f, 0.65f, "efc477"},
      {"WATER LIMIT", "lab_water_challenge", "Set a water-limited trial", 3.25f, 0.65f, "79d9ff"},
      {"CO₂ LIMIT", "lab_co2_challenge", "Set a carbon-dioxide-limited trial", 1.35f, 0.65f,
       "b9a7ed"},
      {"NEXT LESSON", "lab_next_lesson", "Advance the guided experiment", -4.9f, -0.3f, "efc477"},
      {"MUSEUM", "lab_return", "Return to the museum", -4.9f, 0.65f, "63e4ff"},
  };
  for (const trial& t : trials)
    biology_lab::make_biology_lab_button(v, {t.x, 1.2f, t.z}, QString::fromUtf8(t.label),
                                         QString::fromLatin1(t.id), QString::fromUtf8(t.title),
                                         QString::fromLatin1(t.color));
}

void boards(world_view& v, node3d* ex) {
  // Created empty; the text comes from the set_biology_lab_lesson call further down, so the first
  // lesson is written by the same path as later ones.
  label3d* lesson = v.caption(ex, QString(), {0, 2.35f, BOARD_Z}, "e7f5ff", 19);
  lesson->set_width(BOARD_WRAP_PX);
  v.moving.insert("lab_lesson", world_view::node_value(lesson));
  label3d* message = v.caption(ex, biology_lab::FIRST_MESSAGE, {0, 1.45f, BOARD_Z}, "a9dce8", 15);
  message->set_width(BOARD_WRAP_PX);
  v.moving.insert("lab_message", world_view::node_value(message));
  v.caption(ex,
            QStringLiteral("KNOWLEDGE CHECK · THE OXYGEN GAS RELEASED IN PHOTOSYNTHESIS COMES FROM…"),
            {0, 0.95f, BOARD_Z}, "efc477", 13);
  struct answer {
    const char* label;
    const char* id;
    const char* title;
    float x;
    const char* color;
  };
  // All three answers are built alike, and nothing here marks the correct one; whoever handles the
  // action ids has to decide that.
  for (const answer& a : {answer{"WATER", "bio_quiz_water", "Answer: water", -2.4f, "79d9ff"},
                          answer{"CO₂", "bio_quiz_co2", "Answer: carbon dioxide", 0.0f, "dce2ea"},
                          answer{"LIGHT", "bio_quiz_light", "Answer: light", 2.4f, "efc477"}})
    biology_lab::make_biology_lab_button(v, {a.x, 0.48f, -5.2f}, QString::fromUtf8(a.label),
                                         QString::fromLatin1(a.id), QString::fromUtf8(a.title),
                                         QString::fromLatin1(a.color));
  // Must come after "lab_lesson" is stored in view.moving. Earlier, the setter would find no
  // board, return silently and leave it blank.
  biology_lab::set_biology_lab_lesson(v, 0);
  v.caption(ex,
            QStringLiteral("Point controller at a control · trigger selects · left stick moves · "
                           "right stick snap-turns"),
            {0, 0.5f, BOARD_Z}, "a9dce8", 14);
}

}  // namespace

// Only hands the view a function under the activity's name; no node is created until that function
// runs.
void biology_lab::install(world_view& view) {
  view.set_activity_builder(QStringLiteral("biology_lab"), &biology_lab::build_biology_lab);
}

void biology_lab::build_biology_lab(world_view& view) {
  view.goal_distance = 10.0f;
  view.goal_pitch = -0.15f;
  view.goal_target = QVector3D(0, 1.3f, -2.0f);
  // The sections receive this pointer, but make_biology_lab_button reads view.exhibit itself. Both
  // must be the same node for the whole build, or the buttons would hang under a different parent.
  node3d* ex = view.exhibit;
  room(view, ex);
  specimen(view, ex);
  resources(view, ex);
  cell(view, ex);
  microscope(view, ex);
  controls(view, ex);
  boards(view, ex);
}

void biology_lab::make_biology_lab_button(world_view& view, const QVector3D& at,
                                          const QString& label_text, const QString& action,
                                          const QString& title, const QString& color) {
  // The action id also names the node, as in "LabButton_lab_run", so ids should stay unique. The
  // group, not the face, is registered as the pickable, which keeps face, ring and caption
  // together as one control.
  auto* group = new node3d(QStringLiteral("LabButton_") + action, view.exhibit);
  group->set_position(at);
  mesh_instance* face = view.box(group, {}, {0.86f, 0.32f, 0.52f}, color);
  face->material_override = view.mat(color, true);
  view.ring(group, {0, -0.19f, 0}, 0.34f, color, 0.025f);
  view.caption(group, label_text, {0, 0.32f, 0}, "f5f8fa", 15);
  view.register_pickable(group, 0.72f, action, title, BUTTON_DESCRIPTION);
}

void biology_lab::set_biology_lab_lesson(world_view& view, int step_index) {
  // The cast gives null for a missing node or one that is not a label, so a call made while the
  // lab is not built does nothing.
  auto* board = qobject_cast<label3d*>(world_view::node_of(view.moving.value("lab_lesson")));
  if (!board) return;
  // Steps outside the list are held at its ends: -1 shows lesson 0, and 7 shows lesson 4, the
  // conclusion. It does not wrap round to the start. The int cast gives std::clamp three arguments
  // of one type, which it requires.
  board->set_text(LESSONS[std::clamp(step_index, 0, int(LESSONS.size()) - 1)]);
}

// Replaces the whole text and, like the lesson setter, does nothing without its board. Long
// messages wrap at the width set in boards().
void biology_lab::set_biology_lab_message(world_view& view, const QString& message) {
  auto* board = qobject_cast<label3d*>(world_view::node_of(view.moving.value("lab_message")));
  if (board) board->set_text(message);
}
