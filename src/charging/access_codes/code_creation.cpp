/*
 * Creates access codes one at a time or as a series. Both paths share the credit reading
 * (typedCredit) and the insert (insertCode). checkNewCode holds the single-code checks in the
 * order their refusals must appear. A series validates quantity, URL, start and credit and asks
 * the operator to confirm. It then inserts each free code inside one transaction and reports how
 * many were created and skipped.
 */
#include "charging/access_codes/code_creation.h"

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_lookups.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/database/schema.h"
#include "store/money.h"
#include "store/money_field.h"
#include "store/operators/operator_services.h"
#include "store/prompt/operator_prompt.h"

namespace codes {
namespace {

const QString kSingle = QStringLiteral("frmsimples");
const QString kSeries = QStringLiteral("frmvarios");

// The largest twelve-digit number; a random code stepped past it is given up.
constexpr qint64 kLargestCode = 999999999999LL;
// A random code that keeps clashing is given up after this many tries (and counted skipped).
constexpr int kClashTries = 1000;

// Used as `return tell(...), false`: the comma operator shows the message, then yields false.
void tell(OperatorPrompt& prompt, PromptMessage message) { prompt.tell(message.withIcon(PromptIcon::Information)); }

}  // namespace

NewCodeDefaults newCodeDefaults(const Settings& settings) {
  return {settings.quickCodeUrl(), settings.quickCodesPrepaid(), settings.quickCodeCredit()};
}

// money_field::read tells the operator itself when the text is no amount. The result is then
// checked against the declared size of the Valor_Disponivel column and rounded.
std::optional<double> typedCredit(const CodeContext& context, const QString& text) {
  const std::optional<double> credit = money_field::read(text, context.regional, context.prompt);
  if (!credit) return std::nullopt;
  const schema::Table& codes = schema::table(QStringLiteral("Codigo_Acesso"));
  for (const schema::Field& f : codes.fields)
    if (f.name == QStringLiteral("Valor_Disponivel") && !money_field::fits(*credit, f.size, context.regional)) {
      money_field::tellTooLarge(context.prompt);
      return std::nullopt;
    }
  return money::round(*credit);
}

NewCodeCheck checkNewCode(Database& db, const NewCode& input, QString* padded) {
  // Order matters: the code's form is checked before the URL and the database, and `padded` is
  // left untouched for an empty or invalid code.
  switch (access_code::check(input.code)) {
    case access_code::TypedCode::Empty: return NewCodeCheck::EmptyCode;
    case access_code::TypedCode::Invalid: return NewCodeCheck::InvalidCode;
    case access_code::TypedCode::Ok: break;
  }
  *padded = access_code::padded(input.code);
  if (input.url.trimmed().isEmpty()) return NewCodeCheck::EmptyUrl;
  CodeRecord existing;
  // A stored code with status S is in use; any other stored status means it simply exists.
  if (findCode(db, *padded, &existing)) return existing.status == u"S" ? NewCodeCheck::InUse : NewCodeCheck::Exists;
  return NewCodeCheck::Ok;
}

void insertCode(const CodeContext& context, const QString& code, double credit, const QString& url, bool prepaid) {
  // A new code starts with status N, unsold and unlinked, dated today in the regional date format.
  context.db.exec(QStringLiteral("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,"
                                 "Data_Criacao,Vendido,Vinculado) values (?,'N',?,?,?,?,False,False)"),
                  {code, money::format(credit, context.regional), prepaid ? QStringLiteral("E") : QStringLiteral("I"),
                   url.trimmed(), stored::date(context.clock.today(), context.regional)});
}

bool createSingle(const CodeContext& context, const NewCode& input, QString* stored, QString* highest) {
  OperatorPrompt& prompt = context.prompt;
  QString code;
  switch (checkNewCode(context.db, input, &code)) {
    // Only for these two cases is `stored` left unchanged; the other outcomes hand back the padded
    // code.
    case NewCodeCheck::EmptyCode: return tell(prompt, PromptMessage(kSingle, QStringLiteral("MsgBox8"))), false;
    case NewCodeCheck::InvalidCode: return tell(prompt, PromptMessage(kSingle, QStringLiteral("MsgBox3"))), false;
    case NewCodeCheck::EmptyUrl:
      *stored = code;
      return tell(prompt, PromptMessage(kSingle, QStringLiteral("MsgBox4"))), false;
    case NewCodeCheck::InUse:
      *stored = code;
      return tell(prompt, PromptMessage(kSingle, QStringLiteral("MsgBox5"))), false;
    case NewCodeCheck::Exists:
      *stored = code;
      // `highest` is optional, but the message carries the highest code in any case, so it is
      // queried again.
      if (highest) *highest = highestCode(context.db);
      return tell(prompt, PromptMessage(kSingle, QStringLiteral("MsgBox7")).thenText(highestCode(context.db))), false;
    case NewCodeCheck::Ok: break;
  }
  *stored = code;
  // The credit is read only after the code passed every check, so code errors are told first.
  const std::optional<double> credit = typedCredit(context, input.credit);
  if (!credit) return false;
  try {
    insertCode(context, code, *credit, input.url, input.prepaid);
  } catch (const DatabaseError& e) {
    return tell(prompt, PromptMessage(kSingle, QStringLiteral("MsgBox9")).thenText(e.message())), false;
  }
  context.activity.Registrar_Atividade(context.language.text(kSingle, QStringLiteral("String1")) + code);
  tell(prompt, PromptMessage(kSingle, QStringLiteral("MsgBox6")).thenText(code));
  return true;
}

namespace {

// The sequential code k of a series: the fixed part followed by the number written with
// `digits` digits, as 12 digits when that is a number, cut and padded to 12.
QString sequentialCode(const QString& fixed, qint64 number, int digits) {
  // For example, fixed "12", number 5 and 4 digits give "120005", which is numeric and so
  // rewritten as 12 digits. rightJustified never shortens, so a number longer than `digits` keeps
  // all its digits.
  QString code = fixed + QString::number(number).rightJustified(digits, u'0');
  bool numeric = false;
  const qint64 value = code.toLongLong(&numeric);
  if (numeric) code = access_code::twelveDigits(value);
  return access_code::padded(code.left(access_code::kLength));
}

// A random code of the series that is not stored yet ("" when none was found).
QString freeRandomCode(Database& db, int digits, const access_code::RandomDraw& random) {
  QString code = access_code::padded(access_code::generate(digits, random).left(access_code::kLength));
  // On a clash the code steps forward by 15 times a fresh draw. After kClashTries clashes, or past
  // kLargestCode, it returns "" and the caller counts a skip.
  for (int tries = 0; Codigo_Existente(db, code); ++tries) {
    const qint64 next = code.toLongLong() + qint64(15 * random());
    if (tries >= kClashTries || next > kLargestCode) return {};
    code = access_code::twelveDigits(next);
  }
  return code;
}

}  // namespace

bool createSeries(const CodeContext& context, const SeriesInput& input, const access_code::RandomDraw& random,
                  SeriesResult* result) {
  OperatorPrompt& prompt = context.prompt;
  bool ok = false;
  const qint64 quantity = input.quantity.trimmed().toLongLong(&ok);
  if (!ok || quantity <= 0) return tell(prompt, PromptMessage(kSeries, QStringLiteral("MsgBox1"))), false;
  if (input.url.trimmed().isEmpty()) return tell(prompt, PromptMessage(kSeries, QStringLiteral("MsgBox2"))), false;
  const QString fixed = input.fixed.trimmed();
  // Digits outside 1 to kLength fall back to kLength.
  const int digits = input.digits < 1 || input.digits > access_code::kLength ? access_code::kLength : input.digits;
  qint64 start = 0;
  if (!input.random) {
    // The start keeps only the room the fixed part leaves: with fixed "12", at most 10 characters.
    // Text that is no number reads as 0.
    start = input.start.trimmed().left(access_code::kLength - fixed.size()).toLongLong();
    if (start + quantity > kLargestCode) return tell(prompt, PromptMessage(kSeries, QStringLiteral("MsgBox3"))), false;
    // The range test runs first, so an empty start reads as 0, passes that test and is refused
    // here with MsgBox4.
    if (input.start.trimmed().isEmpty()) return tell(prompt, PromptMessage(kSeries, QStringLiteral("MsgBox4"))), false;
  }
  if (input.start.contains(u'\'') || fixed.contains(u'\''))
    return tell(prompt, PromptMessage(kSeries, QStringLiteral("MsgBox5"))), false;
  const std::optional<double> credit = typedCredit(context, input.credit);
  if (!credit) return false;
  if (!prompt.ask(PromptMessage(kSeries, QStringLiteral("MsgBox6"))
                      .thenText(QString::number(quantity))
                      .thenKey(QStringLiteral("MsgBox6_3"))
                      .withIcon(PromptIcon::Question)))
    return false;

  SeriesResult counts;
  try {
    // The whole series is one transaction; a database error skips the commit, reports MsgBox10 and
    // leaves `result` unset.
    Transaction tx(context.db);
    for (qint64 k = 0; k < quantity; ++k) {
      const QString code = input.random ? freeRandomCode(context.db, digits, random)
                                        : sequentialCode(fixed, start + k, digits);
      // A sequential code already stored is skipped rather than overwritten, as is a random draw
      // that found no free code.
      if (code.isEmpty() || Codigo_Existente(context.db, code)) {
        ++counts.skipped;
        continue;
      }
      insertCode(context, code, *credit, input.url, input.prepaid);
      ++counts.created;
    }
    tx.commit();
  } catch (const DatabaseError& e) {
    return tell(prompt, PromptMessage(kSeries, QStringLiteral("MsgBox10")).thenText(e.message())), false;
  }
  if (result) *result = counts;
  context.activity.Registrar_Atividade(context.language.text(kSeries, QStringLiteral("String1")) +
                                      QString::number(counts.created));
  // There are three outcomes. If none was skipped, the count is told; if none was created, MsgBox7
  // is told; otherwise both counts are told. For example, 10 asked with 3 already stored gives 7
  // and 3.
  if (counts.skipped == 0)
    tell(prompt, PromptMessage(kSeries, QStringLiteral("MsgBox9")).thenText(QString::number(counts.created)));
  else if (counts.created == 0)
    tell(prompt, PromptMessage(kSeries, QStringLiteral("MsgBox7")));
  else
    tell(prompt, PromptMessage(kSeries, QStringLiteral("MsgBox8"))
                     .thenText(QString::number(counts.created))
                     .thenKey(QStringLiteral("MsgBox8_3"))
                     .thenText(QString::number(counts.skipped)));
  return true;
}

}  // namespace codes
