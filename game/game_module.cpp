// Anchor for the game library, so it links before its first class is added.
namespace game_module {
int linked() { return 1; }
} // namespace game_module
