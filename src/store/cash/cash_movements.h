#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

class ActivityLog;
class CashRegister;
class Language;
class OperatorPrompt;

// One withdrawal or supply of money.
struct CashMovement {
  qint64 codigo = 0;
  QString data;   // stored date
  QString hora;   // "hh:mm"
  QString valor;  // stored amount
  QString motivo;
  qint64 idCaixa = 0;
};

// What the operator typed in the dialog: the reason, the date, the time mask "hh:mm" (blanks
// read as "0") and the amount.
struct CashMovementInput {
  QString motivo;
  QString data;
  QString hora;
  QString valor;
};

// Withdrawals (Retirada_Caixa, window frmretirada_caixa) and supplies (Suprimento_Caixa,
// frmsuprimento_caixa): the two behave alike, each on its own table and language section.
class CashMovements {
 public:
  enum class Kind { Retirada, Suprimento };

  CashMovements(Kind kind, CashRegister& cash, const Language& language, ActivityLog& activity);

  Kind kind() const { return kind_; }
  const QString& table() const { return table_; }
  const QString& section() const { return section_; }  // the window's language section

  // Each refuses with the window's message (nothing written) or confirms with it. A row of a
  // closed register is never changed or removed (MsgBox18): its totals are stored with it.
  bool add(const CashMovementInput& input, OperatorPrompt& prompt, qint64* codigo = nullptr);
  bool edit(qint64 codigo, const CashMovementInput& input, OperatorPrompt& prompt);
  // Asks for confirmation first; an empty selection is refused.
  bool remove(const QList<qint64>& codigos, OperatorPrompt& prompt);

  // The rows dated from `from` to `to` (typed dates), ordered by code; refused with MsgBox7 to
  // MsgBox9 for an invalid or reversed period.
  bool search(const QString& from, const QString& to, OperatorPrompt& prompt, std::vector<CashMovement>* found);
  std::vector<CashMovement> all();

  // The listing as printed and saved: a title, the period and one line per row.
  QStringList listing(const std::vector<CashMovement>& rows, const QString& period) const;

 private:
  struct Checked {
    QString data, hora, valor;
  };
  bool check(const CashMovementInput& input, OperatorPrompt& prompt, Checked* out) const;
  void tell(OperatorPrompt& prompt, const QString& key) const;
  bool ofClosedRegister(const QList<qint64>& codigos);
  std::vector<CashMovement> rows(const QString& sql, const std::vector<QVariant>& params);

  Kind kind_;
  CashRegister& cash_;
  const Language& language_;
  ActivityLog& activity_;
  QString table_;
  QString section_;
};
