#pragma once

class QWidget;

// For the start-up benchmark: with CORVALD_STARTUP_PROBE=1 in the
// environment, the first paint of the window prints "shown" on stdout and
// ends the program at once (without the close sequence, so nothing is
// stored). With CORVALD_STARTUP_PROBE=close it prints "closing" instead of
// ending and closes the window the ordinary way, so the time from there to
// the end of the process is the time the program takes to close. Without the
// variable it does nothing.
namespace StartupProbe {

bool enabled();
bool closeAfterShown();
void reportWhenPainted(QWidget* window);

} // namespace StartupProbe
