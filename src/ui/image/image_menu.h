#pragma once

class ImageWindow;
class QMainWindow;
class Server;

// Wires the station image entry (mnuimagem) of the terminals menu to frmimagem and the copy
// behind it, and enables it. The window is returned for the tests that drive it.
ImageWindow* installImageMenu(QMainWindow& window, Server& server);
