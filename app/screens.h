#pragma once

namespace zemko::app {

// Registers every screen that exists with the screen registry, so that screens open each other
// by name (the main menu the order screen, the order screen a master, ...).
void registerScreens();

} // namespace zemko::app
