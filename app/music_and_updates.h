#pragma once
// music_and_updates: how the application controller creates and connects its release checker
// and its background music (its start sequence, steps 8 and 21), and how their open panels
// take part in the controller's input routing.
//
//   music_and_updates::create_update_checker(app);   // step 8: "UpdateChecker"
//   music_and_updates::create_background_music(app); // step 21: "BackgroundMusic"
//   music_and_updates::join_input_routing(app);      // once the input router exists
//
// Opening the update panel or the music panel frees the pointer from the player's camera (and
// from an open external studio that offers `release_mouse`); the update panel's music button
// opens the music panel. While either is open the key map, the mouse look and the touch
// controls stay out of the way.
class world_app;

class music_and_updates {
 public:
  static void create_update_checker(world_app& app);
  static void create_background_music(world_app& app);
  static void join_input_routing(world_app& app);
};
