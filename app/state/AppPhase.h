#pragma once

namespace kavren {

// Start-up: the splash is up and the viewer is not rendered, then the main window is in use. The
// phase moves forward once and never returns to `splash`.
enum class AppPhase { splash, workspace };

}  // namespace kavren
