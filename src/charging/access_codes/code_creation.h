#pragma once

#include <QString>
#include <optional>

#include "charging/access_codes/code_text.h"
#include "store/config/regional.h"

class Database;
class Settings;
struct CodeContext;

// Making codes: one at a time (frmsimples), in series (frmvarios), and the checks and insert
// the quick code (frmcodigo_rapido) shares with them.
namespace codes {

// What the operator types for a new code. The credit is the text of a fixed-width amount field
// (blanks read as "0").
struct NewCode {
  QString code;
  QString credit;
  QString url;
  bool prepaid = true;  // type E; otherwise I
};

// [Codigo Rapido]: the defaults the code dialogs load when they open and after each code.
struct NewCodeDefaults {
  QString url;
  bool prepaid = true;
  QString credit;
};
NewCodeDefaults newCodeDefaults(const Settings& settings);

// The checks of a new code, in order; `padded` receives the code as it will be stored.
enum class NewCodeCheck { Ok, EmptyCode, InvalidCode, EmptyUrl, InUse, Exists };
NewCodeCheck checkNewCode(Database& db, const NewCode& input, QString* padded);

// The typed credit of a code (blanks read as "0"); refused with the shared money messages, and
// nothing given, when it is no plain non-negative amount or does not fit Valor_Disponivel.
std::optional<double> typedCredit(const CodeContext& context, const QString& text);

// Inserts a new code (unsold, unlinked, not in use) created today. Throws DatabaseError.
void insertCode(const CodeContext& context, const QString& code, double credit, const QString& url, bool prepaid);

// frmsimples cmdadicionar: refuses with the window's messages or creates the code and reports
// it. `stored` gets the padded code; `highest` the highest existing code when it exists.
bool createSingle(const CodeContext& context, const NewCode& input, QString* stored, QString* highest);

// frmvarios cmdiniciar.
struct SeriesInput {
  QString quantity;  // txtnumero
  bool random = false;  // optaleatorio, else optseguenciais
  int digits = 12;      // digitos
  QString start;        // txtadi_cartao
  QString fixed;        // txtfixo
  QString credit;
  QString url;
  bool prepaid = true;
};
struct SeriesResult {
  int created = 0;
  int skipped = 0;
};
bool createSeries(const CodeContext& context, const SeriesInput& input, const access_code::RandomDraw& random,
                  SeriesResult* result);

}  // namespace codes
