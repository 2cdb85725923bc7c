#pragma once

class QMainWindow;
class RemoteAdminWindow;
class Server;

// Adds the remote-administration entry (mnuconexao_avancada) to the connections menu, with the
// operations behind it, and wires it to frmconexão_avançada. The window it opens, built on first
// use, is returned by the function the test drives.
RemoteAdminWindow* installRemoteAdminMenu(QMainWindow& window, Server& server);
