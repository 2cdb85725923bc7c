#pragma once

#include <QString>
#include <functional>

// The steps of a release that other parts of the server own. Each empty hook answers "not
// blocked" (docs/STYLE.md, "Hooks" names who wires each).
struct ReleaseChecks {
  // The customer's package is active now (<despact> other than 0).
  std::function<bool(const QString& customer, const QString& code)> packageActive;
  // The package's fragment of the release message ("<despact>…"), empty without the hook.
  std::function<QString(const QString& customer, const QString& code)> packageFragment;
  // The customer's open debt is above the limit of the group.
  std::function<bool(const QString& customer)> debtAboveLimit;
  // The customer is inside a blocked period now.
  std::function<bool(const QString& customer)> insideBlockedHours;
  // The customer's blocked-hours block (<Ini_PHBloq>… entries) for the release message.
  std::function<QString(const QString& customer)> blockedHoursBlock;
  // The customer's post-paid total and mileage, read before the minimum credit.
  std::function<void(const QString& customer)> mileage;
  // What the operator may do at the counter (windows' enabled states).
  std::function<bool()> maySellCodes, mayCreateCodes, mayManageBlocked;
};
