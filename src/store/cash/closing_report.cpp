/*
 * Builds the summary of one register that the closing windows and reports show, either computed
 * now for an open register or read from what its closing stored, and turns it into captioned items
 * and text lines whose captions come from the window's language section.
 */
#include "store/cash/closing_report.h"

#include "store/money.h"
#include "store/language/language_file.h"

namespace {
QString joined(const QString& date, const QString& time) {
  // An empty date gives an empty result even with a time; with no time the trailing blank is
  // trimmed off.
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
  // An open register has no stored totals yet, so it is computed now with the operator saved in
  // the register, leaving closing time and remark empty.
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
  auto caption = [&](int n) { return language.text(section, QStringLiteral("DispositivoSaida%1").arg(n)); };  // language-keys: dynamic
  auto text = [&](const char* name, int n, const QString& value) {
    return report::Item{QString::fromLatin1(name), caption(n), value, value};
  };
  auto amount = [&](const char* name, int n, double value) {
    // Each amount item carries its grouped text and its value rounded to cents.
    return report::Item{QString::fromLatin1(name), caption(n), money::formatGrouped(value, regional), money::round(value)};
  };
  const CashTotals& t = totals;
  std::vector<report::Item> out{
      text("txtid_caixa", 2, QString::number(idCaixa)),
      text("txtoperador", 3, operador),
      text("txtabertura", 4, abertura),
  };
  // The closing time, caption 21, follows the opening only for a closed register.
  if (!fechamento.isEmpty()) out.push_back(text("txtfechamento", 21, fechamento));
  out.insert(out.end(), {
      amount("txtconexoes_pagas", 5, t.conexoesPagas),
      amount("txtprodutos_pagos", 6, t.produtosPagos),
      amount("txtcodigos_pre_pagos", 7, t.codigosPrePagos),
      amount("txtconexoes_nao_pagas", 8, t.conexoesNaoPagas),
      amount("txtprodutos_nao_pagos", 9, t.produtosNaoPagos),
      amount("txtcaixa_inicial", 10, t.caixaInicial),
      amount("txtdebito_quitado_produto", 11, t.debitoQuitadoProduto),
      amount("txtdebito_quitado_conexao", 12, t.debitoQuitadoConexao),
      amount("txtentradas", 13, t.entradas()),
      amount("txttotal_caixa", 14, t.totalCaixa()),
  });
  // The counted amount stands beside the computed total only when the operator gave one.
  const QString counted = t.valorCaixa.trimmed();
  // An absent count still yields its line, as text with an empty value, so the line is always
  // present.
  out.push_back(counted.isEmpty() ? text("txtvalor_caixa", 15, QString())
                                  : amount("txtvalor_caixa", 15, money::storedValue(counted, regional)));
  out.insert(out.end(), {
      amount("txtdebitos", 16, t.debitosPeriodo()),
      amount("txtsuprimento", 17, t.suprimento),
      amount("txtretirada", 18, t.retirada),
  });
  // A remark is listed only when present; a register closed with no typed remark shows "------" as
  // stored by close.
  if (!obs.isEmpty()) out.push_back(text("txtobs", 19, obs));
  return out;
}

QStringList ClosingReport::lines(const Language& language, const QString& section, const RegionalFormat& regional) const {
  return report::lines(language.text(section, QStringLiteral("DispositivoSaida1")), items(language, section, regional));  // language-keys: dynamic
}

QStringList stockLines(const std::vector<StockLine>& stock, const Language& language, const QString& section) {
  QStringList out{language.text(section, QStringLiteral("DispositivoSaida20")), report::separator()};  // language-keys: dynamic
  // Quantities print through QString::number, so 3 units show as "3".
  for (const StockLine& s : stock) out << report::captioned(s.descricao, QString::number(s.quantidade));
  out << report::separator();
  return out;
}
