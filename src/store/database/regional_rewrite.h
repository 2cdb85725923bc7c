#pragma once

#include <QString>

#include "store/config/regional.h"

#include "store/config/regional_watch.h"

class Database;
class Language;
class Settings;

// Stored money and dates follow the shop's regional format. For a change of the decimal
// character, the grouping character or the day/month order, every money and date column (the
// archive tables' too, when they exist) is rewritten in one transaction (joining the caller's).
// On failure DatabaseError is thrown and nothing changed.
void rewriteRegionalData(Database& db, const RegionalChange& change);

// The database side of the regional watch: the texts are taken from the conventions the
// database records (config.ini's `inConfig` where it records none yet) to `now`, and `now` is
// recorded, in one transaction. Running it again changes nothing: a crash after the commit
// never rewrites twice.
void followRegionalFormat(Database& db, const RecordedConventions& inConfig, const RegionalFormat& now);

// The RegionalRewrite of the start-up: followRegionalFormat on the shop's database file, through
// a connection of its own; a shop without a database file has nothing stored to rewrite, and a
// damaged file is left to the opening with repair.
RegionalRewrite databaseRegionalRewrite(const Settings& settings);

// One money text rewritten: the old decimal character becomes the new one; the old grouping
// character becomes the new one only where it stands before the decimal position (never in the
// third place from the end, where a decimal separator stands). Both at once, from the old text,
// so that swapped characters never mix. Also for money kept in settings.
QString rewriteMoneyText(const QString& text, const RegionalChange& change);

// One date text with day and month swapped ("14/03/2026" <-> "03/14/2026", a time after it kept).
// Anything that is not a date of that form ("-", weekday names, damaged values) is returned as
// it is.
QString swapDayAndMonth(const QString& text);

// A session is running: a Log row with status 'S'. Changes that must not happen under a running
// session (a change of language, a restore) test this first.
bool sessionsRunning(Database& db);

// Change of language: the built-in names (customer groups, default category, services, discount
// reasons) are renamed from the old language's texts to the new one's in every column that holds
// them, in one transaction. Throws DatabaseError (nothing changed) when a statement fails, e.g.
// a new name longer than its field.
void renameDefaultNames(Database& db, const Language& oldLanguage, const Language& newLanguage);
