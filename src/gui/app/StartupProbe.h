#pragma once

class QWidget;

// For the start-up benchmark: with CORVALD_STARTUP_PROBE=1 in the
// environment, the first paint of the window prints "shown" on stdout and
// ends the program at once (without the close sequence, so nothing is
// stored). Without the variable it does nothing.
namespace StartupProbe {

bool enabled();
void reportWhenPainted(QWidget* window);

} // namespace StartupProbe
