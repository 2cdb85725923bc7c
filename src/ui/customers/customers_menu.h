#pragma once

class QMainWindow;
class RunningCodes;
class Server;

// Enables and connects the customer entries of the main window's menu `mnuclientes`: the
// payment of a customer's account, the customer register, blocked customers, customer groups,
// discount reasons and mileage. `running` is the
// terminal table's view of the codes in use (none until the station link provides it).
void installCustomersMenu(QMainWindow& window, Server& server, RunningCodes* running = nullptr);
