#pragma once

class QMainWindow;
class Server;

// Wires the main window's product entries (sale, quick sale, catalogue, categories, restock,
// short products, stock history) and enables them.
void installProductsMenu(QMainWindow& window, Server& server);
