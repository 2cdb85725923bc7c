#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "store/config/regional.h"
#include "store/print_monitor/spooler_jobs.h"
#include "store/products/date_filter.h"

class CashRegister;
class Clock;
class Database;
class OperatorPrompt;

// The jobs printed from the terminals, recorded in Monitor_Impressao and charged on account as
// a product sale priced from product 1 (the price of a page).
struct PrintJobContext {
  Database& db;
  Clock& clock;
  RegionalFormat regional;
  CashRegister& cash;
  OperatorPrompt& prompt;
};

namespace print_jobs {

// The description of a printing charge; the payment of a customer's debts tells printing from
// other products by it. A charge without customer names the terminal in parentheses.
inline constexpr const char* kPrinting = "IMPRESSÃO";

// A job as recorded: what the notice window shows and corrects.
struct RecordedJob {
  qint64 codigo = 0;  // Monitor_Impressao
  qint64 sale = 0;    // its charge in Venda_Produtos
  QString origem;
  QString nome;
  QString nick;
  QString codigoAcesso;
  QString impressora;
  QString documento;
  int pages = 0;
  double pagePrice = 0;
  double amount() const;
};

// Registrar_Trabalhos: records and charges the jobs not seen before (same job number, document,
// day and submission time), each job with its charge all or nothing, the scan's jobs in one
// transaction. A job the database refuses stays unrecorded and is tried again at the next scan.
std::vector<RecordedJob> Registrar_Trabalhos(const PrintJobContext& context, const std::vector<SpoolerJob>& jobs);

// The notice window's correction of the page count: the charge and the record follow.
// Refused with MsgBox1 (empty) or MsgBox2 (not a whole number from 0) of frmmensagem_impressao.
bool correctPages(const PrintJobContext& context, RecordedJob& job, const QString& pagesText);

struct HistoryRow {
  qint64 codigo = 0;
  QString data, horario, origem, nome, nick, codigoAcesso, impressora, documento, tamanho;
  int pages = 0;
  bool debito = false;
};

struct HistoryFilter {
  enum class Paid { Any, Paid, Unpaid };
  enum class Customer { Any, With, Without };
  DateFilter date;
  QString customer;      // name or nick prefix
  QString codigoAcesso;
  QString origem;
  Paid paid = Paid::Any;
  Customer withCustomer = Customer::Any;
};

std::vector<HistoryRow> history(Database& db, const RegionalFormat& regional, const HistoryFilter& filter);

// Deletes the jobs and their charges after confirmation (MsgBox1 of frmmonitor_impressao),
// telling the outcome (MsgBox4 done, MsgBox5 refused).
bool deleteJobs(const PrintJobContext& context, const std::vector<qint64>& codigos);

// The size as the history shows it: megabytes with two decimals and " MB" from one megabyte
// on, kilobytes otherwise.
QString sizeText(qint64 bytes, const RegionalFormat& regional);

}  // namespace print_jobs
