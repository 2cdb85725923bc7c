#pragma once

#include <QString>

struct CodeContext;

// Changing stored codes: one code (frmalterar_codigos), a range of codes (frmalterar_em_serie)
// and the code text itself (frmalterar_codigo_acesso).
namespace codes {

struct CodeChange {
  QString code;
  QString credit;  // typed, blanks read as "0"
  QString url;
  bool prepaid = true;
};
// frmalterar_codigos: refused while the code is in use.
bool saveCode(const CodeContext& context, const CodeChange& change);

// frmalterar_em_serie: from the first code, `number` codes in code order.
struct RangeChange {
  QString firstCode;
  QString number;
  bool changeCredit = false;  // chkvalor
  QString credit;
  bool changeUrl = false;  // chkurl
  QString url;
  bool changeType = false;  // chktipo_codigo
  bool prepaid = true;      // optpre_pago, else optpos_pago
};
// The number of codes changed through `changed`.
bool changeRange(const CodeContext& context, const RangeChange& change, int* changed = nullptr);

// frmalterar_codigo_acesso: the code replaced in every table that holds it, in one transaction.
bool renameCode(const CodeContext& context, const QString& oldCode, const QString& newCode);

}  // namespace codes
