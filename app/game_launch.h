#pragma once
// game_launch: the body of the game's two programs. The desktop program (`vantorel`, what
// ./play starts) and the headset program (`vantorel-vr`) differ only in how they begin:
//   desktop   the OpenXR interface is registered but not started, the controller comes from
//             "scenes/main" and runs in its normal mode (desktop, or the touch layout);
//   immersive the OpenXR interface is started before the first scene (the runtime can only
//             start then), and the immersive start (immersive_startup) makes the controller,
//             which begins in the headset or, without one, in normal mode with the reason.
// In both, the XR mode manager and the button presentation service exist before any scene, for
// the whole run.
namespace game_launch {

enum class build { desktop, immersive };

// Parses the switches, opens the window and runs the event loop; returns the exit code.
int run(int argc, char** argv, build kind);

}  // namespace game_launch
