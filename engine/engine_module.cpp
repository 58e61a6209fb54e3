// Anchor for the engine library, so it links even before a service of its own is added.
namespace engine_module {
int linked() { return 1; }
} // namespace engine_module
