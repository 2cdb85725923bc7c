#pragma once

#include <QDate>

class QMainWindow;
class Server;

// Wires the main window's report entries: the history window (mnuhistorico), the browsing
// window over product sales (mnuconsulta_vendas_produtos), and adds to the same menu the browsing windows over connections, codes and code sales.
void installReportsMenu(QMainWindow& window, Server& server);

// The product sales of one day (what the print monitor opens).
void openDaySales(QMainWindow& window, Server& server, const QDate& day);
