#pragma once

class QWidget;
class Server;

// A shop's first start, after the administrator, the login and the first register: with no
// server defined nothing listens, so the stations dialog opens over the main window (proposing
// this computer's address) until the terminals are defined.
void defineTerminalsAtFirstRun(Server& server, QWidget* mainWindow);
