/*
 * Keeps the wording of the mission lessons as one constant table keyed by invention kind, with a
 * single lookup on top. The table is built during static initialisation and never changes
 * afterwards, so lookups share no mutable state and need no set-up call. A caller passes a
 * mission's kind and gets back the paragraph to show, or an empty string when the kind has no row.
 * The quiz fields travel in the same rows, but the lookup doesn't return them.
 */
#include "inventions/mission_lessons.h"

// The keys are matched exactly, case included, so a key must be spelled as the mission's kind is.
// Each answer is a zero-based index into the choices beside it: in the circuit row 1 picks
// "decrease", so reordering choices means changing the number too. Adjacent literals join without
// a separator, which is why each piece but the last ends in a space. The worked figures are plain
// text and don't follow the simulators. The solar one is 200 W × 200/1000 × 0.95 = 38 W, leaving 2
// W of the 40 W lamp to the battery; if a model's formula changes, the sentence must be edited by
// hand.
const QMap<QString, mission_lessons::lesson> mission_lessons::LESSONS = {
    {"solar",
     {"Energy travels sunlight → panel → controller → battery and appliance. Drag the parts "
      "where you like, click a blue terminal, then click its matching terminal, and join all "
      "three paths through the controller; the appliance starts by itself once every pair is "
      "joined. Energy in Wh = power × hours, so a 40 W lamp for one hour needs 40 Wh. At "
      "200 W/m² a 200 W panel with 95 % controller efficiency supplies about 38 W, and the "
      "battery covers the shortfall. Weak sunlight may need a larger panel or more stored "
      "energy. Changing a rating restarts the model test.",
      "Which part stores energy for later?",
      {"The battery", "The lamp", "The wire colour"},
      0}},
    {"circuit",
     {"Current only flows around a closed path, so use the circuit controls of the 3D studio "
      "to close the switch and connect the resistors. Resistances in series add, while "
      "parallel paths lower the equivalent resistance. At a fixed voltage, more resistance "
      "means less current. Two 12 Ω resistors in series with a 0.5 Ω source draw "
      "12 / 24.5 ≈ 0.49 A and use about 5.76 W in the load. Test and inspect the power before "
      "you submit. Never try such setups on mains electricity.",
      "At a fixed voltage, more total resistance makes the current…",
      {"increase", "decrease", "turn green"},
      1}},
    {"gears",
     {"A small driver gear turning a larger driven gear trades speed for torque. Mesh the gears "
      "before testing, then change the tooth counts, the input speed and the input torque. The "
      "efficiency stands for the losses in the transmission. A 20 → 60 tooth pair has ratio 3: "
      "6 rad/s in gives 2 rad/s out, and 3 N·m in at 95 % gives 8.55 N·m out. More torque is "
      "not free energy: the output power never exceeds the input.",
      "What does a larger driven gear usually give?",
      {"More speed and more torque", "Less speed and more torque", "A louder sound"},
      1}},
    {"gravity",
     {"In the vacuum drop tower the release height and the gravity set the drop time. Start "
      "from rest, run the drop and watch the moment of first contact. A greater height takes "
      "longer to fall. From rest, height = 0.5 × gravity × time², so for 1 s at 9.81 m/s² the "
      "height is 4.905 m; use the target time to choose your height. The model stops at the "
      "ground and predicts no injury or impact force.",
      "At the same gravity, a higher release takes…",
      {"longer", "less time", "exactly the same time"},
      0}},
    {"orbits",
     {"The solar-system model uses fixed mean orbital periods, and every body moves at a steady "
      "rate around its circle. A quarter of an orbit therefore takes a quarter of the period. "
      "Set the observation time in seconds (days × 86400, for example 10*86400 for ten days), "
      "then open the 3D view to see the positions. These are model positions, not today's sky. "
      "The task wants the first quarter of the orbit, not an extra revolution.",
      "How long does a quarter orbit take?",
      {"A whole period", "One quarter of a period", "One day"},
      1}},
    {"plants",
     {"Light, water and CO₂ are normalised resources from 0 to 1 in the plant model. The "
      "smallest of the three fractions limits the illustrated rate, so more light alone does "
      "not fix a lack of water. With light 1, water 0.3 and CO₂ 0.8 the rate is 0.3, limited "
      "by water. Compare balanced and unbalanced inputs in the plant studio. The values are a "
      "teaching illustration, not growth or watering advice.",
      "When water is the smallest resource, what should you look into first?",
      {"More light", "The water limitation", "The pot's colour"},
      1}},
    {"robotics",
     {"Two joint angles and two link lengths set where the gripper ends up. Change one angle at "
      "a time and watch the end point move, then compare its x and y with the target. With the "
      "shoulder at 0° the first link points straight up, and an elbow of 90° turns the second "
      "link horizontal. The end point is x = L₁sin(θ₁) + L₂sin(θ₁+θ₂) and "
      "y = L₁cos(θ₁) + L₂cos(θ₁+θ₂). Several poses can succeed. No motor force or load safety is modelled.",
      "What does the gripper position depend on?",
      {"The joint angles and link lengths", "The colour of the arm", "The time of day"},
      0}},
    {"aeronautics",
     {"The wing studio is an educational model of lift and drag at low speed. At a fixed air "
      "speed, the wing angle and area change the lift, and the span changes the induced drag. "
      "Lift = q × S × CL with q = ρv²/2: at 30 m/s and 1.225 kg/m³, q ≈ 551 Pa. Read both "
      "forces, because a solution must meet both limits. Stay within the stated angle and "
      "geometry limits. This is not a flight-safety tool.",
      "A challenge with lift and drag limits requires checking…",
      {"the lift only", "both forces", "the paint"},
      1}},
    {"earth_science",
     {"Rain first fills the available soil storage at the allowed infiltration rate, and the "
      "rest becomes runoff. Examine rainfall, storage and runoff together. A 30 mm storm on "
      "100 m² is 3 m³ of water, and every millimetre that soaks in keeps 0.1 m³ from running "
      "off. Improve the infiltration capacity or the soil storage within the task budget. "
      "This is a one-bucket model, not a flood forecast.",
      "When the soil is full, excess rain becomes…",
      {"more soil", "runoff", "sunlight"},
      1}},
    {"heart",
     {"The heart studio is an anatomy and timing illustration, not a diagnosis. The beat "
      "interval in seconds = 60 / rate in beats per minute. Change the rate and watch one "
      "cycle of the animation. At 60 beats per minute the interval is one second, and at 120 "
      "it is half a second. Nothing here is a medical recommendation.",
      "What is the interval at 60 beats per minute?",
      {"One second", "Sixty seconds", "Two minutes"},
      0}},
    {"molecules",
     {"Choose among the idealised structures and rotate the 3D view to inspect each one. "
      "Compare the number of atoms, the bonds and the bond angles. A linear structure has a "
      "180° bond angle, water is bent at about 104.5°, and methane is tetrahedral at about "
      "109.5°. This is shape identification, not a reaction or synthesis simulator.",
      "The bond angle of a linear three-atom structure is…",
      {"90°", "180°", "360°"},
      1}},
    {"galaxy",
     {"Open a spiral preset in the telescope's galaxy explorer and choose Edge-on from its view "
      "controls. Compare the thin disk seen from the side with the Overview from above. The "
      "stars are artistic procedural illustrations, not catalogue measurements. The task checks "
      "your observation setup, the preset and the view. Add your own observations to the "
      "Journal.",
      "What is an edge-on view useful for?",
      {"Seeing the disk from the side", "Counting every star", "Measuring real distances"},
      0}},
};

// Looks the kind up once with constFind, which never adds a row, and tests for the end before
// touching the iterator, since dereferencing the end is undefined. "gears" gives the gear
// paragraph, while "Gears" or "" gives an empty QString. Every row has a non-empty text, so an
// empty result can only mean an unknown kind and callers may test isEmpty(). The string comes back
// by value but shares its data with the table, so asking often costs little. Don't call this from
// another file's static initialiser: the order of such initialisers across files is not fixed, and
// the table might not be built yet.
QString mission_lessons::text(const QString& kind) {
  const auto it = LESSONS.constFind(kind);
  return it == LESSONS.constEnd() ? QString() : it->text;
}
