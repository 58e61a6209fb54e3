// Anchor for the models library, so it links before its first model is added.
namespace models_module {
int linked() { return 1; }
} // namespace models_module
