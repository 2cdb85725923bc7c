#pragma once

class QMainWindow;
class Server;

// Adds the cash register and operator commands to the main window's menu bar: menus `mnucaixa`
// (start, close, shift change, supply, withdrawal, registers report) and `mnuoperadores`
// (change of operator, security). Each command is enabled for the operator logged in when its
// menu opens.
void installCashMenu(QMainWindow& window, Server& server);
