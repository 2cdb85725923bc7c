#pragma once

class QMainWindow;
class Server;

// Serves the main window's cash register entries (menu `mnucaixa`: start, close, shift change,
// supply, withdrawal, cash control, registers report) and operator entries (`mnutroca_usuario`,
// `mnuseguranca`, `mnuoperadores`): each is enabled, connected to its window, and enabled again
// for the rights of the operator at the counter whenever a menu opens.
void installCashMenu(QMainWindow& window, Server& server);
