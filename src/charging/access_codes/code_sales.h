#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Database;
class OperatorPrompt;
class QObject;
struct CodeContext;

// Selling codes, recharging and withdrawing credit (frmvenda_codigos, frmretirar_creditos) and
// the checks and rows the quick code (frmcodigo_rapido) shares with them. Every sale row is
// stamped with the open cash register.
namespace codes {

enum class Buyer { WalkIn, Customer };                    // optavulsa, optcliente
enum class SaleKind { NewExpiring, NewPostPaid, Recharge };  // optcodigo_expiravel, optcodigopos_pago, optrecarregamento

inline constexpr const char* kWalkIn = "------";        // name and nick of a walk-in buyer
inline constexpr const char* kNoReason = "-----------";  // the reason of a sale without discount

struct OfferedCode {
  QString codigo;
  QString valorDisponivel;
};
// The codes the sale dialog offers for an operation and buyer (recharges and withdrawals offer
// the same codes).
std::vector<OfferedCode> offeredCodes(Database& db, SaleKind kind, Buyer buyer, const QString& nome);

struct SaleInput {
  Buyer buyer = Buyer::WalkIn;
  QString nome{};  // the customer chosen
  SaleKind kind = SaleKind::NewExpiring;
  QString code{};
  QString amount{};  // the typed amount (blanks read as "0")
  bool discount = false;
  QString discountAmount{};
  qint64 reason = 0;  // the code of the reason in Descontos
};

// What a finished sale, recharge or withdrawal was: what its receipt shows.
struct SaleRecord {
  SaleKind kind = SaleKind::NewExpiring;
  bool withdrawal = false;
  QString code;
  QString nome;
  QString nick;
  double amount = 0;
  double discount = 0;
  QString reason;
  double creditAfter = 0;
};

// The checks of a sale before its confirmation, in order.
enum class SaleCheck {
  Ok,
  NoCashRegister,     // no open register to post to
  NoName,             // a customer sale without a customer
  NoCode,             // no code, or one the operation does not offer
  PostPaidLinked,     // a post-paid code for a customer who already has a linked code
  NotAnAmount,        // the amount or the discount is not one plain non-negative amount
  AmountNotPositive,  // a recharge of 0 or less
  DiscountTooLarge,
  InvalidReason,
  CreditNotAmount,    // a recharge of a code whose stored credit is no number
  TooLarge,           // the sale row or the new credit would not fit their fields
};
// `known` false for the quick code, whose code is only created with the sale.
SaleCheck checkSale(const CodeContext& context, const SaleInput& input, bool known, SaleRecord* checked);
// Tells the refusals every money field shares (NotAnAmount, TooLarge, CreditNotAmount) with the
// "Valores" messages; false, telling nothing, for any other result.
bool tellMoneyRefusal(OperatorPrompt& prompt, SaleCheck check);

// The rows of a checked sale, in the caller's transaction: the Venda_Codigos row, the code sold
// (or its credit raised), the link of a customer sale; the activity log line. Throws DatabaseError.
void recordSale(const CodeContext& context, const SaleRecord& sale);

// frmvenda_codigos cmdfinalizar: checks, confirmation, the station's confirmation for a running
// code, the rows in one transaction, the cash sound and the closing message. Every check that
// can refuse runs before anything is sent to a station. `finished` is called once (maybe later,
// after a station's answer) with the record, or with false. The operation outlives `receiver`
// (the window that started it): a station's confirmation that arrives after the window closed
// is still recorded; only `finished` and the closing message are left out then.
void sell(const CodeContext& context, const SaleInput& input, QObject* receiver,
          std::function<void(bool done, const SaleRecord& sale)> finished);

// frmretirar_creditos cmdfinalizar.
struct WithdrawalInput {
  Buyer buyer = Buyer::WalkIn;
  QString nome;
  QString code;
  QString amount;
};
void withdraw(const CodeContext& context, const WithdrawalInput& input, QObject* receiver,
              std::function<void(bool done, const SaleRecord& sale)> finished);

// A code's credit as stored, as a number (0 when there is no such code).
double creditOf(const CodeContext& context, const QString& code);
// The same, empty when the stored credit is no number (or there is no such code).
std::optional<double> storedCredit(const CodeContext& context, const QString& code);

}  // namespace codes
