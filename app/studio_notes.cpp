/*
 * Supplies the text for a studio's notes page, choosing between two long constants held here and
 * the shared science notes. The constants are display text with markup tags and are not parsed
 * here. They quote formulas, limits and button names that the models and panels must continue to
 * match, so a change there may need a change here.
 */
#include "app/studio_notes.h"

#include "models/science_notes.h"

// The reference case follows from the formulas: i = 40/20 = 2, torque 0.95 · 2 · 2 = 3.8 N·m,
// input power 2 · π = 2π W and output 0.95 · 2π = 1.9π W, leaving a loss of 0.1π W. The absolute
// value in P₁ matters because the input speed field accepts negative values.
const QString studio_notes::GEAR_NOTE = QStringLiteral(
    "[font_size=26]External gear transmission[/font_size]\n\n"
    "i = N₂/N₁\n"
    "ω₂ = −ω₁/i\n"
    "|τ₂| = η i |τ₁|\n"
    "P₁ = |τ₁ω₁|\n"
    "P₂ = ηP₁\n"
    "loss = P₁ − P₂\n\n"
    "[b]Model[/b]\n"
    "The driver turns at a prescribed steady speed and carries a prescribed torque magnitude. "
    "Both shafts are rigid and both gears share one module, so their teeth mesh without "
    "slipping and the driven gear turns the other way. The efficiency η is a constant that you "
    "choose; the load's reaction always opposes the motion, and no power flows at zero speed. "
    "With the gears separated nothing is transmitted, and the losses of an unloaded driver are "
    "not modelled.\n\n"
    "[b]Limits[/b]\n"
    "There is no acceleration, inertia or backlash, and no tooth force, stress, wear or heat. "
    "The teeth are drawn in a simplified shape. This is a teaching model of speed and torque "
    "ratios, not a tool for designing gears.\n\n"
    "[b]Reference case[/b]\n"
    "20 → 40 teeth, input π rad/s and 2 N·m, η = 0.95: the ratio is 2, the output turns at "
    "−π/2 rad/s with 3.8 N·m, the input power is 2π W and the output power 1.9π W.\n\n"
    "[b]Sources[/b]\n"
    "[url=https://ocw.mit.edu/courses/2-007-design-and-manufacturing-i-spring-2009/]MIT "
    "OpenCourseWare · Design and Manufacturing I (gears and transmissions)[/url]\n"
    "[url=https://openstax.org/books/university-physics-volume-1/pages/"
    "10-8-work-and-power-for-rotational-motion]OpenStax University Physics · Work and power for "
    "rotational motion[/url]");

// Angles count from straight up, hence sine for x and cosine for y. With both links 1 m, θ1 = 0°
// and θ2 = 90° give x = 1, y = 1 and a reach of √2 m. "Apply target" and "Home arm" are labels
// from the robotics panel, so renaming those buttons means editing this text too.
const QString studio_notes::ROBOT_NOTE = QStringLiteral(
    "[font_size=26]Two-link robot arm[/font_size]\n\n"
    "[b]How to use[/b]\n"
    "The sorting demo runs as soon as you enter: the arm picks a parcel from the moving infeed, "
    "lifts it, carries it across the cell and drops it in the bin. Type a shoulder and an elbow "
    "angle and press Apply target to send the arm to your own pose; Run moves it there, Step "
    "moves it a few degrees at a time, and Home arm returns to the start.\n\n"
    "[b]Model · forward kinematics[/b]\n"
    "x = L1 sin(θ1) + L2 sin(θ1 + θ2)\n"
    "y = L1 cos(θ1) + L2 cos(θ1 + θ2)\n"
    "θ1 is the shoulder angle from straight up, θ2 the elbow angle relative to the upper link, "
    "L1 and L2 the lengths of the upper link and the forearm. The reach is the distance of the "
    "gripper from the shoulder, √(x² + y²), at most L1 + L2.\n\n"
    "[b]Limits[/b]\n"
    "The joints move at a steady illustrative speed. Motor torque, the arm's weight and inertia, "
    "collisions and gripping forces are not simulated; the parcel is a visual aid.\n\n"
    "[b]Sources[/b]\n"
    "[url=https://ocw.mit.edu/courses/2-12-introduction-to-robotics-fall-2005/]MIT "
    "OpenCourseWare · Introduction to Robotics[/url]");

// These two ids are answered before the shared notes are asked, so an entry for either of them in
// science_notes would not be reached from here.
QString studio_notes::for_activity(const QString& id) {
  if (id == "gears") return GEAR_NOTE;
  if (id == "robotics") return ROBOT_NOTE;
  return science_notes::for_activity(id);
}
