#pragma once

#include <QString>

// The totals of one cash register (Calcular_Totais_Caixa), as computed from its rows or as
// stored at its closing. Amounts are already rounded to cents.
struct CashTotals {
  double caixaInicial = 0;           // opening amount
  double conexoesPagas = 0;          // connections paid in this register
  double produtosPagos = 0;          // products paid in this register
  double codigosPrePagos = 0;        // codes sold
  double conexoesNaoPagas = 0;       // connections of this register still unpaid
  double produtosNaoPagos = 0;       // products of this register still unpaid
  double debitoQuitadoConexao = 0;   // older connections paid in this register
  double debitoQuitadoProduto = 0;   // older products paid in this register
  double suprimento = 0;             // supplies
  double retirada = 0;               // withdrawals
  QString valorCaixa;                // the counted amount as stored ("" when none)

  double entradas() const;           // connections paid + products paid + codes sold
  double debitoQuitado() const;      // debts settled, connections + products
  double debitosPeriodo() const;     // products not paid + connections not paid
  double totalCaixa() const;         // opening + entries + debts settled + supplies - withdrawals
};
