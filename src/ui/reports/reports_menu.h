#pragma once

#include <QDate>

class QMainWindow;
class QWidget;
class Server;

// Wires the main window's report entries: the history window (mnuhistorico), the browsing
// window over product sales (mnuconsulta_vendas_produtos), and adds to the same menu the browsing
// windows over connections, codes and code sales and the mail settings (mnuconfig_email).
void installReportsMenu(QMainWindow& window, Server& server);

// The product sales of one day, in a window of its own over `parent` (the print notice opens it).
void openDaySales(QWidget* parent, Server& server, const QDate& day);
