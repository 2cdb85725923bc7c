#pragma once

class QMainWindow;
class Server;

// Wires the main window's packages entry (mnupacotes), a menu of the package register
// (mnucadastro_pacotes, frmpacotes, restriction 44), the package sale (mnuvenda_pacotes,
// frmvenda_pacotes) and the packages sold (mnuconsulta_pacotes, frmconsulta_pacotes); and the
// automatic recharge rules (mnurecarga_automatica, frmrecarga_automatica).
void installPackagesMenu(QMainWindow& window, Server& server);
