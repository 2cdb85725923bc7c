#pragma once

// The one QApplication of a test program, made on first use (offscreen under ctest). Every
// test that builds a widget, a timer or a socket calls this first.
void ensureApplication();
