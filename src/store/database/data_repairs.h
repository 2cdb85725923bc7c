#pragma once

#include <QString>

class Database;

// The data repairs of the upgrade: empty durations and mileage become "00:00:00"; money texts
// that no known convention reads become "0"; dates and times that no known order reads become
// "01/01/1900" and "00:00:00". A value some convention reads ("10,00" and "1.234,50" as well as
// "10.00" and "1,234.50"; "25/12/2025" as well as "12/25/2025") is never touched, whatever the
// conventions of this computer: a lost config.ini or a move to another computer must not wipe
// valid values. They run once per database, recorded in it (Estado_Banco, Reparo_Dados) in the
// caller's transaction; later starts leave the data alone.
void repairUnreadableValuesOnce(Database& db);

// Records the repairs as done without running them: a new file has nothing to repair.
void markRepairsDone(Database& db);

// True when `text` is an amount in some known convention ("," or "." as the decimal character).
bool readableAmount(const QString& text);
// True when `text` is a date or a time in some known order (day first or month first).
bool readableDate(const QString& text);
