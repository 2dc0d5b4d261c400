// The headless backend: what tests and CI run on. It has no display; dialogs
// and message boxes answer from scripts that a test sets up.
namespace lumareth::headless {
// Anchors the library until the backend's services land here.
int backend_version() { return 1; }
}  // namespace lumareth::headless
