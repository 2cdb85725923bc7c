#pragma once

#include <functional>

// Turns SIGTERM and SIGINT into a call on the event loop, so that the server stops in order.
void onTerminationSignal(std::function<void()> handler);
