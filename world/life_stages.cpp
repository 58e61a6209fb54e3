/*
 * Builds the heart, molecule and plant exhibits through a stage_host and updates the moving ones
 * from model values. The builders store nodes in the host's moving parts, and the heart also fills
 * its flow paths; the present functions find them again by the same string keys, so a key must be
 * changed on both sides together. Each present call works out positions and sizes afresh from the
 * phase and inputs it is given, so calls may skip or repeat phases without drift. The molecule has
 * no moving parts and needs only its builder.
 */
#include "world/life_stages.h"

#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/primitive_mesh.h"
#include "models/heart_visual_model.h"
#include "models/molecule_data.h"
#include "world/exhibit_values.h"
#include "world/stage_host.h"

const char* const life_stages::ATOM_NOTE =
    "The coloured spheres and sticks are a symbolic model, not literal atom surfaces or electron "
    "paths. Bond lengths are normalised; the angles represent the documented idealised geometry.";

namespace {
QVector3D point_of(const heart_visual_model::exhibit_point& p) {
  return {float(p.x), float(p.y), float(p.z)};
}
bool is_ventricle(const QString& id) { return id == "rv" || id == "lv"; }
// The ventricles' resting scale, used both when they are built and as the base of each beat, so
// repeated beats do not add up.
const QVector3D VENTRICLE_SCALE(0.9f, 1.5f, 0.8f);
const QVector3D ATRIUM_SCALE(0.9f, 1.1f, 0.8f);
}  // namespace

void life_stages::build_heart(stage_host& host) {
  node3d* ex = host.exhibit_root();
  QVariantMap& moving = host.moving_parts();
  host.set_goal_distance(12.5f);
  host.set_goal_pitch(-0.08f);
  host.set_goal_target({0.8f, 0, 0});
  host.box(ex, {0, 0, -0.9f}, {8.6f, 8.4f, 0.15f}, "223c4b");

  for (const auto& chamber : heart_visual_model::CHAMBERS) {
    const QVector3D at = point_of(chamber.position);
    mesh_instance* s = host.sphere(ex, at, 0.7f, chamber.colour);
    s->set_scale(is_ventricle(chamber.id) ? VENTRICLE_SCALE : ATRIUM_SCALE);
    // The chamber id doubles as the moving part's key; present_heart looks up "rv" and "lv" to
    // make them beat.
    moving.insert(chamber.id, host.node_value(s));
    host.register_pickable(s, 0.8f, chamber.id, chamber.name, chamber.explanation);
    QString label = chamber.name.toUpper();
    // Puts each word on its own line, which keeps a chamber's label narrow.
    label.replace(QLatin1Char(' '), QLatin1Char('\n'));
    host.caption(ex, label, at + QVector3D(0, 0, 0.7f), "f2f2e8", 18);
  }

  host.box(ex, {0, 0, -0.1f}, {0.06f, 3.4f, 0.5f}, "d1a8ac");
  host.caption(ex, "LUNGS · GAS EXCHANGE", {0, 3.55f, 0}, "e1c7c9", 24);
  host.caption(ex, "BODY · OXYGEN DELIVERY", {0, -3.8f, 0}, "e1c7c9", 24);
  for (float x : {-0.35f, 0.35f}) {
    host.sphere(ex, {x, 3.0f, 0}, 0.4f, "ceabb2")->set_scale({0.7f, 1.0f, 0.4f});
  }
  host.box(ex, {0, -3.2f, -0.15f}, {1.6f, 0.4f, 0.25f}, "ba929a");

  QVariantList& paths = host.flow_paths();
  for (const auto& route : heart_visual_model::ROUTES) {
    QVariantList points;
    // Sums the same straight segments that present_heart walks along, so a distance scaled by this
    // length ends at the route's last point.
    double length = 0.0;
    for (size_t i = 0; i < route.points.size(); ++i) {
      const QVector3D b = point_of(route.points[i]);
      points.append(b);
      // The first point has no predecessor, so it is stored but draws no tube.
      if (i == 0) continue;
      const QVector3D a = point_of(route.points[i - 1]);
      length += double((b - a).length());
      host.tube(ex, a, b, 0.055f, route.colour);
      // A cylinder with one radius of 0 is a cone, used as an arrowhead showing the flow
      // direction. It sits 60% along the segment: from x 0 to x 2 that is x 1.2.
      mesh_instance* head = host.mesh(ex, primitive_mesh::cylinder(0.0f, 0.13f, 0.3f, 24),
                                      host.mat(route.colour, true), a + (b - a) * 0.6f);
      head->set_rotation(exhibit_values::up_to(b - a));
    }
    // front() requires each route to have at least one point.
    mesh_instance* tracer = host.sphere(ex, point_of(route.points.front()), 0.1f, "fff1bf");
    // present_heart reads these three keys back; the order of the paths also sets how far each
    // tracer is shifted in phase.
    paths.append(QVariantMap{{"points", points},
                             {"length", length},
                             {"particle", host.node_value(tracer)}});
  }

  host.caption(ex, "RIGHT HEART", {-2.5f, 2.2f, 0}, "85b4ef", 20);
  host.caption(ex, "LEFT HEART", {2.5f, 2.2f, 0}, "f4a0ad", 20);
}

void life_stages::present_heart(stage_host& host, const QVariantMap& values) {
  const double phase = exhibit_values::number(values, "cycle_phase", 0.0);
  const QVariantList& paths = host.flow_paths();
  for (int i = 0; i < paths.size(); ++i) {
    const QVariantMap path = paths.at(i).toMap();
    node3d* particle = host.node_of(path.value("particle"));
    const QVariantList points = path.value("points").toList();
    // A path whose tracer is gone or that has no points is skipped; the others still move.
    if (!particle || points.isEmpty()) continue;
    // Each path runs 0.13 of a cycle ahead of the one before it, so the tracers do not move in
    // step. At phase 0.25, path 2 is at 0.51 of its route, which is 5.1 along a length of 10.
    double d = exhibit_values::frac(phase + 0.13 * i) * path.value("length").toDouble();
    // The last point is the fallback when rounding leaves some distance over after the final
    // segment, and it is also the place of a tracer on a single-point path.
    QVector3D at = exhibit_values::vector(points.last());
    for (int k = 1; k < points.size(); ++k) {
      const QVector3D a = exhibit_values::vector(points.at(k - 1));
      const QVector3D b = exhibit_values::vector(points.at(k));
      const double segment = double((b - a).length());
      if (segment >= d) {
        // With segments of 4 and 6 and d 5.1, the first segment leaves 1.1, and the tracer stands
        // 1.1 / 6, about 0.18, along the second. Repeated points give a segment of 0, where
        // dividing would fail, so a is used.
        at = segment > 0.0 ? exhibit_values::lerp(a, b, d / segment) : a;
        break;
      }
      d -= segment;
    }
    particle->set_position(at);
  }
  // The ventricles shrink only in the first half of the cycle: at phase 0.25 the sine is 1 and the
  // pulse 0.94. In the second half the sine is negative, max turns it into 0 and the scale stays
  // at rest.
  const double pulse = 1.0 - 0.06 * std::max(0.0, std::sin(2.0 * std::numbers::pi * phase));
  for (const char* id : {"rv", "lv"}) {
    if (node3d* v = host.node_of(host.moving_parts().value(id))) {
      v->set_scale(VENTRICLE_SCALE * float(pulse));
    }
  }
}

QString life_stages::molecule_or_default(const QString& id) {
  // An empty record is how an unknown id shows itself, so such an id falls back to the default
  // molecule.
  return molecule_data::structure(id).isEmpty() ? QString::fromLatin1(DEFAULT_MOLECULE) : id;
}

void life_stages::build_molecule(stage_host& host, const QString& id) {
  node3d* ex = host.exhibit_root();
  host.set_goal_distance(9.0f);
  host.set_goal_pitch(-0.18f);
  host.set_goal_target({0.8f, 0, 0});
  // The id is resolved here too, so a caller may pass an unknown one and still get a full exhibit.
  const QVariantMap record = molecule_data::structure(molecule_or_default(id));

  host.cylinder(ex, {0, -2.2f, 0}, 3.2f, 0.25f, "263b52");
  host.ring(ex, {0, -2.05f, 0}, 3.0f, "7f9fe0");
  host.caption(ex, record.value("name").toString(), {0, 2.5f, 0}, "c1d4ff", 34);
  host.caption(ex,
               QString::fromUtf8("%1 · %2°")
                   .arg(record.value("geometry").toString())
                   .arg(record.value("angle_deg").toDouble(), 0, 'f', 1),
               {0, -1.65f, 0}, "dce2ea", 24);

  const QVariantList atoms = record.value("atoms").toList();
  // Bonds and atom spheres both get their places from here, so they share one scaling and the
  // tubes end at the sphere centres. An index outside the list gives the origin instead of reading
  // past the end.
  auto atom_position = [&](int index) {
    if (index < 0 || index >= atoms.size()) return QVector3D();
    return exhibit_values::vector(atoms.at(index).toList().value(1)) * ATOM_DISTANCE;
  };
  for (const QVariant& b : record.value("bonds").toList()) {
    // A bond is a list of two atom indices and a bond order; an entry of any other size is
    // skipped.
    const QVariantList bond = b.toList();
    if (bond.size() != 3) continue;
    const QVector3D a = atom_position(bond.at(0).toInt());
    const QVector3D c = atom_position(bond.at(1).toInt());
    // Order 2 is drawn as two thinner tubes, 0.09 above and below the line between the atoms. Any
    // other order gets one tube.
    if (bond.at(2).toInt() == 2) {
      for (float dy : {-0.09f, 0.09f}) {
        host.tube(ex, a + QVector3D(0, dy, 0), c + QVector3D(0, dy, 0), 0.055f, "a5b5cd");
      }
    } else {
      host.tube(ex, a, c, 0.07f, "a5b5cd");
    }
  }
  for (int i = 0; i < atoms.size(); ++i) {
    const QString symbol = atoms.at(i).toList().value(0).toString();
    const QVariantMap element = molecule_data::ELEMENTS.value(symbol).toMap();
    // A symbol missing from the element table still gets a sphere, with radius 0.3 and a grey
    // colour.
    const float radius = float(element.value("radius", 0.3).toDouble());
    const QVector3D at = atom_position(i);
    mesh_instance* s = host.sphere(ex, at, radius, element.value("color", "cccccc").toString());
    // The label rises with the atom's size, keeping 0.25 of clearance: with radius 0.3 it stands
    // 0.55 above the centre.
    host.caption(ex, symbol, at + QVector3D(0, radius + 0.25f, 0), "f4f6ec", 30);
    // The atom's index is its pick id, so two atoms of the same element remain distinct.
    host.register_pickable(s, radius, QString::number(i),
                           element.value("name").toString() + QString::fromUtf8(" · ") + symbol,
                           QStringLiteral("Atomic number %1. ")
                                   .arg(element.value("number").toInt()) +
                               QString::fromUtf8(ATOM_NOTE));
  }
}

void life_stages::build_plant(stage_host& host) {
  node3d* ex = host.exhibit_root();
  QVariantMap& moving = host.moving_parts();
  host.set_goal_distance(12.0f);
  host.set_goal_pitch(-0.25f);
  host.set_goal_target({0.7f, 1.0f, 0});
  host.solid_pedestal(ex, 1.8f, "efc477", "79d9ff");
  host.cylinder(ex, {0, 0.48f, 0}, 0.82f, 0.4f, "80634c");
  mesh_instance* stem = host.tube(ex, {0, -0.9f, 0}, {0, 2.1f, 0}, 0.12f, "70ac72");
  host.register_pickable(stem, 0.5f, "stem", "Stem: xylem and phloem",
                         "Xylem carries water and dissolved minerals. Phloem transports sugars "
                         "from sources to sinks. Tracers show schematic routes, not measured "
                         "speed.");
  for (float x : {-0.9f, 0.9f}) {
    mesh_instance* leaf = host.sphere(ex, {x, 1.5f, 0}, 0.85f, "5ca878");
    leaf->set_scale({1.3f, 0.22f, 0.65f});
    // Both leaves carry the id "leaf" and the same text, so picking either one gives the same
    // explanation.
    host.register_pickable(leaf, 1.0f, "leaf", "Leaf: photosynthesis",
                           "Chloroplasts capture light. Light reactions use water and release "
                           "oxygen; the Calvin cycle uses carbon dioxide and chemical energy to "
                           "make sugar precursors.");
    // x * 0.8 / 0.9 turns the leaf offset of 0.9 into 0.8, so the two roots spread from the stem's
    // foot to x -0.8 and 0.8.
    host.tube(ex, {0, -0.9f, 0}, {x * 0.8f / 0.9f, -1.1f, 0}, 0.06f, "d6c394");
  }
  host.caption(ex, "LIGHT → LEAVES", {-2.0f, 3.0f, 0}, "efc477", 24);
  host.caption(ex, QString::fromUtf8("CO₂ → LEAF → O₂"), {1.1f, 2.5f, 0}, "dce2ea", 22);
  host.caption(ex, "ROOTS → WATER ↑ XYLEM", {0, -2.2f, 0.8f}, "79d9ff", 22);
  host.caption(ex, "SUGARS ↓ PHLOEM", {1.8f, 0, 0}, "efc477", 22);
  const std::pair<const char*, const char*> tracers[] = {
      {"water", "79d9ff"}, {"sugar", "efc477"}, {"oxygen", "e8efff"}};
  for (const auto& [key, colour] : tracers) {
    // The tracers wait at the origin until present_plant gives them a position and visibility.
    // Their keys must match the ones it uses.
    moving.insert(key, host.node_value(host.sphere(ex, {0, 0, 0}, 0.13f, colour)));
  }
  // The caption starts empty because its text depends on the rate, which present_plant fills in.
  moving.insert("plant_meter", host.node_value(host.caption(ex, QString(), {0, 3.8f, 0},
                                                            "dce2ea", 24)));
}

void life_stages::present_plant(stage_host& host, const QVariantMap& values) {
  const QVariantMap& moving = host.moving_parts();
  const double rate = exhibit_values::number(values, "rate", 0.0);
  const double phase = exhibit_values::number(values, "phase", 0.0);
  // At rate 0 the tracers are hidden, since nothing is flowing; their positions are still updated.
  const bool shown = rate > 0.0;
  using ev = exhibit_values;
  // Water climbs the stem while sugar descends on the other side, and oxygen drifts outwards. At
  // phase 0.25 water is at y -0.3, sugar at y 0.9 and oxygen at x 1.375.
  const std::pair<const char*, QVector3D> places[] = {
      {"water", {-0.16f, float(ev::lerp(-0.9, 1.5, phase)), 0.15f}},
      {"sugar", {0.16f, float(ev::lerp(1.5, -0.9, phase)), 0.15f}},
      {"oxygen", {float(ev::lerp(1.0, 2.5, phase)), 1.8f, 0}},
  };
  for (const auto& [key, at] : places) {
    if (node3d* n = host.node_of(moving.value(key))) {
      n->set_position(at);
      n->set_visible(shown);
    }
  }
  // The cast gives null when the part is absent or is not a label, and the text is then skipped.
  if (auto* meter = qobject_cast<label3d*>(host.node_of(moving.value("plant_meter")))) {
    // The rate is a fraction, so 0.42 reads as 42%. The limiting factor is appended instead of
    // being passed through the format string.
    meter->set_text(QString::asprintf("Relative rate %.0f%% · limiting: ", rate * 100.0) +
                    ev::text(values, "limiting"));
  }
}

void life_stages::present_biology_lab(stage_host& host, const QVariantMap& values) {
  using ev = exhibit_values;
  const QVariantMap& moving = host.moving_parts();
  const QVariantMap params = host.current_model_parameters();
  // The inputs come from the host's model parameters, while rate and phase further down come from
  // `values`. Clamping keeps the beam and tank within their full height and the caption within 0
  // to 100%.
  const double light = ev::clamp01(ev::number(params, "light", 0.0));
  const double water = ev::clamp01(ev::number(params, "water", 0.0));
  const double co2 = ev::clamp01(ev::number(params, "co2", 0.0));

  if (node3d* beam = host.node_of(moving.value("light_beam"))) {
    // The centre moves up by half the height, so the beam's foot stays at y 0.875: light 0.6 gives
    // height 0.75 and centre 1.25. The minimum of 0.02 keeps the height above zero even while the
    // beam is hidden.
    const float height = float(std::max(0.02, 1.25 * light));
    ev::fit_height(beam, height);
    QVector3D p = beam->position();
    p.setY(0.875f + height / 2);
    beam->set_position(p);
    beam->set_visible(light > 0.0);
  }
  if (auto* lamp = qobject_cast<mesh_instance*>(host.node_of(moving.value("light_lamp")))) {
    lamp->material_override = host.mat("efc477", light > 0.0);
  }
  if (node3d* tank = host.node_of(moving.value("water_tank"))) {
    // Works like the beam, with the bottom fixed at y 0.93: water 0.5 gives height 0.23 and centre
    // 1.045.
    const float height = float(std::max(0.03, 0.46 * water));
    ev::fit_height(tank, height);
    QVector3D p = tank->position();
    p.setY(0.93f + height / 2);
    tank->set_position(p);
    tank->set_visible(water > 0.0);
  }
  if (node3d* molecule = host.node_of(moving.value("co2_molecule"))) {
    molecule->set_visible(co2 > 0.0);
  }
  // The oxygen atoms are stored as a list under one key and are switched together with the
  // molecule. A missing key gives an empty list and the loop does nothing.
  for (const QVariant& atom : moving.value("co2_oxygen_atoms").toList()) {
    if (node3d* n = host.node_of(atom)) n->set_visible(co2 > 0.0);
  }

  const double rate = ev::number(values, "rate", 0.0);
  const double phase = ev::number(values, "phase", 0.0);
  // Water and sugar jump back to their start when the phase wraps, but oxygen bobs on a sine that
  // ends where it began. At phase 0.25 it is at its top, y 3.07.
  const std::pair<const char*, QVector3D> places[] = {
      {"water", {-0.2f, float(ev::lerp(1.65, 2.05, phase)), -2.4f}},
      {"sugar", {0.2f, float(ev::lerp(3.1, 1.8, phase)), -2.4f}},
      {"oxygen", {1.0f, float(2.85 + 0.22 * std::sin(2.0 * std::numbers::pi * phase)), -2.4f}},
  };
  for (const auto& [key, at] : places) {
    if (node3d* n = host.node_of(moving.value(key))) {
      n->set_position(at);
      n->set_visible(rate > 0.0);
    }
  }
  if (auto* caption = qobject_cast<label3d*>(host.node_of(moving.value("lab_rate")))) {
    caption->set_text(QString::asprintf("RELATIVE RATE · %.0f%%\nLIMITING · ", rate * 100.0) +
                      ev::text(values, "limiting").toUpper());
  }
  if (auto* caption = qobject_cast<label3d*>(host.node_of(moving.value("lab_inputs")))) {
    // These are the clamped inputs, so the caption agrees with what the beam and tank show.
    // asprintf reads its format as UTF-8, which lets the subscript in CO₂ through.
    caption->set_text(QString::asprintf("MODEL INPUTS · LIGHT %.0f%%   WATER %.0f%%   CO₂ %.0f%%",
                                        light * 100.0, water * 100.0, co2 * 100.0));
  }
}
