#include "store/cash/closing_report.h"

#include "store/money.h"
#include "store/language/language_file.h"

namespace {
QString joined(const QString& date, const QString& time) {
  return date.isEmpty() ? QString() : (date + u' ' + time).trimmed();
}
}  // namespace

ClosingReport ClosingReport::computed(CashRegister& cash, qint64 id, const QString& operador) {
  ClosingReport r;
  r.idCaixa = id;
  r.operador = operador;
  r.abertura = joined(cash.Data_I(id), cash.Hora_I(id));
  r.totals = cash.Calcular_Totais_Caixa(id);
  return r;
}

ClosingReport ClosingReport::stored(CashRegister& cash, qint64 id) {
  if (cash.Caixa_Aberto(id)) return computed(cash, id, cash.Usuario(id));
  ClosingReport r;
  r.idCaixa = id;
  r.operador = cash.Usuario(id);
  r.abertura = joined(cash.Data_I(id), cash.Hora_I(id));
  r.fechamento = joined(cash.Data_F(id), cash.Hora_F(id));
  r.totals = cash.storedTotals(id);
  r.obs = cash.Obs(id);
  return r;
}

std::vector<report::Item> ClosingReport::items(const Language& language, const QString& section,
                                               const RegionalFormat& regional) const {
  auto caption = [&](int n) { return language.text(section, QStringLiteral("DispositivoSaida%1").arg(n)); };
  auto text = [&](const char* name, int n, const QString& value) {
    return report::Item{QString::fromLatin1(name), caption(n), value, value};
  };
  auto amount = [&](const char* name, int n, double value) {
    return report::Item{QString::fromLatin1(name), caption(n), money::formatGrouped(value, regional), money::round(value)};
  };
  const CashTotals& t = totals;
  std::vector<report::Item> out{
      text("lblid_caixa", 2, QString::number(idCaixa)),
      text("lbloperador", 3, operador),
      text("lblabertura", 4, abertura),
  };
  if (!fechamento.isEmpty()) out.push_back(text("lblfechamento", 21, fechamento));
  out.insert(out.end(), {
      amount("lblconexoes_pagas", 5, t.conexoesPagas),
      amount("lblprodutos_pagos", 6, t.produtosPagos),
      amount("lblcodigos_pre_pagos", 7, t.codigosPrePagos),
      amount("lblconexoes_nao_pagas", 8, t.conexoesNaoPagas),
      amount("lblprodutos_nao_pagos", 9, t.produtosNaoPagos),
      amount("lblcaixa_inicial", 10, t.caixaInicial),
      amount("lbldebito_quitado_produto", 11, t.debitoQuitadoProduto),
      amount("lbldebito_quitado_conexao", 12, t.debitoQuitadoConexao),
      amount("lblentradas", 13, t.entradas()),
      amount("lbltotal_caixa", 14, t.totalCaixa()),
  });
  // The counted amount stands beside the computed total only when the operator gave one.
  const QString counted = t.valorCaixa.trimmed();
  out.push_back(counted.isEmpty() ? text("lblvalor_caixa", 15, QString())
                                  : amount("lblvalor_caixa", 15, money::storedValue(counted, regional)));
  out.insert(out.end(), {
      amount("lbldebitos", 16, t.debitosPeriodo()),
      amount("lblsuprimento", 17, t.suprimento),
      amount("lblretirada", 18, t.retirada),
  });
  if (!obs.isEmpty()) out.push_back(text("lblobs", 19, obs));
  return out;
}

QStringList ClosingReport::lines(const Language& language, const QString& section, const RegionalFormat& regional) const {
  return report::lines(language.text(section, QStringLiteral("DispositivoSaida1")), items(language, section, regional));
}

QStringList stockLines(const std::vector<StockLine>& stock, const Language& language, const QString& section) {
  QStringList out{language.text(section, QStringLiteral("DispositivoSaida20")), report::separator()};
  for (const StockLine& s : stock) out << report::captioned(s.descricao, QString::number(s.quantidade));
  out << report::separator();
  return out;
}
