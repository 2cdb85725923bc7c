#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include "reports/report_table.h"

class Database;
class Language;

// Runs the history window's reports on one connection. It may run on a worker thread with a
// connection of its own; cancel() may then be called from any thread.
class ReportRunner {
 public:
  ReportRunner(Database& db, const Language& language);

  // Told the share of the rows done (0-100) while a report fills its grid.
  using Progress = std::function<void(int percent)>;

  // The report asked for; empty when it was cancelled.
  std::optional<ReportTable> run(const CheckedRequest& request, const Progress& progress = {});

  // Stops the report that runs (its statement is interrupted) and any later one of this runner.
  void cancel();
  bool cancelled() const { return cancelled_; }

 private:
  ReportTable ranked(const CheckedRequest& request, const Progress& progress);
  ReportTable averageTime(const CheckedRequest& request);
  ReportTable weekly(const CheckedRequest& request, bool revenue);

  Database& db_;
  const Language& language_;
  std::atomic<bool> cancelled_{false};
};
