// The headset game: the same game begun in VR through the system's OpenXR runtime
// (./play-vr starts it).
#include "app/game_launch.h"

int main(int argc, char** argv) {
  return game_launch::run(argc, argv, game_launch::build::immersive);
}
