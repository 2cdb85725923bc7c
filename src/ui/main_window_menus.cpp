#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/main_window.h"

// The menus of frmprincipal_adm. Entries whose windows are still to come are there, disabled,
// so that the operator sees the whole program and each window only has to enable its entry.
namespace {

struct Entry {
  const char* name;  // object name, also the language key of the caption
  bool available;
};

struct Menu {
  const char* name;
  std::initializer_list<Entry> entries;  // an entry named "-" is a separator
};

const Menu kMenus[] = {
    {"mnuarquivo",
     {{"mnuconfiguracoes_gerais", true}, {"mnuseguranca", false}, {"mnuoperadores", false}, {"-", false},
      {"mnubackup", false}, {"mnuotimizar", false}, {"-", false}, {"mnutroca_usuario", false}, {"mnusair", true}}},
    {"mnuconexoes",
     {{"mnuliberar_conexao_rpd", false}, {"mnuconex_o_rpd", false}, {"mnualterar_tipo", false},
      {"mnuprevisao_tempo", false}, {"mnurestaurar_comunicacao", false}, {"-", false}, {"mnuretirar_lista_fnl", false},
      {"mnulimpar_fnl", false}}},
    {"mnucodigos",
     {{"mnucadastro_simples", false}, {"mnucodigo_rapido", false}, {"mnuvenda_codigos", false},
      {"mnualterar_codigos", false}, {"mnuretirar_creditos", false}}},
    {"mnuclientes",
     {{"mnucadastro_clientes", false}, {"mnuclientes_bloqueados", false}, {"mnutipodecliente", false},
      {"mnucadastro_descontos", false}, {"mnumilhagem", false}, {"mnupacotes", false}, {"mnurecarga_automatica", false},
      {"mnufila", false}}},
    {"mnuprodutos",
     {{"mnuvenda", false}, {"mnucadastro_produtos", false}, {"mnucadastro_categoria", false},
      {"mnurepor_estoque", false}, {"mnuprodutos_falta", false}, {"mnucodigo_barra", false}}},
    {"mnucaixa",
     {{"mnuiniciar_caixa", false}, {"mnufechar_caixa", false}, {"mnutroca_turno", false},
      {"mnusuprimento_caixa", false}, {"mnuretirada_caixa", false}, {"-", false}, {"mnucontrole_caixa", false},
      {"mnurelatorio_caixas", false}}},
    {"mnuterminais",
     {{"mnucomputadores", false}, {"mnutarifas", false}, {"mnutabela_precos", false}, {"mnuconversor", false},
      {"mnubloquear_horarios", false}, {"mnuimagem", false}, {"mnumonitor_impressao", false}}},
    {"mnurelatorios", {{"mnuhistorico", false}, {"mnuconsulta_vendas_produtos", false}, {"mnuconsulta_estoque", false}}},
    {"mnuajuda", {{"mnusobre", false}}},
};

}  // namespace

void MainWindow::buildMenus() {
  for (const Menu& m : kMenus) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(QString::fromLatin1(m.name));
    for (const Entry& e : m.entries) {
      if (QByteArray(e.name) == "-") {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QString());
      action->setObjectName(QString::fromLatin1(e.name));
      action->setEnabled(e.available);
    }
  }
  connect(findChild<QAction*>(QStringLiteral("mnuconfiguracoes_gerais")), &QAction::triggered, this,
          &MainWindow::openGeneralSettings);
  connect(findChild<QAction*>(QStringLiteral("mnusair")), &QAction::triggered, this, &MainWindow::close);
}
