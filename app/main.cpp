// The desktop (and touch-layout) game: ./play starts it.
#include "app/game_launch.h"

int main(int argc, char** argv) { return game_launch::run(argc, argv, game_launch::build::desktop); }
