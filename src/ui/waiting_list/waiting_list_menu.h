#pragma once

class QMainWindow;
class Server;

// Wires the main window's entries of the waiting list (mnufila, frmfila) and the blocked hours
// (mnubloquear_horarios, frmbloquear_horarios).
void installWaitingListMenu(QMainWindow& window, Server& server);
