/*
 * Holds the studio texts as constants and looks up notes by activity id. TITLES is public and read
 * directly, while the note constants stay private to this file and leave it only through
 * for_activity. The two lookups are independent: gears has a row in TITLES but no note here, so a
 * new studio needs its row and its note branch added separately. The notes also quote formulas,
 * ranges and results that the models compute. Nothing in the code ties the two together, so a
 * changed default or formula in a model has to be carried into its note by hand.
 */
#include "models/science_notes.h"

// clang-format off
const QMap<QString, science_notes::title_row> science_notes::TITLES = {
  {"gears", {"01 / MECHANICAL TRANSMISSION",
             "Two external spur gears: ratio, output speed, torque and power with a fixed mesh efficiency.",
             "", ""}},
  {"gravity", {"02 / GRAVITY & MOTION",
               "Constant-acceleration free fall in a vacuum, stopped at first ground contact.",
               "Vacuum drop tower",
               "Change gravity or mass. Predict the drop time. Compare the energy before first contact."}},
  {"orbits", {"03 / SOLAR SYSTEM",
              "Circular coplanar teaching orbits driven by documented mean periods.",
              "Orbital observatory",
              "Explore the Sun, eight planets, Pluto and Earth’s Moon. Run, pause or step time; select a body to zoom in. Sizes and spacing are illustrative."}},
  {"heart", {"04 / HUMAN CIRCULATION",
             "Heartbeat timing from the beat rate, with the four chambers and both circuits as an illustration.",
             "Inside circulation",
             "Select each chamber. Follow the arrows through the pulmonary and systemic circuits."}},
  {"molecules", {"05 / MOLECULAR STRUCTURES",
                 "Documented geometries of water, carbon dioxide and methane with their elements.",
                 "Molecular studio",
                 "Rotate a molecule and inspect its atoms. Compare bent, linear and tetrahedral structures."}},
  {"solar", {"06 / SOLAR PHOTOVOLTAIC SYSTEM",
             "PV panel, ideal charge controller, battery and DC load on a 12 V bus with an energy ledger.",
             "Solar engineering studio",
             "Connect the PV panel, controller, battery and DC load. Change sunlight, temperature and demand; track energy and diagnose disconnected or reversed links."}},
  {"circuit", {"07 / DC CIRCUIT LABORATORY",
               "Steady resistive DC circuit: source with internal resistance, two resistors in series or parallel.",
               "Electrical circuit studio",
               "Choose series or parallel. Install resistors, close the source switch and inspect the meters. Diagnose open links and a bypass path."}},
  {"plants", {"08 / PLANT SYSTEMS",
              "Relative photosynthesis rate set by the scarcest of light, water and CO₂.",
              "Plant laboratory",
              "Change light, water and CO₂. Follow resource transport and identify the limiting input."}},
  {"aeronautics", {"09 / AERONAUTICS",
                   "Low-speed wing forces from dynamic pressure with assumed lift and drag coefficients.",
                   "Wing force laboratory",
                   "Change air speed and angle, then Run the wind experiment. Compare lift, drag and dynamic pressure."}},
  {"earth_science", {"10 / EARTH SCIENCE",
                     "One soil bucket under steady rain: infiltration, storage and runoff balance.",
                     "Catchment laboratory",
                     "Run a storm over dry or wet soil. Watch storage fill and measure where the water goes."}},
  {"biology_lab", {"VR BIOLOGY LAB",
                   "Limiting-factor trials of the plant teaching rule on an immersive specimen bench.",
                   "Immersive biology laboratory",
                   "Explore the specimen bench. Change light, water and CO₂, run two limiting-factor trials, and read the result in the 3D lab."}},
};
// clang-format on

namespace {

// Adjacent literals are joined with nothing between them, so each piece must carry its own
// trailing space or \n, and the compiler checks none of the tags. The how-to claims follow from
// the formulas: at 10° and an aspect ratio of 3, C_L is 1.0 and C_D is 0.02 + 1 / (π × 0.8 × 3) ≈
// 0.153. At −10° C_L is −1.0, but squaring it gives the same C_D. At 0° lift vanishes while C_D
// keeps its 0.02. With a density of 1.225 kg/m³, going from 20 to 40 m/s raises q from 245 to 980
// Pa, four times as much.
const QString AERONAUTICS_NOTE = QStringLiteral(
    "[font_size=26]Wing forces[/font_size]\n\n"
    "[b]How to use[/b]\n"
    "Set air speed, angle of attack, wing area, span and air density, then press Apply & reset. "
    "Run starts the wind, Pause freezes it and Step advances 0.05 model seconds. Doubling the speed "
    "quadruples both lift and drag. An angle of zero gives zero lift; a negative angle gives "
    "downward (negative) lift with the same drag as the matching positive angle.\n\n"
    "[b]Model[/b]\n"
    "Dynamic pressure q = ½ρV²\n"
    "Lift L = q S C_L\n"
    "Drag D = q S C_D\n"
    "Aspect ratio AR = span² / area\n"
    "C_L = 0.1 × angle (per degree), C_D = 0.02 + C_L² / (π × 0.8 × AR)\n"
    "These lift and drag coefficients are chosen teaching values, not measurements of a real "
    "wing.\n\n"
    "[b]Limits[/b]\n"
    "Angles are limited to ±10°, air speed to 0–80 m/s and the wing to an aspect ratio of at "
    "least 3. The model does not solve take-off, stall, compressibility, Reynolds-number "
    "corrections, the pressure distribution over the wing or the dynamics of an aircraft. The "
    "moving airflow markers and the force arrows only symbolise the computed values.\n\n"
    "[url=https://www1.grc.nasa.gov/beginners-guide-to-aeronautics/lift-equation/]Space agency "
    "guide · The lift equation[/url]\n"
    "[url=https://www1.grc.nasa.gov/beginners-guide-to-aeronautics/induced-drag-coefficient/]Space "
    "agency guide · Induced drag coefficient[/url]");

// The formulas take t in hours although a Step is one minute, so at 30 mm/h each Step adds 0.5 mm
// of rain. The outer min is what separates wet soil from dry. Take a capacity of 50 mm, rain of 30
// mm/h, a limit of 20 mm/h and 2 hours, which makes 60 mm of rain. At fraction 0.9 only 5 mm of
// room is left, so 5 mm infiltrates and 55 mm runs off. At 0.1 there is room for 45 mm, the rate
// limit allows 40, and 20 mm runs off. One millimetre over one square metre is a litre, hence the
// division by 1000.
const QString EARTH_SCIENCE_NOTE = QStringLiteral(
    "[font_size=26]Rainfall, soil storage and runoff[/font_size]\n\n"
    "[b]How to use[/b]\n"
    "Set the rain rate, the infiltration limit, the soil storage capacity, the initial wetness "
    "and the catchment area, then Apply & reset. Each Step adds one model minute, and \"Advance 1 "
    "model hour\" adds a whole hour at once; while running at rate 1, one real second is one "
    "model minute. Try a storm on dry soil (initial fraction 0.1), "
    "then the same storm on wet soil (0.9), and a light rain below the infiltration limit.\n\n"
    "[b]Water balance[/b]\n"
    "For elapsed hours t and rain rate R:\n"
    "rain = R t\n"
    "initial water = capacity × initial fraction\n"
    "infiltrated = min(capacity − initial, min(R, infiltration limit) × t)\n"
    "runoff = rain − infiltrated\n"
    "soil water = initial + infiltrated\n"
    "runoff volume (m³) = runoff (mm) × area (m²) / 1000\n"
    "rain − infiltration − runoff = 0\n\n"
    "[b]Limits[/b]\n"
    "This is a single-storm bucket model with constant rates. It has no evaporation, no drainage "
    "below the bucket, no slope or flow routing and no change of infiltration with time. It is a "
    "teaching balance, not a flood forecast.\n\n"
    "[url=https://www.usgs.gov/special-topics/water-science-school/science/infiltration-and-water-cycle]"
    "Geological survey · Infiltration and the water cycle[/url]\n"
    "[url=https://www.usgs.gov/special-topics/water-science-school/science/surface-runoff-and-water-cycle]"
    "Geological survey · Surface runoff and the water cycle[/url]");

// Two activities show this text, so its wording has to fit both the plant laboratory and the
// biology bench; a control or step that exists in just one of them does not belong here. The rule
// is a plain minimum: light 0.8, water 0.3 and CO₂ 0.6 give a rate of 0.3. More light then changes
// nothing, and more water helps only up to 0.6, where CO₂ becomes the limit.
const QString PLANTS_NOTE = QStringLiteral(
    "[font_size=26]Plant resources and photosynthesis[/font_size]\n\n"
    "Roots take up water and minerals, and the xylem carries them up to the leaves. In the leaves, "
    "the light-dependent reactions capture light energy, split water and release oxygen while "
    "making ATP and NADPH. The Calvin cycle then fixes carbon dioxide from the air into sugar "
    "precursors, and the phloem carries the sugars to the rest of the plant.\n\n"
    "[b]Playable teaching rule[/b]\n"
    "relative rate = min(light, water, CO₂)\n"
    "Each input is a fraction from 0 to 1, and the scarcest one limits the rate. The rule is "
    "illustrative: it does not solve light saturation curves, temperature, respiration, stomatal "
    "behaviour, nutrients or growth.\n\n"
    "[b]Source[/b]\n"
    "[url=https://openstax.org/books/biology-2e/pages/8-1-overview-of-photosynthesis]Open "
    "textbook · Overview of photosynthesis[/url]");

// The reference figures all derive from the same inputs, so changing one input means recomputing
// the others. In the series case the terminal voltage is 12 − 0.96 × 0.5 = 11.52 V. The source
// delivers 11.52 W, of which about 11.06 W reaches the resistors and 0.46 W is lost inside. With
// one parallel branch open, R_eq is the remaining 6 Ω and the current is 12 / 6.5 ≈ 1.85 A. The
// bypass draws 12 / 0.5 = 24 A, which drops the full 12 V inside the source; the terminal voltage
// is then 0, and so the resistors carry nothing.
const QString CIRCUIT_NOTE = QStringLiteral(
    "[font_size=26]Resistive DC circuits[/font_size]\n\n"
    "V = IR\n"
    "P = VI = I²R\n"
    "Series: R_eq = R₁ + R₂\n"
    "Parallel: 1/R_eq = 1/R₁ + 1/R₂\n"
    "Total current I = emf / (r_internal + R_eq)\n"
    "Terminal voltage = emf − I r_internal\n"
    "Source power = load power + internal loss; the cumulative energies balance the same way.\n\n"
    "[b]Reference[/b]\n"
    "With emf 12 V, r = 0.5 Ω and R₁ = R₂ = 6 Ω, the series circuit carries 12 / 12.5 = 0.96 A. "
    "In parallel R_eq = 3 Ω and the current is 12 / 3.5 ≈ 3.43 A, half in each branch. Opening a "
    "series link interrupts the whole loop; opening one parallel branch leaves the other branch "
    "carrying current.\n\n"
    "[b]Fault demonstration[/b]\n"
    "The bypass wire is an ideal short across the load: only the source's internal resistance "
    "limits the current (24 A at 12 V and 0.5 Ω), and the resistors carry none.\n\n"
    "[b]Limits[/b]\n"
    "Ideal wires and switches, constant resistances with no heating, and steady DC only: no "
    "transients, capacitance, inductance or AC. Real short circuits are dangerous; do not try "
    "them.\n\n"
    "[url=https://openstax.org/books/university-physics-volume-2/pages/10-2-resistors-in-series-and-parallel]"
    "Open textbook · Resistors in series and parallel[/url]\n"
    "[url=https://openstax.org/books/university-physics-volume-2/pages/10-3-kirchhoffs-rules]"
    "Open textbook · Kirchhoff's rules[/url]");

// The reference paragraph is the case that solar_model::reference_case_holds steps through, and
// its 181170 J is the value compared there, so the two must change together. The chain is 200 W ×
// 0.95 = 190 W on the bus, 190 − 60 = 130 W of surplus, 130 × 0.9 = 117 W stored, and 117 W × 10 s
// = 1170 J on top of 180000 J. A warmer cell lowers the first figure: at 318.15 K the bracket is 1
// − 0.004 × 20 = 0.92, leaving 184 W from the same panel.
const QString SOLAR_NOTE = QStringLiteral(
    "[font_size=26]Solar photovoltaic energy system[/font_size]\n\n"
    "Available PV power = P_ref × G / 1000 × [1 + γ(T_cell − 298.15)], with γ = −0.004 / K, the "
    "panel rating P_ref at 1000 W/m² and 298.15 K, and the sunlight G in W/m².\n\n"
    "[b]Electrical model[/b]\n"
    "An ideal charge controller regulates a 12 V DC bus after its conversion loss. The appliance "
    "is a constant-power load. Reversed battery polarity trips the controller's protection and "
    "disables the bus; a disconnected battery disables it too.\n\n"
    "[b]Battery model[/b]\n"
    "Stored energy is counted in joules, with charge and discharge efficiency 0.9 each:\n"
    "dE/dt = η_charge P_charge − P_discharge / η_discharge\n"
    "A time step that fills or empties the battery ends exactly at the full or empty boundary; "
    "after that, surplus PV is curtailed or unmet load is shed.\n\n"
    "[b]Conservation[/b]\n"
    "PV energy used = load energy + losses + change of stored energy. The studio shows the "
    "remaining balance error, which stays near zero.\n\n"
    "[b]Reference[/b]\n"
    "A 200 W panel at 1000 W/m² and 298.15 K with controller efficiency 0.95 and a 60 W load puts "
    "190 W on the bus; the 130 W surplus charges the battery with 117 W. Over 10 s, a 360000 J "
    "battery at 50 % rises from 180000 J to 181170 J.\n\n"
    "[b]Limits[/b]\n"
    "No current–voltage curve of the cells, no battery chemistry, ageing or temperature, no "
    "inverter or AC side, and no wiring losses. It is a teaching model, not a sizing tool.\n\n"
    "[url=https://pvpmc.sandia.gov/modeling-guide/]PV performance modeling guide[/url]\n"
    "[url=https://openstax.org/books/university-physics-volume-2/pages/9-5-electrical-energy-and-power]"
    "Open textbook · Electrical energy and power[/url]");

// The contact time uses the plus sign of the square root because, for a release above the ground,
// the other root is negative and lies before the release. The reference case gives √(2 × 10 /
// 9.81) ≈ 1.428 s, and g times that is 14.007 m/s. U and K add up to a constant until contact: for
// 1 kg after 1 s they are about 49.98 J and 48.12 J, together the 98.1 J held at 10 m. An upward
// launch is why the ruler looks at the apex too: 5 m/s from 10 m peaks near 11.27 m.
const QString GRAVITY_NOTE = QStringLiteral(
    "[font_size=26]Vacuum free fall[/font_size]\n\n"
    "Upward is positive: the height y and the velocity v are measured upward, and gravity pulls "
    "with −g.\n"
    "y(t) = h + v₀t − ½gt²\n"
    "v(t) = v₀ − gt\n"
    "t_contact = (v₀ + √(v₀² + 2gh)) / g\n"
    "U = mgy\n"
    "K = ½mv²\n\n"
    "[b]Assumptions[/b]\n"
    "A point mass in a vacuum under constant gravity: no air resistance, no rotation, no bounce. "
    "The model stops at first contact with the ground; the mass does not change the motion, only "
    "the energies.\n\n"
    "[b]Display[/b]\n"
    "The ruler rescales to the release height and to any apex above it.\n\n"
    "[b]Reference case[/b]\n"
    "From 10 m with zero initial speed and g = 9.81 m/s², after 1 s the ball is at y = 5.095 m "
    "with v = −9.81 m/s; it reaches the ground after ≈ 1.428 s at ≈ 14.007 m/s.\n\n"
    "[url=https://openstax.org/books/university-physics-volume-1/pages/3-5-free-fall]Open "
    "textbook · Free fall[/url]");

// The angle depends only on elapsed days, so equal times give equal positions however the time was
// stepped, and one full period brings a body back to the common starting line. For Earth, with a
// period near 365.25 days, one Step is about 0.99°. At the top speed of 5000 days per second Earth
// makes nearly 14 turns a second, while Pluto, at roughly 248 years per orbit, still takes about
// 18 seconds for one.
const QString ORBITS_NOTE = QStringLiteral(
    "[font_size=26]Solar system observatory[/font_size]\n\n"
    "The observatory shows the Sun, the eight planets in order of distance (Mercury, Venus, "
    "Earth, Mars, Jupiter, Saturn, Uranus and Neptune), the dwarf planet Pluto and Earth’s Moon.\n\n"
    "[b]Play[/b]\n"
    "Run advances time, Pause freezes it and Step advances one Earth day. The time field sets up "
    "to 5000 Earth days per real second. Select a body to focus and follow it, or choose \"Whole "
    "solar system\" for the overview. Drag or swipe to rotate the view (right-drag always "
    "rotates); Shift-drag or middle-drag pans, and with \"Rotate with drag / swipe\" switched off a "
    "plain drag or swipe pans across the map. The wheel or the zoom buttons change the "
    "magnification.\n\n"
    "[b]Model[/b]\n"
    "angle = 2π × elapsed days / orbital period\n"
    "All bodies start aligned along one direction and move on circular, coplanar paths at their "
    "documented mean periods. Sizes and spacing are compressed independently so that everything "
    "fits in view; positions are not current sky positions.\n\n"
    "[url=https://nssdc.gsfc.nasa.gov/planetary/factsheet/]Space agency · Planetary fact "
    "sheet[/url]\n"
    "[url=https://science.nasa.gov/dwarf-planets/pluto/]Space agency · Pluto[/url]");

// The chain starts and ends at the body because the two circuits form one closed loop, so a stage
// added or moved must keep the flow order. Colour follows oxygen, not vessel type: the pulmonary
// arteries carry oxygen-poor blood and are blue, the pulmonary veins are red. The one calculated
// value is the cycle duration, 60 / 75 = 0.8 s at 75 beats per minute, running from 1.5 s at 40
// down to a third of a second at 180.
const QString HEART_NOTE = QStringLiteral(
    "[font_size=26]Four chambers, two circuits[/font_size]\n\n"
    "Body → venae cavae → right atrium → tricuspid valve → right ventricle → pulmonary valve → "
    "pulmonary arteries → lungs → pulmonary veins → left atrium → mitral valve → left ventricle → "
    "aortic valve → aorta → body\n\n"
    "Blue marks oxygen-poor blood and red marks oxygen-rich blood.\n\n"
    "[b]What is calculated[/b]\n"
    "cycle duration = 60 / beats per minute\n"
    "The 40–180 beats per minute range is illustrative, not a clinical assessment.\n\n"
    "[b]What is illustrative[/b]\n"
    "The chamber positions, sizes and colours, the arrows and the beat animation are a teaching "
    "diagram. Valve timing, pressures, volumes and the conduction system are not modelled, and the "
    "studio is no medical tool.\n\n"
    "[url=https://openstax.org/books/anatomy-and-physiology-2e/pages/19-1-heart-anatomy]Open "
    "textbook · Heart anatomy[/url]\n"
    "[url=https://openstax.org/books/anatomy-and-physiology-2e/pages/20-5-circulatory-pathways]Open "
    "textbook · Circulatory pathways[/url]");

// The formulas use Unicode subscript characters, so the text needs no markup for them. The methane
// angle is exact geometry: two hydrogens placed from the carbon at (1, 1, 1) and (1, −1, −1) have
// a dot product of −1 and lengths of √3 each, so the cosine is −1/3 and the angle about 109.47°.
// The water angle is smaller than that and is a documented value, not derived from a formula here.
const QString MOLECULES_NOTE = QStringLiteral(
    "[font_size=26]Molecular geometry[/font_size]\n\n"
    "Water, H₂O: bent, H–O–H angle about 104.5°.\n"
    "Carbon dioxide, CO₂: linear, O=C=O angle 180°; the double bonds are drawn as double sticks.\n"
    "Methane, CH₄: tetrahedral, H–C–H angle arccos(−1/3) ≈ 109.47°.\n\n"
    "The atomic numbers are hydrogen 1, carbon 6 and oxygen 8. The viewer shows documented "
    "geometries only: it does not model bond lengths to scale, vibration, electron motion, "
    "charges or reactions.\n\n"
    "[url=https://openstax.org/books/chemistry-2e/pages/7-6-molecular-structure-and-polarity]Open "
    "textbook · Molecular structure and polarity[/url]\n"
    "[url=https://openstax.org/books/chemistry-2e/pages/8-2-hybrid-atomic-orbitals]Open "
    "textbook · Hybrid atomic orbitals[/url]\n"
    "[url=https://openstax.org/books/chemistry-2e/pages/2-5-the-periodic-table]Open "
    "textbook · The periodic table[/url]");

} // namespace

// Compares the id exactly and case-sensitively, so "Plants" finds nothing. The ids are distinct,
// which makes the order of the tests irrelevant. The returned QString is the caller's own value;
// changing it leaves the constant as it was.
QString science_notes::for_activity(const QString& id) {
  if (id == "aeronautics") return AERONAUTICS_NOTE;
  if (id == "earth_science") return EARTH_SCIENCE_NOTE;
  // The bench runs the plant teaching rule, so both ids lead to one text and cannot drift apart.
  if (id == "plants" || id == "biology_lab") return PLANTS_NOTE;
  if (id == "circuit") return CIRCUIT_NOTE;
  if (id == "solar") return SOLAR_NOTE;
  if (id == "gravity") return GRAVITY_NOTE;
  if (id == "orbits") return ORBITS_NOTE;
  if (id == "heart") return HEART_NOTE;
  if (id == "molecules") return MOLECULES_NOTE;
  return "";
}
