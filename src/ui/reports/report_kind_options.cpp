/*
 * Holds the fixed table that pairs each history-window option name with the report kind it
 * selects, and hands it out read-only. The names are object names whose captions come from the
 * language file, and callers see the entries in table order.
 */
#include "ui/reports/report_kind_options.h"

namespace {

constexpr KindOption kKindOptions[] = {
    {"optTerminais_Utilizados", ReportKind::Terminais_Utilizados},
    {"optClientes_Consumo", ReportKind::Consumo_Clientes},
    {"optClientes_Conectados", ReportKind::Clientes_Conectados},
    {"opttempo_acumulado", ReportKind::Tempo_Acumulado},
    {"optservi_os_utilizados", ReportKind::Servicos_Utilizados},
    {"optproduto_vendido", ReportKind::Produtos_Vendidos_Quantidade},
    {"optproduto_vendido_unidade", ReportKind::Produtos_Vendidos_Vendas},
    {"optcategoria", ReportKind::Categorias_Vendidas},
    {"optprogramas", ReportKind::Programas_Utilizados},
    {"opttempo_medio", ReportKind::Media_Conexao},
    {"optconsumo_conex_o", ReportKind::Consumo_Conexao},
    {"optconsumo_creditos", ReportKind::Consumo_Creditos},
    {"optdebito_produtos", ReportKind::Clientes_Debito_Produto},
    {"optdebito_conexoes", ReportKind::Clientes_Debito_Conexao},
    {"optanalise_semanal_qtd", ReportKind::Analise_Semanal_Qtd},
    {"optanalise_semanal_fin", ReportKind::Analise_Semanal_Fin},
};

}  // namespace

// The span views the static array itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const KindOption> kindOptions() { return kKindOptions; }
