#pragma once

class PrintMonitor;
class QMainWindow;
class Server;

// Wires mnumonitor_impressao to the history window and shows the notice window of every job
// the monitor records.
void installPrintMonitor(QMainWindow& window, Server& server, PrintMonitor& monitor);
