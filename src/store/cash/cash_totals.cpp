#include "store/cash/cash_totals.h"

#include "store/cash/money.h"

double CashTotals::entradas() const { return money::roundCents(conexoesPagas + produtosPagos + codigosPrePagos); }

double CashTotals::debitoQuitado() const { return money::roundCents(debitoQuitadoConexao + debitoQuitadoProduto); }

double CashTotals::debitosPeriodo() const { return money::roundCents(produtosNaoPagos + conexoesNaoPagas); }

double CashTotals::totalCaixa() const {
  return money::roundCents(caixaInicial + entradas() + debitoQuitado() + suprimento - retirada);
}
