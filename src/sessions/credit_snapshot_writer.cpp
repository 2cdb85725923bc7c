#include "sessions/credit_snapshot_writer.h"

#include "store/database/database.h"

CreditSnapshotWriter::CreditSnapshotWriter(QString path) : path_(std::move(path)) {
  pool_.setMaxThreadCount(1);
  pool_.setExpiryTimeout(-1);
  // The thread and its connection are made now, not in the first tick that writes.
  pool_.start([this] {
    try {
      open(RegionalFormat());
    } catch (const DatabaseError&) {
      db_.reset();  // the first write tries again
    }
  });
}

void CreditSnapshotWriter::open(const RegionalFormat& regional) {
  if (!db_) db_ = std::make_unique<Database>(path_, std::make_shared<RegionalFormat>(regional));
  db_->setRegionalFormat(regional);
}

CreditSnapshotWriter::~CreditSnapshotWriter() { pool_.waitForDone(); }

void CreditSnapshotWriter::write(SessionEnds::Spends spends, const RegionalFormat& regional) {
  pool_.start([this, spends = std::move(spends), regional] {
    try {
      open(regional);
      SessionEnds::writeSpends(*db_, spends);
    } catch (const DatabaseError&) {
      db_.reset();  // opened afresh for the next write
    }
  });
}
