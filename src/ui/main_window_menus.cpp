#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "station_link/server.h"
#include "station_link/station_link.h"
#include "store/operators/operator_session.h"
#include "ui/operators/menu_rights.h"

#include "ui/main_window.h"

// The menus of frmprincipal_adm. Every entry is there from the start, disabled, so that the
// operator sees the whole program; an entry is enabled where its command is wired (here, or by
// the installer of its subsystem's commands, e.g. installCashMenu).
namespace {

struct Menu {
  const char* name;  // object name, also the language key of the caption
  std::initializer_list<const char*> entries;  // "-" is a separator
};

const Menu kMenus[] = {
    {"mnuarquivo",
     {"mnuconfiguracoes_gerais", "mnuseguranca", "mnuoperadores", "-",
      "mnubackup", "mnuotimizar", "-", "mnutroca_usuario", "mnusair"}},
    {"mnuconexoes",
     {"mnuliberar_conexao_rpd", "mnuconex_o_rpd", "mnualterar_tipo",
      "mnuprevisao_tempo", "mnurestaurar_comunicacao", "-", "mnuretirar_lista_fnl",
      "mnulimpar_fnl"}},
    {"mnucodigos",
     {"mnucadastro_simples", "mnucodigo_rapido", "mnuvenda_codigos",
      "mnualterar_codigos", "mnuretirar_creditos", "-", "mnuvincular_codigo", "mnuliberar_codigo"}},
    {"mnuclientes",
     {"mnuefetuar_pagamento", "-", "mnucadastro_clientes", "mnuclientes_bloqueados", "mnutipodecliente",
      "mnucadastro_descontos", "mnumilhagem", "mnupacotes", "mnurecarga_automatica",
      "mnufila"}},
    {"mnuprodutos",
     {"mnuvenda", "mnucadastro_produtos", "mnucadastro_categoria",
      "mnurepor_estoque", "mnuprodutos_falta", "mnucodigo_barra"}},
    {"mnucaixa",
     {"mnuiniciar_caixa", "mnufechar_caixa", "mnutroca_turno",
      "mnusuprimento_caixa", "mnuretirada_caixa", "-", "mnucontrole_caixa",
      "mnurelatorio_caixas"}},
    {"mnuterminais",
     {"mnucomputadores", "mnutarifas", "mnutabela_precos", "mnuconversor",
      "mnubloquear_horarios", "mnuimagem", "mnumonitor_impressao"}},
    {"mnurelatorios", {"mnuhistorico", "mnuconsulta_vendas_produtos", "mnuconsulta_estoque"}},
    {"mnuajuda", {"mnusobre"}},
};

}  // namespace

void MainWindow::buildMenus() {
  for (const Menu& m : kMenus) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(QString::fromLatin1(m.name));
    for (const char* e : m.entries) {
      if (QByteArray(e) == "-") {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QString());
      action->setObjectName(QString::fromLatin1(e));
      action->setEnabled(false);
    }
  }
  wireEntry("mnuconfiguracoes_gerais", [this] { openGeneralSettings(); });
  wireEntry("mnubackup", [this] { openBackup(); });
  wireEntry("mnuotimizar", [this] { openOptimize(); });
  wireEntry("mnusair", [this] { close(); });
  wireEntry("mnurestaurar_comunicacao", [this] { server_.stationLink().restoreCommunication(); });
  wireEntry("mnucomputadores", [this] { openStations(); });
  // Restarting the link to the stations is part of the server's start-up (docs/cash_and_operators.md).
  constexpr int kStartUpOptions = 1;
  guardEntries(*this, server_.operators(), {{"mnurestaurar_comunicacao", kStartUpOptions}});
}

void MainWindow::wireEntry(const char* name, const std::function<void()>& command) {
  QAction* action = findChild<QAction*>(QString::fromLatin1(name));
  action->setEnabled(true);
  connect(action, &QAction::triggered, this, command);
}
