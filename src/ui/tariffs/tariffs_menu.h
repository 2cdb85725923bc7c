#pragma once

class QMainWindow;
class Server;

// Enables and connects the main window's tariff entries: the editor (mnutarifas), the
// converter (mnuconversor), the price table (mnutabela_precos) and the forecast of when
// pre-paid uses end (mnuprevisao_tempo).
void installTariffsMenu(QMainWindow& window, Server& server);
