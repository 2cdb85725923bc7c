#pragma once

class QMainWindow;
class RunningCodes;
class Server;

// Enables and connects the access-code entries of the main window's menu `mnucodigos`: new
// code (frmsimples, with the series), quick code, code sale, code editing and credit withdrawal.
// `running` is the terminal table's view of the codes in use (none until the station link
// provides it).
void installCodesMenu(QMainWindow& window, Server& server, RunningCodes* running = nullptr);
