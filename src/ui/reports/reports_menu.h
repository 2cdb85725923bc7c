#pragma once

class QMainWindow;
class Server;

// Wires the main window's history entry (mnuhistorico) to the history window.
void installReportsMenu(QMainWindow& window, Server& server);
