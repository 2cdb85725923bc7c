#include "sessions/credit_snapshot_writer.h"

#include "store/database/database.h"

CreditSnapshotWriter::CreditSnapshotWriter(QString path) : path_(std::move(path)) {
  pool_.setMaxThreadCount(1);
  pool_.setExpiryTimeout(-1);
}

CreditSnapshotWriter::~CreditSnapshotWriter() { pool_.waitForDone(); }

void CreditSnapshotWriter::write(SessionEnds::Spends spends, const RegionalFormat& regional) {
  pool_.start([this, spends = std::move(spends), regional] {
    try {
      if (!db_) db_ = std::make_unique<Database>(path_, std::make_shared<RegionalFormat>(regional));
      db_->setRegionalFormat(regional);
      SessionEnds::writeSpends(*db_, spends);
    } catch (const DatabaseError&) {
      db_.reset();  // opened afresh for the next write
    }
  });
}
