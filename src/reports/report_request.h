#pragma once

#include <QString>
#include <optional>

#include "store/database/database.h"

class OperatorPrompt;

// The history window's report kinds, one per option of the window.
enum class ReportKind {
  Terminais_Utilizados,
  Consumo_Clientes,
  Clientes_Conectados,
  Tempo_Acumulado,  // Clientes_Conectados above an accumulated-time threshold
  Servicos_Utilizados,
  Produtos_Vendidos_Quantidade,  // ordered by the summed quantity
  Produtos_Vendidos_Vendas,      // ordered by the number of sale rows
  Categorias_Vendidas,
  Programas_Utilizados,
  Media_Conexao,
  Consumo_Conexao,
  Consumo_Creditos,
  Clientes_Debito_Produto,
  Clientes_Debito_Conexao,
  Analise_Semanal_Qtd,
  Analise_Semanal_Fin,
};

// The name a kind is known by in the mail schedule files ("Terminais_Utilizados" …).
QString kindName(ReportKind kind);
std::optional<ReportKind> kindNamed(const QString& name);

enum class PeriodMode { AllDates, Range, Month };

// What the operator asked for, as typed in the window.
struct ReportRequest {
  ReportKind kind = ReportKind::Terminais_Utilizados;
  PeriodMode mode = PeriodMode::AllDates;
  QString first, second;  // range mode: two dates in the shop's order
  QString month;          // month mode: "mm/yyyy"
  std::optional<QString> limit;  // at most this many rows ("TOP n"); none: every row
  QString threshold;      // "hh:mm:ss", for Tempo_Acumulado
};

// The days a report covers, as date keys yyyymmdd (the value of DateKey); none: every date.
struct PeriodFilter {
  std::optional<std::pair<int, int>> days;
  bool dayFirst = true;

  // " AND DateKey(<column>, <order>) BETWEEN ? AND ?" and its two values, or nothing. The order
  // is written as a literal so that the statement meets the date-key index of the column.
  QString sql(const QString& column) const;
  void bind(Params& params) const;
};

// The whole request checked, in the window's order: an unreadable first date (MsgBox20), an
// unreadable second date (MsgBox21), a reversed range (MsgBox22), an unreadable month (MsgBox24),
// a row limit that is no positive number (MsgBox25), a threshold that is no "hh:mm:ss" (MsgBox26).
// A refusal is told to the operator (title MsgBox5_3) and gives nothing.
struct CheckedRequest {
  ReportRequest request;
  PeriodFilter period;
  int limit = 0;             // 0: no limit
  int thresholdSeconds = 0;
};
std::optional<CheckedRequest> checkRequest(const ReportRequest& request, const RegionalFormat& regional,
                                           OperatorPrompt& prompt);
