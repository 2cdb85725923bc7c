#pragma once

class QMainWindow;
class QTableView;
class Server;
class SessionConsole;

// Enables and connects the session entries of the menu mnuconexoes: the quick release of the
// first free terminal and the finished connections' removal of
// one entry and of all of them.
void installSessionsMenu(QMainWindow& window, Server& server, SessionConsole& console, QTableView& finished);
