#include "sessions/session_ends.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "sessions/finished_connections.h"
#include "sessions/session_link.h"
#include "sessions/terminal_files.h"
#include "sessions/terminal_table.h"
#include "store/database/database.h"
#include "store/money.h"

namespace {
bool noCode(const QString& code) { return code.isEmpty() || code == QStringLiteral("-"); }

// A plain decimal ("-12.34": an optional minus, digits, optionally a point and digits) read
// without QString::toDouble, whose locale-aware parser costs a few thousand instructions; the
// clock reads every terminal's credit on every tick. Both round correctly: the value is the same.
std::optional<double> plainDecimal(std::string_view s) {
  size_t point = std::string_view::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool digit = c >= '0' && c <= '9';
    if (c == '.' && point == std::string_view::npos) point = i;
    else if (!digit && !(c == '-' && i == 0)) return std::nullopt;
  }
  const size_t first = s.starts_with('-') ? 1 : 0;
  if (s.size() == first || point == first || point == s.size() - 1) return std::nullopt;  // no digit on a side
  double v = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}
}  // namespace

SessionEnds::SessionEnds(Database& db, SessionLink& link, FinishedConnections& finished)
    : db_(db), link_(link), finished_(finished) {}

std::optional<double> SessionEnds::creditValue(const QString& text, QChar decimal, QChar grouping) {
  const QStringView trimmed = QStringView(text).trimmed();
  if (trimmed.isEmpty() || trimmed == u"-") return {};
  // The grouping left out and the decimal made a point, into a buffer of the stack: no copy of
  // the text for the plain decimals every station reports.
  char buffer[32];
  size_t n = 0;
  bool plain = true;
  for (const QChar c : trimmed) {
    if (c == grouping) continue;
    const char16_t u = c == decimal ? u'.' : c.unicode();
    if (n == sizeof buffer || u > 0x7f) {
      plain = false;
      break;
    }
    buffer[n++] = char(u);
  }
  if (plain)
    if (const auto v = plainDecimal(std::string_view(buffer, n))) return v;
  QString other = trimmed.toString();
  other.remove(grouping).replace(decimal, u'.');
  bool ok = false;
  const double v = other.toDouble(&ok);
  return ok ? std::optional<double>(v) : std::nullopt;
}

void SessionEnds::codeChanged(int t, const QString& shownCode, const QString& shownName, const QString& shownNick) {
  TerminalTable& table = link_.terminals();
  if (!table.valid(t)) return;
  const TerminalRecord& r = table.record(t);
  // A lost link is no end of use: the session lives on at the station and comes back with it.
  if (!r.linkIsUp(table.texts())) return;
  if (!noCode(shownCode) && shownCode != r.Codigo) ended(t, shownCode, shownName, shownNick);
  if (!noCode(r.Codigo) && shownCode != r.Codigo) started(t, r.Codigo);
}

double SessionEnds::spent(int t, double credit) {
  const auto reference = reference_.constFind(t);
  const double spent = reference == reference_.constEnd() ? 0 : *reference - credit;
  reference_.insert(t, credit);
  return std::max(0.0, spent);
}

void SessionEnds::writeSpends(Database& db, const Spends& spends) {
  Transaction tx(db);
  for (const auto& [code, spent] : spends)
    if (spent > 0)
      db.exec(QStringLiteral("UPDATE Codigo_Acesso SET Valor_Disponivel=Format(Max(Cdbl(Valor_Disponivel) - ?, 0),'#0.00') "
                             "WHERE Codigo_Acesso=? AND Tipo_Codigo='E'"),
              {spent, code});
  tx.commit();
}

void SessionEnds::ended(int t, const QString& code, const QString& name, const QString& nick) {
  TerminalRecord& r = link_.terminals().record(t);
  const RegionalFormat& regional = link_.regional();
  const auto credit = creditValue(r.Creditos, regional.decimal, regional.grouping);
  snapshotted_.remove(t);
  r.Creditos = QStringLiteral("-");
  // The source of a transfer: the use goes on at the target with its row and credit; what it
  // spent since the last write is taken off there.
  if (transferSource_ && transferSource_() == t) {
    reference_.remove(t);
    return;
  }
  try {
    Transaction tx(db_);
    if (credit) writeSpends(db_, {{code, spent(t, *credit)}});
    reference_.remove(t);
    db_.exec(QStringLiteral("UPDATE Log SET Status='N' WHERE Codigo_Acesso=?"), {code});
    db_.exec(QStringLiteral("UPDATE Codigo_Acesso SET Status='N' WHERE Codigo_Acesso=?"), {code});
    tx.commit();
  } catch (const DatabaseError&) {
  }
  finished_.add(r.Identificacao, code, name, nick);
}

void SessionEnds::started(int t, const QString& code) {
  finished_.Retirar_Conexao_Finalizada(link_.terminals().record(t).Identificacao);
  snapshotted_.remove(t);
  reference_.remove(t);
  try {
    db_.exec(QStringLiteral("UPDATE Codigo_Acesso SET Status='S' WHERE Codigo_Acesso=? AND Status<>'S'"), {code});
    // The stored credit is what the use started from (or, after a transfer or a lost link,
    // what was last written): spending is counted from there.
    const auto rows = db_.query(
        QStringLiteral("Select Valor_Disponivel From Codigo_Acesso Where Codigo_Acesso=? AND Tipo_Codigo='E'"), {code});
    if (!rows.empty())
      reference_.insert(t, money::storedValue(rows.front().text(QStringLiteral("Valor_Disponivel")), link_.regional()));
  } catch (const DatabaseError&) {
  }
}

void SessionEnds::snapshotCredits(int share, int shares) {
  TerminalTable& table = link_.terminals();
  const StateTexts& s = table.texts();
  const RegionalFormat& regional = link_.regional();
  std::vector<std::pair<int, double>> due;
  for (int t = std::max(0, share); t < table.count(); t += std::max(1, shares)) {
    const TerminalRecord& r = table.record(t);
    if (!r.sessionRuns(s) || noCode(r.Codigo) || r.Tipo_Codigo.compare(s.prepaidType, Qt::CaseInsensitive) != 0) continue;
    if (snapshotted_.value(t) == r.Creditos) continue;
    if (const auto v = creditValue(r.Creditos, regional.decimal, regional.grouping)) due.emplace_back(t, *v);
  }
  if (due.empty()) return;
  Spends spends;
  for (const auto& [t, credit] : due) {
    spends.emplace_back(table.record(t).Codigo, spent(t, credit));
    snapshotted_.insert(t, table.record(t).Creditos);
  }
  if (snapshotWriter_) {
    snapshotWriter_(std::move(spends));
    return;
  }
  try {
    writeSpends(db_, spends);
  } catch (const DatabaseError&) {
  }
}

void SessionEnds::Gravar_Creditos(int terminalNumber, const QString& credit) {
  const int t = terminalNumber - 1;
  TerminalTable& table = link_.terminals();
  if (!table.valid(t)) return;
  link_.terminalFiles().writeInfo(table.record(t).Identificacao, QStringLiteral("Créditos"), credit);
}
