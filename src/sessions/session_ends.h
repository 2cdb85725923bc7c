#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Database;
class FinishedConnections;
class SessionControl;
class SessionLink;

// What the server does when a terminal's session starts or ends, and the credit of pre-paid
// codes going down as it is used: what the station reports as spent since the last write is
// taken off the code's credit while the use runs, and a last time in the same transaction that
// frees the code when the use ends. Only spending is written: a credit that went up at the
// station (a recharge the operator made) moves the reference, never the stored credit.
class SessionEnds {
 public:
  SessionEnds(Database& db, SessionLink& link, FinishedConnections& finished);

  // The terminal that is handing its session over to another one (its end is no end of use).
  void setTransferSource(std::function<int()> source) { transferSource_ = std::move(source); }

  // The grid showed `shownCode` (with the customer's first name and nick) and the terminal's
  // record now holds another code: a use ended, started, or both.
  void codeChanged(int terminal, const QString& shownCode, const QString& shownName, const QString& shownNick);
  // The credits reported since the last snapshot, written in one transaction: of every
  // terminal, or only of those whose index is `share` modulo `shares` (the clock writes one
  // share a tick, so that no tick writes the whole room).
  void snapshotCredits(int share = 0, int shares = 1);
  // <CredIni>: the credit the use started with (Gravar_Creditos).
  void Gravar_Creditos(int terminalNumber, const QString& credit);

  // What the terminals spent, by code; written in one transaction.
  using Spends = std::vector<std::pair<QString, double>>;
  static void writeSpends(Database& db, const Spends& spends);
  // Where the snapshots are written; by default at once on the server's connection. The server
  // hands in a writer that runs off the event loop, so that a tick never waits for the disk.
  void setSnapshotWriter(std::function<void(Spends)> writer) { snapshotWriter_ = std::move(writer); }

  // A credit text of the grid ("1.234,50") as a number; empty when it is none.
  static std::optional<double> creditValue(const QString& text, QChar decimal, QChar grouping);

 private:
  void ended(int terminal, const QString& code, const QString& name, const QString& nick);
  void started(int terminal, const QString& code);
  // What the terminal spent since its reference credit (0 when nothing or when the credit went
  // up); the reference becomes `credit`.
  double spent(int terminal, double credit);

  Database& db_;
  SessionLink& link_;
  FinishedConnections& finished_;
  std::function<int()> transferSource_;
  QHash<int, QString> snapshotted_;  // terminal -> the credit text last written
  QHash<int, double> reference_;     // terminal -> the credit the stored one stands for
  std::function<void(Spends)> snapshotWriter_;
};
