/*
 * Derives the composite register totals from the stored fields, each rounded to cents; totalCaixa
 * adds entradas and debitoQuitado already rounded.
 */
#include "store/cash/cash_totals.h"

#include "store/money.h"

double CashTotals::entradas() const { return money::round(conexoesPagas + produtosPagos + codigosPrePagos); }

double CashTotals::debitoQuitado() const { return money::round(debitoQuitadoConexao + debitoQuitadoProduto); }

double CashTotals::debitosPeriodo() const { return money::round(produtosNaoPagos + conexoesNaoPagas); }

double CashTotals::totalCaixa() const {
  return money::round(caixaInicial + entradas() + debitoQuitado() + suprimento - retirada);
}
