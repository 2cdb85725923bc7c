#pragma once

#include <QString>
#include <QThreadPool>
#include <memory>

#include "sessions/session_ends.h"
#include "store/config/regional.h"

class Database;

// Writes the credit snapshots off the event loop, so that a tick never waits for the disk: one
// thread, kept for the server's life, over a connection of its own opened once (not one per
// write). The writes only take spending off, so their order would not matter; they run one
// after the other all the same, each in its own transaction.
class CreditSnapshotWriter {
 public:
  explicit CreditSnapshotWriter(QString path);
  ~CreditSnapshotWriter();  // waits for the writes handed in
  CreditSnapshotWriter(const CreditSnapshotWriter&) = delete;
  CreditSnapshotWriter& operator=(const CreditSnapshotWriter&) = delete;

  // Writes `spends` after `regional` (copied: the server's format may change meanwhile).
  void write(SessionEnds::Spends spends, const RegionalFormat& regional);
  // Waits up to `ms` for the writes handed in; whether they are all done.
  bool waitForDone(int ms) { return pool_.waitForDone(ms); }

 private:
  // On the pool's thread: the connection, opened when there is none, reading after `regional`.
  void open(const RegionalFormat& regional);

  QString path_;
  QThreadPool pool_;
  std::unique_ptr<Database> db_;  // opened and used by the pool's one thread only
};
