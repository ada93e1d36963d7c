#pragma once
// Time since this process was created, for the window run's --startup-time line. The kernel keeps the
// start in clock ticks (10 ms here), so the figure is that coarse; the time from main() is exact.

namespace app {

/// Milliseconds since the kernel created this process, or a negative value when it cannot tell.
double MillisecondsSinceProcessStart();
/// Milliseconds since main() began (the first call in main() sets the origin).
double MillisecondsSinceMain();

}  // namespace app
